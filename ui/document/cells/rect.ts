import { EMPTY_RECT, type CellRect } from "../../base/vocabulary";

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

/**
 * The least and greatest column of the indices. A division per index only
 * until they span the whole width, which a big edit (a million cells)
 * reaches within its first rows.
 */
function columnSpan(indices: ArrayLike<number>, cols: number): { readonly col: number; readonly cols: number } {
  let minCol = Infinity;
  let maxCol = -Infinity;
  for (let i = 0; i < indices.length && (minCol > 0 || maxCol < cols - 1); i++) {
    const index = indices[i];
    const col = index - Math.floor(index / cols) * cols;
    if (col < minCol) minCol = col;
    if (col > maxCol) maxCol = col;
  }
  return { col: minCol, cols: maxCol - minCol + 1 };
}

/** The rectangle of the rows of two indices and a column span. */
function spanRect(
  low: number,
  high: number,
  span: { readonly col: number; readonly cols: number },
  cols: number,
): CellRect {
  const row = Math.floor(low / cols);
  return { col: span.col, row, cols: span.cols, rows: Math.floor(high / cols) - row + 1 };
}

/** The tight rectangle of row-major indices, or undefined for none. */
export function boundsOfIndices(indices: ArrayLike<number>, cols: number): CellRect | undefined {
  const n = indices.length;
  if (n === 0) return undefined;
  // The rows come from the least and greatest index alone.
  let low = Infinity;
  let high = -Infinity;
  for (let i = 0; i < n; i++) {
    const index = indices[i];
    if (index < low) low = index;
    if (index > high) high = index;
  }
  return spanRect(low, high, columnSpan(indices, cols), cols);
}

/** `boundsOfIndices` of indices in ascending order, whose rows are those of the first and the last. */
export function boundsOfAscending(indices: ArrayLike<number>, cols: number): CellRect | undefined {
  const n = indices.length;
  return n === 0 ? undefined : spanRect(indices[0], indices[n - 1], columnSpan(indices, cols), cols);
}
