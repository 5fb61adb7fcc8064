import { type CellRect, isEmptyRect } from "../../base/vocabulary";
import { boundsOfIndices, clampRectToGrid } from "./rect";
import { emptyMask, trimMask, type CellMask } from "./mask";
import { floodFillCells } from "./flood-fill";

/** The part of a chart that mask builders read. */
export interface GridCells {
  readonly grid: { readonly cols: number; readonly rows: number };
  readonly cells: ArrayLike<number>;
}

/** The rectangle clamped to the grid with every cell set. */
export function rectMask(rect: CellRect, cols: number, rows: number): CellMask {
  const inside = clampRectToGrid(rect, cols, rows);
  if (isEmptyRect(inside)) return emptyMask;
  return { ...inside, mask: new Uint8Array(inside.cols * inside.rows).fill(1) };
}

/** The rectangle between two corner cells (both included, in any order), clamped. */
export function boxMask(col0: number, row0: number, col1: number, row1: number, cols: number, rows: number): CellMask {
  const col = Math.min(col0, col1);
  const row = Math.min(row0, row1);
  return rectMask({ col, row, cols: Math.max(col0, col1) - col + 1, rows: Math.max(row0, row1) - row + 1 }, cols, rows);
}

export function fullMask(cols: number, rows: number): CellMask {
  return rectMask({ col: 0, row: 0, cols, rows }, cols, rows);
}

/** Exactly the given row-major cells, over their bounding rectangle. */
export function maskFromIndices(indices: ArrayLike<number>, cols: number): CellMask {
  const bounds = boundsOfIndices(indices, cols);
  if (!bounds) return emptyMask;
  const mask = new Uint8Array(bounds.cols * bounds.rows);
  for (let i = 0; i < indices.length; i++) {
    const row = Math.floor(indices[i] / cols);
    const col = indices[i] - row * cols;
    mask[(row - bounds.row) * bounds.cols + (col - bounds.col)] = 1;
  }
  return { ...bounds, mask };
}

export function maskOfKey(pattern: GridCells, key: number): CellMask {
  const { cells } = pattern;
  const found: number[] = [];
  for (let i = 0; i < cells.length; i++) if (cells[i] === key) found.push(i);
  return maskFromIndices(found, pattern.grid.cols);
}

/** The magic wand: the reachable region, or every cell of the same key (empty cells included). */
export function wandMask(
  pattern: GridCells,
  col: number,
  row: number,
  options: { readonly contiguous?: boolean } = {},
): CellMask {
  const { cols, rows } = pattern.grid;
  if (!(col >= 0 && col < cols && row >= 0 && row < rows)) return emptyMask;
  if (options.contiguous) {
    return maskFromIndices(floodFillCells(pattern.cells, cols, rows, col, row), cols);
  }
  return maskOfKey(pattern, pattern.cells[row * cols + col]);
}

/** A lasso point in cell units, x along columns. */
export interface LassoPoint {
  readonly x: number;
  readonly y: number;
}

/** Cells whose centre lies inside the polygon by the even-odd rule. */
export function lassoMask(points: readonly LassoPoint[], cols: number, rows: number): CellMask {
  if (points.length < 3) return emptyMask;
  let minX = Infinity;
  let maxX = -Infinity;
  let minY = Infinity;
  let maxY = -Infinity;
  for (const p of points) {
    minX = Math.min(minX, p.x);
    maxX = Math.max(maxX, p.x);
    minY = Math.min(minY, p.y);
    maxY = Math.max(maxY, p.y);
  }
  const row0 = Math.max(0, Math.ceil(minY - 0.5));
  const row1 = Math.min(rows - 1, Math.floor(maxY - 0.5));
  const col0 = Math.max(0, Math.ceil(minX - 0.5));
  const col1 = Math.min(cols - 1, Math.floor(maxX - 0.5));
  if (row1 < row0 || col1 < col0) return emptyMask;
  const width = col1 - col0 + 1;
  const mask = new Uint8Array(width * (row1 - row0 + 1));
  const crossings: number[] = [];
  for (let row = row0; row <= row1; row++) {
    const y = row + 0.5;
    crossings.length = 0;
    for (let i = 0; i < points.length; i++) {
      const a = points[i];
      const b = points[(i + 1) % points.length];
      if (a.y <= y !== b.y <= y) crossings.push(a.x + ((y - a.y) / (b.y - a.y)) * (b.x - a.x));
    }
    crossings.sort((p, q) => p - q);
    for (let k = 0; k + 1 < crossings.length; k += 2) {
      const from = Math.max(col0, Math.ceil(crossings[k] - 0.5));
      const to = Math.min(col1 + 1, Math.ceil(crossings[k + 1] - 0.5));
      for (let col = from; col < to; col++) mask[(row - row0) * width + (col - col0)] = 1;
    }
  }
  return trimMask({ col: col0, row: row0, cols: width, rows: row1 - row0 + 1, mask });
}
