import type { Craft, InstructionSettings, StartCorner } from "../../document";
import type { StitchKind } from "../terms/stitch-terms";

export type InstructionKind = "c2c" | "rows" | "filet" | "knit" | "beads" | "peyote" | "brick" | "weaving" | "tunisian" | "granny";
export type InstructionUnit = "tiles" | "stitches" | "squares" | "beads" | "ends";

export type EdgeId = "top" | "bottom" | "left" | "right";
export type CornerId = StartCorner;
export type SideId = "RS" | "WS";
export type RowDirection =
  | "rightToLeft"
  | "leftToRight"
  | "upLeft"
  | "upRight"
  | "downLeft"
  | "downRight"
  | "bottomToTop"
  | "topToBottom";
/** Every direction a written row can name, the fold directions of folded bands included. */
export type DirectionId = RowDirection | "towardsFold" | "awayFromFold";
export type C2CPhase = "first" | "increase" | "decrease" | "incDec" | "decInc";

export const EDGE_IDS: readonly EdgeId[] = ["top", "bottom", "left", "right"];
export const CORNER_IDS: readonly CornerId[] = ["bottomRight", "bottomLeft", "topRight", "topLeft"];
export const DIRECTION_IDS: readonly DirectionId[] = [
  "rightToLeft",
  "leftToRight",
  "upLeft",
  "upRight",
  "downLeft",
  "downRight",
  "bottomToTop",
  "topToBottom",
  "towardsFold",
  "awayFromFold",
];

/** A chart cell, 0-based, row 0 at the top. */
export interface ChartCell {
  readonly row: number;
  readonly col: number;
}

/** Equal neighbouring cells of one colour; `count` is in stitches (cells × cellStitches). */
export interface ColorRun {
  /** Palette key; 0 = no colour. */
  readonly key: number;
  readonly count: number;
}

/** Where a corner-to-corner row reaches a chart corner, and how the next row changes. */
export interface CornerMarker {
  readonly corners: readonly CornerId[];
  readonly increaseEdges: readonly EdgeId[];
  readonly decreaseEdges: readonly EdgeId[];
}

/**
 * One worked row. It carries runs and counts, never text; the fields beyond
 * the common ones are present as the writer of its kind needs them.
 */
export interface InstructionRow {
  readonly number: number;
  readonly side?: SideId;
  readonly direction: RowDirection;
  readonly startEdge: EdgeId;
  readonly first: ChartCell;
  readonly last: ChartCell;
  readonly runs: readonly ColorRun[];
  readonly total: number;
  readonly expectedTotal: number;
  /** Always true on a row that left a writer. */
  readonly verified: true;
  readonly chartRow?: number;
  readonly chartCol?: number;
  readonly pass?: number;
  readonly phase?: C2CPhase;
  readonly cornerMarker?: CornerMarker;
}

export interface ColorKeyYarn {
  readonly brand: string;
  readonly line: string;
  readonly colorName: string;
  readonly code: string;
}

export interface ColorKeyEntry {
  readonly key: number;
  /** The label runs use under the chart's colour naming. */
  readonly label: string;
  readonly letter: string;
  readonly nameLabel: string;
  readonly name: string;
  /** Yarn or thread detail text, or empty. */
  readonly detail: string;
  readonly yarn: ColorKeyYarn;
  readonly cells: number;
  /** True for a key the cells use but the palette lacks. */
  readonly missing: boolean;
}

export type InstructionWarningCode =
  | "emptyCells"
  | "unknownKey"
  | "duplicateLabel"
  | "noColors"
  | "tooManyCarriedColors"
  | "intarsiaInTheRound";

export interface InstructionWarning {
  readonly code: InstructionWarningCode;
  readonly message: string;
  readonly rows?: readonly number[];
}

export interface C2CHeaderBlock {
  readonly tile: InstructionSettings["c2cTile"];
  readonly rowTwoStartEdge: EdgeId;
  readonly rowThreeStartEdge?: EdgeId;
}

export interface InstructionHeader {
  readonly kind: InstructionKind;
  readonly craft: Craft;
  readonly title: string;
  /** The settings used, with the writer's fill-ins. */
  readonly settings: InstructionSettings;
  readonly unit: InstructionUnit;
  readonly chartCols: number;
  readonly chartRows: number;
  readonly rowCount: number;
  readonly colorKey: readonly ColorKeyEntry[];
  readonly stitch: StitchKind;
  readonly cellStitches: number;
  readonly cellRows: number;
  readonly c2c?: C2CHeaderBlock;
}

/** What every writer returns: the header, every row verified against the chart, and warnings. */
export interface InstructionResult {
  readonly header: InstructionHeader;
  readonly rows: readonly InstructionRow[];
  readonly warnings: readonly InstructionWarning[];
}
