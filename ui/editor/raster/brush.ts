import type { CellRect } from "../../base/vocabulary";

/** The brush sizes the editor steps through. */
export const BRUSH_SIZES: readonly number[] = Object.freeze([1, 2, 3, 5, 10]);

/** A pointer hit: its cell and the position inside it, 0 (left, top) to 1 (right, bottom). */
export interface CellHitPoint {
  readonly col: number;
  readonly row: number;
  readonly fx: number;
  readonly fy: number;
}

/** How many cells wide a brush of this size is: sizes below 1 (or not numbers) are one cell. */
export function brushWidth(brushSize: number): number {
  return Math.floor(brushSize) >= 1 ? Math.floor(brushSize) : 1;
}

/**
 * The square of cells a brush covers. An odd brush is centred on the hit
 * cell; an even one on the cell corner nearest the pointer, so a size-2
 * brush hit in a cell's right half covers that cell and the one to its right.
 */
export function brushFootprint(brushSize: number, hit: CellHitPoint): CellRect {
  const n = brushWidth(brushSize);
  if (n % 2 === 1) return { col: hit.col - (n - 1) / 2, row: hit.row - (n - 1) / 2, cols: n, rows: n };
  return {
    col: hit.col - n / 2 + (hit.fx >= 0.5 ? 1 : 0),
    row: hit.row - n / 2 + (hit.fy >= 0.5 ? 1 : 0),
    cols: n,
    rows: n,
  };
}
