import { coverageCounts, type CellBox, type Polygon } from "./coverage";
import type { Mask, OffsetGeometry } from "./geometry";
import { StampTooBig } from "../cells/limits";
import { countRowRuns, countShapes, shapeDifference, type ShapeCounts } from "./shapes";

/** The thresholds the automatic choice tries, in order. */
export const AUTO_THRESHOLDS = [0.5, 0.45, 0.55, 0.4, 0.6, 0.35, 0.65, 0.3, 0.7, 0.25, 0.75, 0.2] as const;
/** From this size up the automatic threshold is 0.5 without a search. */
export const AUTO_THRESHOLD_MAX_ROWS = 40;

/** The threshold from the `edges` setting: 0.8 − 0.6 × clamp(edges, 0, 1); a value that is not a number gives 0.5. */
export function edgesThreshold(edges: number): number {
  return Number.isFinite(edges) ? 0.8 - 0.6 * Math.min(1, Math.max(0, edges)) : 0.5;
}

/** The cells whose share of covered samples is at least the threshold, as a mask of 1s. */
export function thresholdMask(counts: Uint8Array, box: CellBox, samples: number, threshold: number): Mask {
  const need = Math.max(1, Math.ceil(threshold * samples - 1e-9));
  const cells = new Uint8Array(counts.length);
  for (let k = 0; k < counts.length; k++) if (counts[k]! >= need) cells[k] = 1;
  return { cols: box.cols, rows: box.rows, col: box.col, row: box.row, cells };
}

/** The fineness of the reference picture for a size: 64 / size rounded up, kept within 3 to 12. */
export const referenceScale = (size: number): number => Math.min(12, Math.max(3, Math.ceil(64 / size)));

/** The filled runs (start, end pairs) of each row: the cells whose sample count reaches `need`. */
function rowRuns(counts: Uint8Array, cols: number, rows: number, need: number): Int32Array[] {
  const out: Int32Array[] = [];
  const row: number[] = [];
  for (let r = 0; r < rows; r++) {
    row.length = 0;
    const base = r * cols;
    let start = -1;
    for (let c = 0; c < cols; c++) {
      const on = counts[base + c]! >= need;
      if (on && start < 0) start = c;
      else if (!on && start >= 0) {
        row.push(start, c);
        start = -1;
      }
    }
    if (start >= 0) row.push(start, cols);
    out.push(Int32Array.from(row));
  }
  return out;
}

/**
 * Every cell within r cells (a square window) of a filled one, row by row
 * over runs; with `edges`, the cells beyond the picture count as filled.
 */
function spreadRows(rows: readonly Int32Array[], cols: number, r: number, edges: boolean): Int32Array[] {
  const depth = new Int32Array(cols + 1);
  return rows.map((_, i) => {
    if (edges && (i < r || i >= rows.length - r)) return Int32Array.of(0, cols);
    depth.fill(0);
    const span = (s: number, e: number) => {
      depth[Math.max(0, s)]!++;
      depth[Math.min(cols, e)]!--;
    };
    if (edges) {
      span(0, r);
      span(cols - r, cols);
    }
    for (let j = Math.max(0, i - r); j <= Math.min(rows.length - 1, i + r); j++) {
      const runs = rows[j]!;
      for (let k = 0; k < runs.length; k += 2) span(runs[k]! - r, runs[k + 1]! + r);
    }
    const merged: number[] = [];
    let inside = 0;
    for (let c = 0; c < cols; c++) {
      const was = inside;
      inside += depth[c]!;
      if (was === 0 && inside > 0) merged.push(c);
      else if (was > 0 && inside === 0) merged.push(c);
    }
    if (inside > 0) merged.push(cols);
    return Int32Array.from(merged);
  });
}

/** The empty runs of each row. */
function complementRows(rows: readonly Int32Array[], cols: number): Int32Array[] {
  return rows.map((runs) => {
    const out: number[] = [];
    let at = 0;
    for (let k = 0; k < runs.length; k += 2) {
      if (runs[k]! > at) out.push(at, runs[k]!);
      at = runs[k + 1]!;
    }
    if (at < cols) out.push(at, cols);
    return Int32Array.from(out);
  });
}

/**
 * The shape counts of the outline drawn r times finer (r from the size):
 * 4 × 4 samples per cell on an unstaggered grid of the chart's cell width,
 * threshold 0.5, then closed (dilate, erode) with a square window of radius
 * max(1, round(0.2 r)) after padding by that radius.
 */
export function referenceShapes(polygons: readonly Polygon[], size: number, g: OffsetGeometry): ShapeCounts {
  const r = referenceScale(size);
  const scaled = polygons.map((p) => p.map((v) => v * r));
  let maxX = 0;
  let maxY = 0;
  for (const p of scaled)
    for (let k = 0; k < p.length; k += 2) {
      maxX = Math.max(maxX, p[k]!);
      maxY = Math.max(maxY, p[k + 1]!);
    }
  const radius = Math.max(1, Math.round(0.2 * r));
  const box = {
    col: -radius,
    row: -radius,
    cols: Math.ceil(maxX / g.cellW) + 2 * radius + 1,
    rows: Math.ceil(maxY) + 2 * radius + 1,
  };
  StampTooBig.check(box.cols, box.rows);
  const plain: OffsetGeometry = { cellW: g.cellW, offset: "none", colParity: 0, rowParity: 0 };
  const picture = rowRuns(coverageCounts(scaled, box, plain, 4), box.cols, box.rows, 8);
  // closing: dilate, then erode (beyond the edge counts as empty)
  const dilated = spreadRows(picture, box.cols, radius, false);
  const closed = complementRows(spreadRows(complementRows(dilated, box.cols), box.cols, radius, true), box.cols);
  return countRowRuns(closed, box.cols);
}

/**
 * The automatic threshold: the first of `AUTO_THRESHOLDS` whose picture's
 * shapes differ least from the reference's (|Δcomponents| + |Δholes|),
 * stopping at the first with no difference.
 */
export function autoThreshold(
  counts: Uint8Array,
  box: CellBox,
  samples: number,
  g: OffsetGeometry,
  reference: ShapeCounts,
): { readonly threshold: number; readonly difference: number } {
  let best = { threshold: 0.5, difference: Infinity };
  for (const threshold of AUTO_THRESHOLDS) {
    const difference = shapeDifference(countShapes(thresholdMask(counts, box, samples, threshold), g), reference);
    if (difference < best.difference) best = { threshold, difference };
    if (difference === 0) break;
  }
  return best;
}
