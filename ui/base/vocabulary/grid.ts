/**
 * Staggering of a grid: "rows" shifts odd rows right by half a cell (brick),
 * "columns" shifts odd columns down (peyote). A grid without staggering has
 * no offset; code that needs a value for it writes `GridOffset | "none"`.
 */
export type GridOffset = "columns" | "rows";

/** A rectangle of cells; empty when cols ≤ 0 or rows ≤ 0. */
export interface CellRect {
  readonly col: number;
  readonly row: number;
  readonly cols: number;
  readonly rows: number;
}

export const EMPTY_RECT: CellRect = Object.freeze({ col: 0, row: 0, cols: 0, rows: 0 });

export function isEmptyRect(rect: CellRect): boolean {
  return !(rect.cols > 0 && rect.rows > 0);
}

/** The smallest rectangle covering both; an empty side gives the other one unchanged. */
export function unionRect(a: CellRect, b: CellRect): CellRect {
  if (isEmptyRect(a)) return isEmptyRect(b) ? EMPTY_RECT : b;
  if (isEmptyRect(b)) return a;
  const col = Math.min(a.col, b.col);
  const row = Math.min(a.row, b.row);
  return {
    col,
    row,
    cols: Math.max(a.col + a.cols, b.col + b.cols) - col,
    rows: Math.max(a.row + a.rows, b.row + b.rows) - row,
  };
}
