import { maskContains, type CellMask } from "./mask";

/**
 * The 4-connected region of cells holding the start cell's key, as row-major
 * indices in discovery order. With a scope only cells inside it count. Empty
 * when the start lies outside the grid or the scope.
 *
 * Scanline fill: each cell is marked once and unmarked once, and only the
 * mark array and two growable buffers are allocated, so a whole 2000 × 2000
 * chart fills in one pass.
 */
export function floodFillCells(
  cells: ArrayLike<number>,
  cols: number,
  rows: number,
  col: number,
  row: number,
  scope?: CellMask,
): Uint32Array {
  if (!(col >= 0 && col < cols && row >= 0 && row < rows) || !Number.isInteger(col) || !Number.isInteger(row)) {
    return new Uint32Array(0);
  }
  if (scope && !maskContains(scope, col, row)) return new Uint32Array(0);
  const total = cols * rows;
  const key = cells[row * cols + col];
  const marked = new Uint8Array(total);
  if (scope) {
    for (let r = Math.max(0, scope.row); r < Math.min(rows, scope.row + scope.rows); r++) {
      for (let c = Math.max(0, scope.col); c < Math.min(cols, scope.col + scope.cols); c++) {
        const i = r * cols + c;
        if (cells[i] === key && scope.mask[(r - scope.row) * scope.cols + (c - scope.col)] !== 0) marked[i] = 1;
      }
    }
  } else {
    for (let i = 0; i < total; i++) if (cells[i] === key) marked[i] = 1;
  }

  let stack = new Int32Array(256);
  let top = 0;
  let result = new Uint32Array(Math.min(1024, total));
  let count = 0;
  stack[top++] = row * cols + col;

  const pushRuns = (rowStart: number, from: number, to: number): void => {
    let inRun = false;
    for (let c = from; c <= to; c++) {
      const i = rowStart + c;
      if (marked[i] === 0) {
        inRun = false;
      } else if (!inRun) {
        inRun = true;
        if (top === stack.length) {
          const grown = new Int32Array(stack.length * 2);
          grown.set(stack);
          stack = grown;
        }
        stack[top++] = i;
      }
    }
  };

  while (top > 0) {
    const index = stack[--top];
    if (marked[index] === 0) continue;
    const r = Math.floor(index / cols);
    const rowStart = r * cols;
    let left = index - rowStart;
    let right = left;
    while (left > 0 && marked[rowStart + left - 1] !== 0) left--;
    while (right < cols - 1 && marked[rowStart + right + 1] !== 0) right++;
    const runLength = right - left + 1;
    if (count + runLength > result.length) {
      const grown = new Uint32Array(Math.min(total, Math.max(result.length * 2, count + runLength)));
      grown.set(result.subarray(0, count));
      result = grown;
    }
    for (let c = left; c <= right; c++) {
      marked[rowStart + c] = 0;
      result[count++] = rowStart + c;
    }
    if (r > 0) pushRuns(rowStart - cols, left, right);
    if (r < rows - 1) pushRuns(rowStart + cols, left, right);
  }
  return result.slice(0, count);
}
