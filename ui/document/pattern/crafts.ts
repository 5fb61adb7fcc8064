import type { Craft, GridOffset } from "../../base/vocabulary";
import type { Gauge, Grid, InstructionSettings, RowNumbering, RowOrder } from "./types";

export type CraftTool = "needle" | "hook" | "pen" | "shuttle";

interface CraftRow {
  /** stitchesPer4in, rowsPer4in, cellStitches, cellRows; none for cross stitch. */
  readonly gauge?: readonly [number, number, number, number];
  readonly tool: CraftTool;
  readonly offset?: GridOffset;
  readonly rowOrder: RowOrder;
  readonly rowNumbering: RowNumbering;
  readonly rowInstructions: boolean;
}

// Odd gauges are computed, never rounded: 2.5 mm drills; beads 1.3 mm wide and
// 1.6 mm tall (brick stitch lies the other way round).
const INCHES4_MM = 4 * 25.4;
const DRILLS = INCHES4_MM / 2.5;
const BEADS_ACROSS = INCHES4_MM / 1.3;
const BEADS_UP = INCHES4_MM / 1.6;

const HOOK_16_18 = { gauge: [16, 18, 1, 1], tool: "hook", rowOrder: "alternating", rowNumbering: "bottomUp" } as const;

const CRAFT_TABLE: Readonly<Record<Craft, CraftRow>> = {
  crossStitch: { tool: "needle", rowOrder: "alternating", rowNumbering: "topDown", rowInstructions: false },
  c2c: { ...HOOK_16_18, gauge: [5.5, 5.5, 1, 1], rowInstructions: true },
  graphghan: { ...HOOK_16_18, rowInstructions: true },
  tapestry: { ...HOOK_16_18, rowInstructions: true },
  mosaicOverlay: { ...HOOK_16_18, rowInstructions: false },
  mosaicInset: { ...HOOK_16_18, rowInstructions: false },
  filet: { ...HOOK_16_18, gauge: [13, 7, 3, 1], rowInstructions: true },
  tunisian: { ...HOOK_16_18, gauge: [18, 16, 1, 1], rowInstructions: true },
  grannyPixel: { ...HOOK_16_18, gauge: [1.6, 1.6, 1, 1], rowInstructions: true },
  knitStranded: { ...HOOK_16_18, gauge: [18, 24, 1, 1], tool: "needle", rowInstructions: true },
  knitIntarsia: { ...HOOK_16_18, gauge: [18, 24, 1, 1], tool: "needle", rowInstructions: true },
  diamondPainting: {
    gauge: [DRILLS, DRILLS, 1, 1],
    tool: "pen",
    rowOrder: "alternating",
    rowNumbering: "topDown",
    rowInstructions: false,
  },
  beadLoom: {
    gauge: [BEADS_ACROSS, BEADS_UP, 1, 1],
    tool: "needle",
    rowOrder: "leftToRight",
    rowNumbering: "bottomUp",
    rowInstructions: true,
  },
  beadPeyote: {
    gauge: [BEADS_ACROSS, BEADS_UP, 1, 1],
    tool: "needle",
    offset: "columns",
    rowOrder: "alternating",
    rowNumbering: "bottomUp",
    rowInstructions: true,
  },
  beadBrick: {
    gauge: [BEADS_UP, BEADS_ACROSS, 1, 1],
    tool: "needle",
    offset: "rows",
    rowOrder: "alternating",
    rowNumbering: "bottomUp",
    rowInstructions: true,
  },
  weaving: {
    gauge: [32, 32, 1, 1],
    tool: "shuttle",
    rowOrder: "alternating",
    rowNumbering: "bottomUp",
    rowInstructions: true,
  },
};

export function isCraft(value: unknown): value is Craft {
  return typeof value === "string" && Object.prototype.hasOwnProperty.call(CRAFT_TABLE, value);
}

export function isKnitCraft(craft: Craft): boolean {
  return craft === "knitStranded" || craft === "knitIntarsia";
}

export function isBeadCraft(craft: Craft): boolean {
  return craft === "beadLoom" || craft === "beadPeyote" || craft === "beadBrick";
}

export function isBeadOrDrillCraft(craft: Craft): boolean {
  return craft === "diamondPainting" || isBeadCraft(craft);
}

export function craftTool(craft: Craft): CraftTool {
  return CRAFT_TABLE[craft].tool;
}

export function gridOffsetFor(craft: Craft): GridOffset | "none" {
  return CRAFT_TABLE[craft].offset ?? "none";
}

export function rowParity(n: number): "even" | "odd" {
  return n % 2 === 0 ? "even" : "odd";
}

function gaugeOf(values: readonly [number, number, number, number]): Gauge {
  const [stitchesPer4in, rowsPer4in, cellStitches, cellRows] = values;
  return { stitchesPer4in, rowsPer4in, cellStitches, cellRows };
}

/** A fresh copy of the craft's default gauge; none for cross stitch. */
export function defaultGaugeByCraft(craft: Craft): Gauge | undefined {
  const row = CRAFT_TABLE[craft].gauge;
  return row ? gaugeOf(row) : undefined;
}

export type GaugeStitch = "sc" | "hdc";

/** Graphghan and tapestry can be worked in hdc, which changes the gauge. */
export function stitchGauge(craft: Craft, stitch: GaugeStitch): Gauge | undefined {
  if ((craft === "graphghan" || craft === "tapestry") && stitch === "hdc") return gaugeOf([13, 10, 1, 1]);
  return defaultGaugeByCraft(craft);
}

export function cellAspectOf(gauge: Gauge): number {
  return (gauge.cellStitches * 4) / gauge.stitchesPer4in / ((gauge.cellRows * 4) / gauge.rowsPer4in);
}

/**
 * The worked size in inches of `cols` × `rows` cells at a gauge: cols ×
 * cellStitches × 4 / stitchesPer4in across, rows × cellRows × 4 /
 * rowsPer4in up. Checks nothing: each caller judges the gauge and rounds
 * the figures its own way.
 */
export function finishedInches(
  cols: number,
  rows: number,
  gauge: Pick<Gauge, "stitchesPer4in" | "rowsPer4in" | "cellStitches" | "cellRows">,
): { readonly widthIn: number; readonly heightIn: number } {
  return {
    widthIn: (cols * gauge.cellStitches * 4) / gauge.stitchesPer4in,
    heightIn: (rows * gauge.cellRows * 4) / gauge.rowsPer4in,
  };
}

export function cellAspectFor(craft: Craft, gauge: Gauge | undefined): number {
  return craft === "crossStitch" || !gauge ? 1 : cellAspectOf(gauge);
}

export function gridForCraft(craft: Craft, cols: number, rows: number, gauge: Gauge | undefined): Grid {
  const offset = gridOffsetFor(craft);
  const grid: Grid = { cols, rows, cellAspect: cellAspectFor(craft, gauge) };
  return offset === "none" ? grid : { ...grid, offset };
}

export function defaultInstructions(craft: Craft): InstructionSettings {
  return {
    startCorner: "bottomRight",
    leftHanded: false,
    rowOrder: CRAFT_TABLE[craft].rowOrder,
    rowNumbering: CRAFT_TABLE[craft].rowNumbering,
    colorNaming: "letters",
    terms: "US",
    c2cTile: "dc",
  };
}
