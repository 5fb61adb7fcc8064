import { craftTool, type Craft, type CraftTool, type Pattern } from "../../document";
import type { PrintWording } from "../wording/wording";

export type MaterialWord = "thread" | "yarn";

/** What the chart is, in the words the cover, materials, chart and terms pages print. */
export interface PrintInfo {
  readonly title: string;
  readonly designer: string;
  /** Empty for none. */
  readonly copyright: string;
  readonly notes: string;
  /** A line printed above the title. */
  readonly kicker: string;
  readonly sizeText: string;
  readonly gridText: string;
  readonly finishedText: string;
  readonly gaugeText: string;
  readonly totalText: string;
  readonly countHeader: string;
  readonly cellNoun: string;
  readonly cellsPlural: string;
  readonly material: MaterialWord;
  readonly yarnText: string;
  readonly hookText: string;
  readonly tool: CraftTool;
  readonly notionsText: string;
  readonly rowsText: string;
  readonly instructionsTag: string;
  /** The seller's terms of use, one paragraph each. */
  readonly terms: readonly string[];
  readonly patternNumber: string;
  readonly version: string;
  readonly shop: string;
  /** Documents of several sizes only. */
  readonly exportSizes?: { readonly label: string; readonly text: string; readonly designed: string; readonly key: string };
}

/** A garment piece's chart; drawn sideways its stitches run along the rows. */
export interface PrintInfoPiece {
  readonly sideways: boolean;
}

const THREAD_CRAFTS: ReadonlySet<Craft> = new Set(["crossStitch", "diamondPainting", "beadLoom", "beadPeyote", "beadBrick"]);
const BEAD_CRAFTS: ReadonlySet<Craft> = new Set(["beadLoom", "beadPeyote", "beadBrick"]);
const HOOK_CRAFTS: ReadonlySet<Craft> = new Set(["c2c", "graphghan", "tapestry", "mosaicOverlay", "mosaicInset", "filet", "tunisian", "grannyPixel"]);

const NUMBER = new Intl.NumberFormat("en-US", { maximumFractionDigits: 3 });
const ONE_DECIMAL = new Intl.NumberFormat("en-US", { minimumFractionDigits: 1, maximumFractionDigits: 1 });
const fmt = (n: number) => NUMBER.format(n);

/** The craft's word for one cell and for several. */
export function cellUnits(craft: Craft, piece: boolean): { one: string; many: string } {
  if (piece) return { one: "stitch", many: "stitches" };
  switch (craft) {
    case "c2c":
      return { one: "tile", many: "tiles" };
    case "graphghan":
      return { one: "block", many: "blocks" };
    case "filet":
    case "grannyPixel":
      return { one: "square", many: "squares" };
    case "beadLoom":
    case "beadPeyote":
    case "beadBrick":
      return { one: "bead", many: "beads" };
    default:
      return { one: "stitch", many: "stitches" };
  }
}

function sizeAndGauge(pattern: Pattern, piece: PrintInfoPiece | null): { finishedText: string; gaugeText: string } {
  const { cols, rows } = pattern.grid;
  const count = pattern.fabric?.count ?? 0;
  if (pattern.craft === "crossStitch" && count > 0) {
    return { finishedText: `About ${ONE_DECIMAL.format(cols / count)} × ${ONE_DECIMAL.format(rows / count)} in`, gaugeText: `${fmt(count)}-count fabric` };
  }
  const g = pattern.gauge;
  if (g && g.stitchesPer4in > 0 && g.rowsPer4in > 0) {
    const swap = piece?.sideways === true;
    const across = swap ? g.rowsPer4in : g.stitchesPer4in;
    const down = swap ? g.stitchesPer4in : g.rowsPer4in;
    const width = Math.round((cols * g.cellStitches * 4) / across);
    const height = Math.round((rows * g.cellRows * 4) / down);
    const gaugeText = BEAD_CRAFTS.has(pattern.craft)
      ? `About ${ONE_DECIMAL.format(g.stitchesPer4in / 4)} beads × ${ONE_DECIMAL.format(g.rowsPer4in / 4)} rows per inch`
      : `${fmt(g.stitchesPer4in)} sts × ${fmt(g.rowsPer4in)} rows = 4 in`;
    return { finishedText: `About ${fmt(width)} × ${fmt(height)} in`, gaugeText };
  }
  return { finishedText: "", gaugeText: "" };
}

/** The info record of a chart; `piece` when it is a garment piece's chart. */
export function buildPrintInfo(pattern: Pattern, wording: PrintWording, piece: PrintInfoPiece | null = null): PrintInfo {
  const { cols, rows } = pattern.grid;
  const units = cellUnits(pattern.craft, piece !== null);
  const hookFromYarn = pattern.palette.map((e) => (e.yarn?.hook ?? "").trim()).find((h) => h !== "") ?? "";
  return {
    title: pattern.meta.title,
    designer: pattern.meta.designer,
    copyright: pattern.meta.copyright,
    notes: pattern.meta.notes,
    kicker: "",
    sizeText: `${fmt(cols)} × ${fmt(rows)} ${units.many}`,
    gridText: `${fmt(cols)} × ${fmt(rows)}`,
    ...sizeAndGauge(pattern, piece),
    totalText: `${fmt(cols * rows)} ${units.many}`,
    countHeader: units.many[0].toUpperCase() + units.many.slice(1),
    cellNoun: units.one,
    cellsPlural: units.many,
    material: THREAD_CRAFTS.has(pattern.craft) ? "thread" : "yarn",
    yarnText: "",
    hookText: (pattern.meta.hook ?? "").trim() || hookFromYarn,
    tool: craftTool(pattern.craft),
    notionsText: (pattern.meta.notions ?? "").trim(),
    rowsText: pattern.craft === "c2c" && cols > 0 && rows > 0 ? wording.diagonalRows(cols + rows - 1) : "",
    instructionsTag: HOOK_CRAFTS.has(pattern.craft) ? wording.termsTag(pattern.instructions.terms) : "",
    terms: [],
    patternNumber: "",
    version: "",
    shop: "",
  };
}
