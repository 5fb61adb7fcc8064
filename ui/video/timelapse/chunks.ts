// The build-up order of cells that appear together: region by region (cells
// of one key joined through their eight neighbours), each breadth first, cut
// into chunks that the video shows one after another.
import type { JournalCellChange } from "../../document";
// Neighbours in visiting order: the row above, the same row, the row below, each left to right.
import { NEIGHBOURS8 } from "../../close-lines";

export function dominantOfCounts(counts: Uint32Array): number {
  let best = 0;
  for (let key = 1; key < counts.length; key++) if (counts[key] > counts[best]) best = key;
  return best;
}

/**
 * The cells of `keys` (a key per cell index; cells not listed take no part)
 * ordered region by region: regions in the order of their lowest cell index,
 * each listed breadth first from that cell.
 */
export function regionOrder(keys: ReadonlyMap<number, number>, cols: number, rows: number): JournalCellChange[] {
  const indices = [...keys.keys()].sort((a, b) => a - b);
  const visited = new Set<number>();
  const out: JournalCellChange[] = [];
  for (const first of indices) {
    if (visited.has(first)) continue;
    const key = keys.get(first)!;
    visited.add(first);
    const queue = [first];
    for (let at = 0; at < queue.length; at++) {
      const cell = queue[at];
      out.push([cell, key]);
      const col = cell % cols;
      const row = (cell - col) / cols;
      for (const [dx, dy] of NEIGHBOURS8) {
        const c = col + dx;
        const r = row + dy;
        if (c < 0 || c >= cols || r < 0 || r >= rows) continue;
        const next = r * cols + c;
        if (!visited.has(next) && keys.get(next) === key) {
          visited.add(next);
          queue.push(next);
        }
      }
    }
  }
  return out;
}

/**
 * The list cut into N = round(n / per) chunks, at least min(least, n) and at
 * most min(40, n) (and at least 1); chunk k holds entries round(k n / N) to
 * round((k + 1) n / N) − 1. Empty chunks are dropped.
 */
export function cutChunks<T>(list: readonly T[], per: number, least: number): T[][] {
  const n = list.length;
  const count = Math.max(1, Math.min(Math.min(40, n), Math.max(Math.min(least, n), Math.round(n / per))));
  const chunks: T[][] = [];
  for (let k = 0; k < count; k++) {
    const chunk = list.slice(Math.round((k * n) / count), Math.round(((k + 1) * n) / count));
    if (chunk.length > 0) chunks.push(chunk);
  }
  return chunks;
}
