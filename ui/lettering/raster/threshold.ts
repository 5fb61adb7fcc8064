import { coverageCounts, type CellBox, type Polygon } from "./coverage";
import type { Mask, OffsetGeometry } from "./geometry";
import { StampTooBig } from "../cells/limits";
import { countShapes, shapeDifference, type ShapeCounts } from "./shapes";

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

/** A square max (dilate) or min (erode) filter of radius r along rows and then along columns; outside counts as empty. */
function squareFilter(cells: Uint8Array, cols: number, rows: number, r: number, dilate: boolean): Uint8Array {
  const pass = (from: Uint8Array, along: number, across: number, stride: number, step: number) => {
    const out = new Uint8Array(from.length);
    for (let a = 0; a < across; a++)
      for (let i = 0; i < along; i++) {
        let value = dilate ? 0 : 1;
        for (let d = -r; d <= r; d++) {
          const j = i + d;
          const v = j >= 0 && j < along ? from[a * stride + j * step]! : 0;
          value = dilate ? value | v : value & v;
        }
        out[a * stride + i * step] = value;
      }
    return out;
  };
  return pass(pass(cells, cols, rows, cols, 1), rows, cols, 1, cols);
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
  const picture = thresholdMask(coverageCounts(scaled, box, plain, 4), box, 16, 0.5);
  const closed = squareFilter(squareFilter(picture.cells, box.cols, box.rows, radius, true), box.cols, box.rows, radius, false);
  return countShapes({ ...picture, cells: closed }, plain);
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
