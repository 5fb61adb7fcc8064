import { isMaskEmpty, maskContains, subtractMask, unionMask, type CellMask } from "../../document";
import { doubled, allocateIndices, type IndexAllocator } from "./growable";

export interface CellPoint {
  readonly col: number;
  readonly row: number;
}

/**
 * Where a constrained line or shape ends: level when it runs more than twice
 * as far across as down, upright when more than twice as far down, else on
 * the 45° diagonal as long as its longer side.
 */
export function snapStraight(from: CellPoint, to: CellPoint): CellPoint {
  const dx = to.col - from.col;
  const dy = to.row - from.row;
  if (Math.abs(dx) > 2 * Math.abs(dy)) return { col: to.col, row: from.row };
  if (Math.abs(dy) > 2 * Math.abs(dx)) return { col: from.col, row: to.row };
  const m = Math.max(Math.abs(dx), Math.abs(dy));
  return { col: from.col + Math.sign(dx) * m, row: from.row + Math.sign(dy) * m };
}

export type SelectMode = "new" | "add" | "remove";

/** The selection after adding or removing a mask; null stands for no selection, never an empty mask. */
export function combineSelection(
  current: CellMask | null | undefined,
  added: CellMask,
  mode: SelectMode,
): CellMask | null {
  if (mode === "new" || !current) {
    if (mode === "remove") return current ?? null;
    return isMaskEmpty(added) ? null : added;
  }
  const result = mode === "add" ? unionMask(current, added) : subtractMask(current, added);
  return isMaskEmpty(result) ? null : result;
}

/**
 * The eight-way connected region of the start cell's key, in the order the
 * depth-first search takes its members; a mask limits membership (cells just
 * outside it are visited and turned away). Empty for a start outside the grid.
 */
export function floodSameColor8(
  cells: ArrayLike<number>,
  cols: number,
  rows: number,
  col: number,
  row: number,
  mask?: CellMask | null,
  allocate: IndexAllocator = allocateIndices,
): Uint32Array {
  if (!Number.isInteger(col) || !Number.isInteger(row) || col < 0 || col >= cols || row < 0 || row >= rows)
    return new Uint32Array(0);
  const key = cells[row * cols + col];
  const visited = new Uint8Array(cols * rows);
  let stack = allocate(1024);
  let top = 0;
  let members = allocate(1024);
  let count = 0;
  const start = row * cols + col;
  visited[start] = 1;
  stack[top++] = start;
  while (top > 0) {
    const index = stack[--top];
    const r = Math.floor(index / cols);
    const c = index - r * cols;
    if (cells[index] !== key || (mask && !maskContains(mask, c, r))) continue;
    if (count === members.length) members = doubled(members, count, allocate);
    members[count++] = index;
    for (let nr = Math.max(0, r - 1); nr <= Math.min(rows - 1, r + 1); nr++) {
      for (let nc = Math.max(0, c - 1); nc <= Math.min(cols - 1, c + 1); nc++) {
        const n = nr * cols + nc;
        if (visited[n] !== 0) continue;
        visited[n] = 1;
        if (top === stack.length) stack = doubled(stack, top, allocate);
        stack[top++] = n;
      }
    }
  }
  return members.slice(0, count);
}
