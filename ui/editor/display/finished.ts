// What the finished look shows of the chart's finished-look record: the
// renderer's edge and drape, and the rows of the finished-look panel. While
// the redesign switch is off the piece shows plain and flat, and the panel
// offers no edge or fabric choice, as none would change what is shown.
import type { Craft } from "../../base/vocabulary";
import type { Pattern } from "../../document";
import {
  allowedFinishedEdges,
  readFinishedLook,
  renderEdgeOf,
  resolveFinishedLookEdge,
  type FinishedEdgeKind,
  type FinishedLookExtension,
} from "../../print";
import type { FinishedEdge } from "../../render";

/** Room over the piece for the view switch and caption while the redesign shows its edges. */
const REDESIGN_INSET_TOP = 60;

export interface FinishedDisplay {
  readonly finishedEdge: FinishedEdge;
  readonly finishedDrape: boolean;
  readonly fitInsetTop: number;
}

export function finishedDisplayOf(pattern: Pattern, redesign: boolean): FinishedDisplay {
  if (!redesign) return { finishedEdge: { kind: "plain" }, finishedDrape: false, fitInsetTop: 0 };
  const record = readFinishedLook(pattern);
  return {
    finishedEdge: renderEdgeOf(resolveFinishedLookEdge(pattern, record)),
    finishedDrape: record.fabric,
    fitInsetTop: REDESIGN_INSET_TOP,
  };
}

export interface FinishedPanelRows {
  /** The edge choices, when there is more than one to choose from. */
  readonly edges: readonly FinishedEdgeKind[] | null;
  readonly border: boolean;
  readonly fringe: boolean;
  readonly fabric: boolean;
}

export function finishedPanelRows(craft: Craft, record: FinishedLookExtension, redesign: boolean): FinishedPanelRows {
  if (!redesign) return { edges: null, border: false, fringe: false, fabric: false };
  const edges = allowedFinishedEdges(craft);
  return {
    edges: edges.length > 1 ? edges : null,
    border: record.edge === "border",
    fringe: record.edge === "fringe",
    fabric: true,
  };
}

const ROW_STITCH_CRAFTS: ReadonlySet<Craft> = new Set<Craft>(["graphghan", "tapestry", "mosaicOverlay", "mosaicInset"]);

/** The panel's subtitle: the row stitch for crafts worked in one stitch, else the craft's own words. */
export function finishedSubtitle(pattern: Pattern): { key: string; stitchKey?: string } {
  if (!ROW_STITCH_CRAFTS.has(pattern.craft)) return { key: "fl.panel.metaCraft" };
  const { rowStitch, terms } = pattern.instructions;
  return { key: "fl.panel.meta", stitchKey: `fl.stitch.${rowStitch ?? "sc"}${terms === "UK" ? ".UK" : ""}` };
}
