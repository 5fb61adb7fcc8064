/**
 * The grid questions close lines asks about an outline colour: which
 * colour the outline is, which cells lie on a colour's edge, which small
 * enclosed areas (letter holes, dots) must stay as they are.
 */
import type { Rgb } from "../document";
import { labelAreas, NEIGHBOURS4, NEIGHBOURS8 } from "./areas";
import type { CloseLinesPaletteEntry } from "./types";

export const luma = (rgb: Rgb): number => 0.2126 * rgb.r + 0.7152 * rgb.g + 0.0722 * rgb.b;

/** Some 8-neighbour lies outside the chart or holds another key. */
export function isEdgeCell(cells: Uint16Array, cols: number, rows: number, index: number): boolean {
  const col = index % cols;
  const row = (index - col) / cols;
  const key = cells[index];
  for (const [dc, dr] of NEIGHBOURS8) {
    const c = col + dc;
    const r = row + dr;
    if (c < 0 || r < 0 || c >= cols || r >= rows || cells[r * cols + c] !== key) return true;
  }
  return false;
}

export interface FoundOutline {
  readonly key: number;
  readonly confidence: number;
}

/**
 * The outline colour: of the colours used by at least max(6, 0.5 % of the
 * stitched cells) cells, those with at least 60 % of their cells on an edge,
 * the darkest. Key 0 when none qualifies.
 */
export function findOutlineColour(cells: Uint16Array, cols: number, rows: number, palette: readonly CloseLinesPaletteEntry[]): FoundOutline {
  const counts = new Map<number, number>();
  const edges = new Map<number, number>();
  let stitched = 0;
  for (let i = 0; i < cells.length; i++) {
    const key = cells[i]!;
    if (key === 0) continue;
    stitched++;
    counts.set(key, (counts.get(key) ?? 0) + 1);
    if (isEdgeCell(cells, cols, rows, i)) edges.set(key, (edges.get(key) ?? 0) + 1);
  }
  const least = Math.max(6, 0.005 * stitched);
  let best: { key: number; confidence: number; luma: number } | undefined;
  for (const entry of palette) {
    const count = counts.get(entry.key) ?? 0;
    if (count < least) continue;
    const confidence = (edges.get(entry.key) ?? 0) / count;
    if (confidence < 0.6) continue;
    const l = luma(entry.rgb);
    if (!best || l < best.luma) best = { key: entry.key, confidence, luma: l };
  }
  return best ? { key: best.key, confidence: best.confidence } : { key: 0, confidence: 0 };
}

/**
 * Cells close lines never changes: enclosed areas without a 2 × 2 block of
 * their own (a letter's hole, a dot) whole, and in bigger enclosed areas the
 * cells squeezed between two outline cells.
 */
export function enclosedGapCells(cells: Uint16Array, cols: number, rows: number, outlineKey: number): Uint8Array {
  const guarded = new Uint8Array(cells.length);
  const isLine = (i: number) => cells[i] === outlineKey;
  const { labels, areas } = labelAreas(cols, rows, (i) => !isLine(i), NEIGHBOURS4);
  areas.forEach((area, label) => {
    const onBorder = area.some((i) => {
      const c = i % cols;
      const r = (i - c) / cols;
      return c === 0 || r === 0 || c === cols - 1 || r === rows - 1;
    });
    if (onBorder) return;
    const has2x2 = area.some((i) => {
      const c = i % cols;
      return c + 1 < cols && i + cols + 1 < cells.length && labels[i + 1] === label && labels[i + cols] === label && labels[i + cols + 1] === label;
    });
    for (const i of area) {
      if (!has2x2) {
        guarded[i] = 1;
        continue;
      }
      const c = i % cols;
      const leftRight = c > 0 && c + 1 < cols && isLine(i - 1) && isLine(i + 1);
      const upDown = i >= cols && i + cols < cells.length && isLine(i - cols) && isLine(i + cols);
      if (leftRight || upDown) guarded[i] = 1;
    }
  });
  return guarded;
}
