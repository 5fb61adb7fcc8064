import type { CellRange } from "../viewport/geometry";
import type { StartCorner } from "./types";

const fromBottom = (corner: StartCorner): boolean => corner.startsWith("bottom");
const fromRight = (corner: StartCorner): boolean => corner.endsWith("Right");

/** The diagonal of a cell counted from a start corner: the start cell is 1, the opposite corner cols + rows − 1. */
export function diagonalOf(col: number, row: number, cols: number, rows: number, corner: StartCorner): number {
  return (fromBottom(corner) ? rows - 1 - row : row) + (fromRight(corner) ? cols - 1 - col : col) + 1;
}

/**
 * The cells of diagonal d from the start side, limited to a range of cells
 * (the whole grid when none is given); nothing for d outside 1..cols + rows − 1.
 */
export function diagonalCells(
  d: number,
  cols: number,
  rows: number,
  corner: StartCorner,
  within?: CellRange,
): { col: number; row: number }[] {
  const out: { col: number; row: number }[] = [];
  if (d < 1 || d > cols + rows - 1) return out;
  const bottom = fromBottom(corner);
  const right = fromRight(corner);
  // e counts rows from the start side, r columns from it: e + r = d − 1
  let eLo = Math.max(0, d - 1 - (cols - 1));
  let eHi = Math.min(rows - 1, d - 1);
  if (within) {
    const [v0, v1] = bottom ? [rows - within.row1, rows - 1 - within.row0] : [within.row0, within.row1 - 1];
    const [u0, u1] = right ? [cols - within.col1, cols - 1 - within.col0] : [within.col0, within.col1 - 1];
    eLo = Math.max(eLo, v0, d - 1 - u1);
    eHi = Math.min(eHi, v1, d - 1 - u0);
  }
  for (let e = eLo; e <= eHi; e++) {
    const r = d - 1 - e;
    out.push({ col: right ? cols - 1 - r : r, row: bottom ? rows - 1 - e : e });
  }
  return out;
}

/** The smallest and largest diagonal numbers that meet a range of cells. */
export function diagonalSpan(
  range: CellRange,
  cols: number,
  rows: number,
  corner: StartCorner,
): { first: number; last: number } {
  const corners = [
    diagonalOf(range.col0, range.row0, cols, rows, corner),
    diagonalOf(range.col1 - 1, range.row0, cols, rows, corner),
    diagonalOf(range.col0, range.row1 - 1, cols, rows, corner),
    diagonalOf(range.col1 - 1, range.row1 - 1, cols, rows, corner),
  ];
  return { first: Math.min(...corners), last: Math.max(...corners) };
}
