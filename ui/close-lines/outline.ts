/**
 * The grid questions close lines asks about an outline colour: which
 * colour the outline is, which cells lie on a colour's edge, which small
 * enclosed areas (letter holes, dots) must stay as they are.
 */
import type { Rgb } from "../base/vocabulary";
import type { CloseLinesPaletteEntry } from "./types";

export const luma = (rgb: Rgb): number => 0.2126 * rgb.r + 0.7152 * rgb.g + 0.0722 * rgb.b;

/** Some 8-neighbour lies outside the chart or holds another key. */
export function isEdgeCell(cells: Uint16Array, cols: number, rows: number, index: number): boolean {
  const col = index % cols;
  const row = (index - col) / cols;
  if (col === 0 || row === 0 || col === cols - 1 || row === rows - 1) return true;
  const key = cells[index];
  const up = index - cols;
  const down = index + cols;
  return (
    cells[up - 1] !== key ||
    cells[up] !== key ||
    cells[up + 1] !== key ||
    cells[index - 1] !== key ||
    cells[index + 1] !== key ||
    cells[down - 1] !== key ||
    cells[down] !== key ||
    cells[down + 1] !== key
  );
}

export interface FoundOutline {
  readonly key: number;
  readonly confidence: number;
}

/**
 * The outline colour: of the colours used by at least max(6, 0.5 % of the
 * stitched cells) cells, those with at least 60 % of their cells on an edge,
 * the darkest. Key 0 when none qualifies. One pass over the cells.
 */
export function findOutlineColour(
  cells: Uint16Array,
  cols: number,
  rows: number,
  palette: readonly CloseLinesPaletteEntry[],
): FoundOutline {
  const counts = new Int32Array(65536);
  const edges = new Int32Array(65536);
  let stitched = 0;
  for (let i = 0; i < cells.length; i++) {
    const key = cells[i]!;
    if (key === 0) continue;
    stitched++;
    counts[key]++;
    if (isEdgeCell(cells, cols, rows, i)) edges[key]++;
  }
  const least = Math.max(6, 0.005 * stitched);
  let best: { key: number; confidence: number; luma: number } | undefined;
  for (const entry of palette) {
    const count = counts[entry.key] ?? 0;
    if (count < least) continue;
    const confidence = (edges[entry.key] ?? 0) / count;
    if (confidence < 0.6) continue;
    const l = luma(entry.rgb);
    if (!best || l < best.luma) best = { key: entry.key, confidence, luma: l };
  }
  return best ? { key: best.key, confidence: best.confidence } : { key: 0, confidence: 0 };
}

/**
 * Cells close lines never changes: enclosed areas without a 2 × 2 block of
 * their own (a letter's hole, a dot) whole, and in bigger enclosed areas the
 * cells squeezed between two outline cells. Areas are 4-connected cells of
 * other keys; one labelling pass, one pass for each area's facts, one for
 * the answer.
 */
export function enclosedGapCells(cells: Uint16Array, cols: number, rows: number, outlineKey: number): Uint8Array {
  const n = cells.length;
  const guarded = new Uint8Array(n);
  const { labels, count } = labelOtherCells(cells, cols, rows, outlineKey);
  // Per area: 1 = touches the chart's border, 2 = holds a 2 × 2 block.
  const facts = new Uint8Array(count);
  for (let r = 0, i = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++, i++) {
      const label = labels[i]!;
      if (label < 0) continue;
      if (c === 0 || r === 0 || c === cols - 1 || r === rows - 1) facts[label]! |= 1;
      if (
        c + 1 < cols &&
        i + cols + 1 < n &&
        labels[i + 1] === label &&
        labels[i + cols] === label &&
        labels[i + cols + 1] === label
      )
        facts[label]! |= 2;
    }
  }
  for (let r = 0, i = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++, i++) {
      const label = labels[i]!;
      if (label < 0 || facts[label]! & 1) continue;
      if (!(facts[label]! & 2)) {
        guarded[i] = 1;
        continue;
      }
      const leftRight = c > 0 && c + 1 < cols && cells[i - 1] === outlineKey && cells[i + 1] === outlineKey;
      const upDown = i >= cols && i + cols < n && cells[i - cols] === outlineKey && cells[i + cols] === outlineKey;
      if (leftRight || upDown) guarded[i] = 1;
    }
  }
  return guarded;
}

/** The d-th 4-neighbour of cell i at (c, r) (left, right, up, down), or -1 outside the chart. */
function neighbour4(i: number, c: number, r: number, d: number, cols: number, rows: number): number {
  if (d === 0) return c > 0 ? i - 1 : -1;
  if (d === 1) return c + 1 < cols ? i + 1 : -1;
  if (d === 2) return r > 0 ? i - cols : -1;
  return r + 1 < rows ? i + cols : -1;
}

/** Labels the 4-connected areas of cells whose key is not `key` (-1 for its own cells), with a flat queue. */
function labelOtherCells(
  cells: Uint16Array,
  cols: number,
  rows: number,
  key: number,
): { labels: Int32Array; count: number } {
  const n = cells.length;
  const labels = new Int32Array(n).fill(-1);
  const queue = new Int32Array(n);
  let count = 0;
  for (let start = 0; start < n; start++) {
    if (labels[start] !== -1 || cells[start] === key) continue;
    const label = count++;
    labels[start] = label;
    queue[0] = start;
    for (let head = 0, tail = 1; head < tail; head++) {
      const i = queue[head]!;
      const c = i % cols;
      const r = (i - c) / cols;
      for (let d = 0; d < 4; d++) {
        const j = neighbour4(i, c, r, d, cols, rows);
        if (j < 0 || labels[j] !== -1 || cells[j] === key) continue;
        labels[j] = label;
        queue[tail++] = j;
      }
    }
  }
  return { labels, count };
}
