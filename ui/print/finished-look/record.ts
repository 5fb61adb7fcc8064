// How a chart's edge is finished when it is shown as the finished piece: the
// `marrowlace.finishedLook` record, read leniently, changed by one undoable
// command, and resolved into the edge that is drawn.

import type { Craft, Rgb } from "../../base/vocabulary";
import {
  relativeLuminance,
  setExtensionsCommand,
  type DocumentCommand,
  type PaletteKey,
  type Pattern,
} from "../../document";
import type { FinishedEdge } from "../../render";
import { deepEqual } from "../settings/document-settings";

export const FINISHED_LOOK_KEY = "marrowlace.finishedLook";

export type FinishedEdgeKind = "plain" | "border" | "fringe" | "hoop";
export type FringeLength = "short" | "long";

/** The stored record. Key order is fixed, so equal records store equal text. */
export interface FinishedLookExtension {
  readonly version: 1;
  readonly edge: FinishedEdgeKind;
  readonly borderKey: PaletteKey | null;
  /** Border rounds, 1 to 3. */
  readonly rounds: 1 | 2 | 3;
  readonly fringeKey: PaletteKey | null;
  readonly fringeLength: FringeLength;
  /** Whether the piece drapes like fabric. */
  readonly fabric: boolean;
}

/** What the finished look draws around the piece. A fringe without a colour leaves it to the renderer. */
export type FinishedLookEdge =
  | { readonly kind: "plain" }
  | { readonly kind: "border"; readonly colour: Rgb; readonly rounds: 1 | 2 | 3 }
  | { readonly kind: "fringe"; readonly colour: Rgb | null; readonly length: FringeLength }
  | { readonly kind: "hoop" };

export type FinishedLookChanges = Partial<Omit<FinishedLookExtension, "version">>;

const DEFAULT_FINISHED_LOOK: FinishedLookExtension = {
  version: 1,
  edge: "plain",
  borderKey: null,
  rounds: 2,
  fringeKey: null,
  fringeLength: "short",
  fabric: true,
};

const PLAIN_ONLY: ReadonlySet<Craft> = new Set<Craft>([
  "diamondPainting",
  "beadLoom",
  "beadPeyote",
  "beadBrick",
  "weaving",
]);

/** The edges a craft can be finished with, plain first. */
export function allowedFinishedEdges(craft: Craft): readonly FinishedEdgeKind[] {
  if (craft === "crossStitch") return ["plain", "hoop"];
  if (PLAIN_ONLY.has(craft)) return ["plain"];
  return ["plain", "border", "fringe"];
}

const edgeAllowed = (craft: Craft, edge: unknown): edge is FinishedEdgeKind =>
  typeof edge === "string" && (allowedFinishedEdges(craft) as readonly string[]).includes(edge);

const paletteKeyOrNull = (value: unknown): PaletteKey | null =>
  Number.isInteger(value) && (value as number) > 0 ? (value as PaletteKey) : null;

const isRecord = (value: unknown): value is Readonly<Record<string, unknown>> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/**
 * The chart's record, every field checked on its own: a field that is
 * missing or unusable takes its default, and an edge the craft cannot have
 * reads as plain. Never fails; the stored version is not examined.
 */
export function readFinishedLook(pattern: Pattern): FinishedLookExtension {
  const stored = pattern.extensions[FINISHED_LOOK_KEY];
  if (!isRecord(stored)) return { ...DEFAULT_FINISHED_LOOK };
  const { edge, rounds, fabric } = stored;
  return {
    version: 1,
    edge: edgeAllowed(pattern.craft, edge) ? edge : "plain",
    borderKey: paletteKeyOrNull(stored.borderKey),
    rounds: rounds === 1 || rounds === 2 || rounds === 3 ? rounds : 2,
    fringeKey: paletteKeyOrNull(stored.fringeKey),
    fringeLength: stored.fringeLength === "long" ? "long" : "short",
    fabric: typeof fabric === "boolean" ? fabric : true,
  };
}

/**
 * The undoable step that lays `changes` over the record as it reads now.
 * A result equal to what is stored (in any key order) adds no undo step.
 */
export function setFinishedLook(changes: FinishedLookChanges, label: string): DocumentCommand {
  const laid = { ...changes };
  return setExtensionsCommand("setFinishedLook", label, (pattern) => {
    const stored = pattern.extensions[FINISHED_LOOK_KEY];
    const next: FinishedLookExtension = { ...readFinishedLook(pattern), ...laid, version: 1 };
    return { [FINISHED_LOOK_KEY]: deepEqual(stored, next) ? stored : next };
  });
}

/** The palette entry with the lowest relative luminance, the first on ties; null for an empty palette. */
export function darkestPaletteKey(pattern: Pattern): PaletteKey | null {
  let darkest: PaletteKey | null = null;
  let lowest = Infinity;
  for (const entry of pattern.palette) {
    const luminance = relativeLuminance(entry.rgb);
    if (luminance < lowest) {
      lowest = luminance;
      darkest = entry.key;
    }
  }
  return darkest;
}

const paletteColour = (pattern: Pattern, key: PaletteKey | null): Rgb | null =>
  key === null ? null : (pattern.palette.find((entry) => entry.key === key)?.rgb ?? null);

/** The border's colour: the chosen key while the palette still holds it, else the darkest colour. */
export function borderColourKey(pattern: Pattern, record: FinishedLookExtension): PaletteKey | null {
  return paletteColour(pattern, record.borderKey) !== null ? record.borderKey : darkestPaletteKey(pattern);
}

/** The edge to draw: `override` instead of the record's edge when given; an edge the craft cannot have is plain. */
export function resolveFinishedLookEdge(
  pattern: Pattern,
  record: FinishedLookExtension,
  override?: FinishedEdgeKind,
): FinishedLookEdge {
  const edge = override ?? record.edge;
  if (!edgeAllowed(pattern.craft, edge)) return { kind: "plain" };
  switch (edge) {
    case "border": {
      const colour = paletteColour(pattern, borderColourKey(pattern, record));
      return colour === null ? { kind: "plain" } : { kind: "border", colour, rounds: record.rounds };
    }
    case "fringe":
      return { kind: "fringe", colour: paletteColour(pattern, record.fringeKey), length: record.fringeLength };
    case "hoop":
      return { kind: "hoop" };
    default:
      return { kind: "plain" };
  }
}

/** The stitch the finished look draws rows in: the chart's written-instruction row stitch, else single crochet. */
export function finishedRowStitch(pattern: Pattern): NonNullable<Pattern["instructions"]["rowStitch"]> {
  return pattern.instructions.rowStitch ?? "sc";
}

/** The edge in the renderer's terms: a fringe without a colour takes each row's own. */
export function renderEdgeOf(edge: FinishedLookEdge): FinishedEdge {
  return edge.kind === "fringe" && edge.colour === null
    ? { kind: "fringe", length: edge.length }
    : (edge as FinishedEdge);
}

/**
 * The built-in default of the remote switch `finishedLook.redesign`: off. While
 * it is off the finished look is shown and saved with a plain edge, no drape
 * and white behind, and no control offers the edges.
 */
export const FINISHED_REDESIGN_DEFAULT = false;
