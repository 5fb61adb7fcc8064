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

export function rectContains(rect: CellRect, col: number, row: number): boolean {
  return col >= rect.col && col < rect.col + rect.cols && row >= rect.row && row < rect.row + rect.rows;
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

/** The overlap; rectangles that only share an edge do not overlap. */
export function intersectRect(a: CellRect, b: CellRect): CellRect {
  const col = Math.max(a.col, b.col);
  const row = Math.max(a.row, b.row);
  const cols = Math.min(a.col + a.cols, b.col + b.cols) - col;
  const rows = Math.min(a.row + a.rows, b.row + b.rows) - row;
  return cols > 0 && rows > 0 ? { col, row, cols, rows } : EMPTY_RECT;
}

export function clampRectToGrid(rect: CellRect, cols: number, rows: number): CellRect {
  return intersectRect(rect, { col: 0, row: 0, cols, rows });
}

/** The tight rectangle of row-major indices, or undefined for none. */
export function boundsOfIndices(indices: ArrayLike<number>, cols: number): CellRect | undefined {
  const n = indices.length;
  if (n === 0) return undefined;
  let minCol = Infinity;
  let maxCol = -Infinity;
  let minRow = Infinity;
  let maxRow = -Infinity;
  for (let i = 0; i < n; i++) {
    const index = indices[i];
    const row = Math.floor(index / cols);
    const col = index - row * cols;
    if (col < minCol) minCol = col;
    if (col > maxCol) maxCol = col;
    if (row < minRow) minRow = row;
    if (row > maxRow) maxRow = row;
  }
  return { col: minCol, row: minRow, cols: maxCol - minCol + 1, rows: maxRow - minRow + 1 };
}
