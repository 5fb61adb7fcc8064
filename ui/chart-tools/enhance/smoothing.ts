/**
 * Row smoothing: a short run of one colour between two runs of the same
 * other colour along a worked line forces two yarn changes; it takes its
 * neighbours' colour when every cell of it sits on a clean edge of its own
 * colour (so lines and corners one stitch wide are kept).
 */
import type { WorkedLines } from "./metrics";

export interface SmoothingInput {
  readonly cols: number;
  readonly rows: number;
  /** The working copy; recoloured in place. */
  readonly cells: Uint16Array;
  readonly lines: WorkedLines;
  readonly maxRun: number;
  readonly minNeighbours: number;
  /** Changed cells allowed before the pass stops. */
  readonly budgetCells: number;
  readonly frozen: ReadonlySet<number>;
  readonly refused: ReadonlySet<number>;
  readonly locked: Uint8Array | null;
}

// The 8 neighbours in circular order: top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
const RING_DR = [-1, -1, -1, 0, 1, 1, 1, 0];
const RING_DC = [-1, 0, 1, 1, 1, 0, -1, -1];

/**
 * Whether row smoothing must leave the cell alone: it has at most
 * `minNeighbours` neighbours of its colour, or those neighbours do not form
 * one unbroken arc around it (outside the chart counts as another colour).
 */
export function keepsCell(cells: Uint16Array, cols: number, rows: number, i: number, minNeighbours: number): boolean {
  const row = Math.floor(i / cols);
  const col = i - row * cols;
  const key = cells[i];
  const same: boolean[] = [];
  let count = 0;
  for (let s = 0; s < 8; s++) {
    const r = row + RING_DR[s];
    const c = col + RING_DC[s];
    const hit = r >= 0 && r < rows && c >= 0 && c < cols && cells[r * cols + c] === key;
    same.push(hit);
    if (hit) count++;
  }
  if (count <= minNeighbours) return true;
  let arcs = 0;
  for (let s = 0; s < 8; s++) if (!same[s] && same[(s + 1) % 8]) arcs++;
  return arcs !== 1;
}

/** Smooths the lines in order within the budget; answers whether the budget stopped it. */
export function smoothRows(input: SmoothingInput): boolean {
  const { cells, cols, rows, lines, budgetCells, locked } = input;
  const { order, starts } = lines;
  let changed = 0;
  const runStart: number[] = [];
  const runKey: number[] = [];
  for (let n = 0; n + 1 < starts.length; n++) {
    if (changed >= budgetCells) return true;
    runStart.length = 0;
    runKey.length = 0;
    for (let p = starts[n]; p < starts[n + 1]; p++) {
      const k = cells[order[p]];
      if (p === starts[n] || k !== runKey[runKey.length - 1]) {
        runStart.push(p);
        runKey.push(k);
      }
    }
    runStart.push(starts[n + 1]);
    for (let r = 0; r < runKey.length; r++) {
      if (changed >= budgetCells) return true;
      const key = runKey[r];
      const length = runStart[r + 1] - runStart[r];
      if (key === 0 || length > input.maxRun || input.frozen.has(key)) continue;
      if (r === 0 || r + 1 >= runKey.length) continue;
      const around = runKey[r - 1];
      if (around === 0 || around !== runKey[r + 1] || input.refused.has(around)) continue;
      let movable = true;
      for (let p = runStart[r]; p < runStart[r + 1] && movable; p++) {
        const i = order[p];
        movable = !(locked && locked[i]) && !keepsCell(cells, cols, rows, i, input.minNeighbours);
      }
      if (!movable) continue;
      for (let p = runStart[r]; p < runStart[r + 1]; p++) cells[order[p]] = around;
      changed += length;
      runKey[r] = around;
    }
  }
  return false;
}
