// The records the grid mark decoder passes between its steps. Positions grow
// rightwards and downwards: points on PDF pages, pixels in pictures.

/** One straight line drawn on a page: "v" vertical, "h" horizontal. */
export interface GridLineSegment {
  readonly axis: "v" | "h";
  /** The x of a vertical line, or minus the y (PDF coordinates) of a horizontal one. */
  readonly pos: number;
  /** The extent along the line, a ≤ b. */
  readonly a: number;
  readonly b: number;
  readonly width: number;
}

/** The positions of one axis's heavier lines (borders, every tenth) and minor lines. */
export interface AxisLines {
  readonly strong: readonly number[];
  readonly minor: readonly number[];
}

/** The grid lines of one page or picture; an axis without lines has empty lists. */
export interface PageGrid {
  readonly v: AxisLines;
  readonly h: AxisLines;
}

/** One byte of grey per pixel, rows top to bottom. */
export interface GrayPicture {
  readonly width: number;
  readonly height: number;
  readonly gray: Uint8Array;
}

export interface GridMarkResult {
  readonly copyId: string;
  /** The share of measured lines that agree with the decided bits, 0 to 1. */
  readonly agreement: number;
  /** How many line offsets were measured. */
  readonly lines: number;
}

export const NO_LINES: AxisLines = { strong: [], minor: [] };
