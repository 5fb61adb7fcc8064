/**
 * Part stitches of one cell, each slot a palette key (0 = none). Quarter 0
 * is the top-left quarter, then top-right, bottom-right, bottom-left. Half 0
 * runs from the top-left to the bottom-right corner and holds quarters 0 and
 * 2; half 1 runs from the top-right to the bottom-left and holds quarters 1
 * and 3.
 */
export interface FractionalCell {
  readonly quarters: readonly [number, number, number, number];
  readonly halves: readonly [number, number];
}

/**
 * A backstitch line between two points in half-cell units (x 0..2 × cols,
 * y 0..2 × rows: cell corners, edge midpoints and cell centres) in the
 * thread colour `key`.
 */
export interface BackstitchLine {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
  readonly key: number;
}
