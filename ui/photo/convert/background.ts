import type { Rgb } from "../../base/vocabulary";
/** Background removal by colour and the dominant colour of a grid's border. */

const bucket4 = (colors: Uint8Array, i: number): number =>
  ((colors[i * 3] >> 4) << 8) | ((colors[i * 3 + 1] >> 4) << 4) | (colors[i * 3 + 2] >> 4);

/**
 * Cells of the background: the dominant colour (4-bit buckets) of the opaque
 * cells on the grid's edge or next to a non-opaque cell, flooded in from the
 * edges and through non-opaque cells over every opaque cell within the
 * tolerance (Oklab distance × 100). Answers one flag per cell.
 */
export function colorBackgroundCells(
  colors: Uint8Array,
  lab: Float32Array,
  opaque: Uint8Array,
  cols: number,
  rows: number,
  tolerance: number,
): Uint8Array {
  const n = cols * rows;
  const flagged = new Uint8Array(n);
  const counts = new Int32Array(4096);
  const sums = new Float64Array(4096 * 3);
  for (let i = 0; i < n; i++) {
    if (!opaque[i]) continue;
    const row = Math.floor(i / cols);
    const col = i - row * cols;
    const onEdge = row === 0 || col === 0 || row === rows - 1 || col === cols - 1;
    const byHole = !onEdge && (!opaque[i - 1] || !opaque[i + 1] || !opaque[i - cols] || !opaque[i + cols]);
    if (!onEdge && !byHole) continue;
    const b = bucket4(colors, i);
    counts[b]++;
    for (let q = 0; q < 3; q++) sums[b * 3 + q] += lab[i * 3 + q];
  }
  let top = -1;
  for (let b = 0; b < 4096; b++) if (counts[b] > 0 && (top < 0 || counts[b] > counts[top])) top = b;
  if (top < 0) return flagged;
  const bg = [0, 1, 2].map((q) => sums[top * 3 + q] / counts[top]);
  const t = Math.max(0, tolerance) / 100;
  const t2 = t * t;

  const seen = new Uint8Array(n);
  const queue = new Int32Array(n);
  let head = 0;
  let tail = 0;
  const offer = (i: number): void => {
    if (seen[i]) return;
    seen[i] = 1;
    if (opaque[i]) {
      const d = (lab[i * 3] - bg[0]) ** 2 + (lab[i * 3 + 1] - bg[1]) ** 2 + (lab[i * 3 + 2] - bg[2]) ** 2;
      if (d > t2) return;
      flagged[i] = 1;
    }
    queue[tail++] = i;
  };
  for (let i = 0; i < n; i++) {
    const row = Math.floor(i / cols);
    const col = i - row * cols;
    if (row === 0 || col === 0 || row === rows - 1 || col === cols - 1 || !opaque[i]) offer(i);
  }
  while (head < tail) {
    const i = queue[head++];
    const col = i % cols;
    if (col > 0) offer(i - 1);
    if (col < cols - 1) offer(i + 1);
    if (i >= cols) offer(i - cols);
    if (i + cols < n) offer(i + cols);
  }
  return flagged;
}

/**
 * The dominant colour of the flagged cells on the grid's border (4-bit
 * buckets; ties go to the bucket met first going along the top and bottom
 * rows, then down the left and right columns), as the rounded mean of its
 * cells; null when no border cell is flagged.
 */
export function borderColor(colors: Uint8Array, flags: Uint8Array, cols: number, rows: number): Rgb | null {
  const order: number[] = [];
  for (let c = 0; c < cols; c++) order.push(c, (rows - 1) * cols + c);
  for (let r = 0; r < rows; r++) order.push(r * cols, r * cols + cols - 1);
  const counted = new Set<number>();
  const buckets = new Map<number, { count: number; sum: [number, number, number] }>();
  for (const i of order) {
    if (counted.has(i) || !flags[i]) continue;
    counted.add(i);
    const b = bucket4(colors, i);
    let entry = buckets.get(b);
    if (!entry) buckets.set(b, (entry = { count: 0, sum: [0, 0, 0] }));
    entry.count++;
    for (let q = 0; q < 3; q++) entry.sum[q] += colors[i * 3 + q];
  }
  let best: { count: number; sum: [number, number, number] } | undefined;
  for (const entry of buckets.values()) if (!best || entry.count > best.count) best = entry;
  if (!best) return null;
  const [r, g, b] = best.sum.map((v) => Math.round(v / best!.count));
  return { r, g, b };
}
