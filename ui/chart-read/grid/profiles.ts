import type { Plane } from "../types";
import { normaliser, selectInPlace } from "../geometry/select";

/** One axis's measurements of the grid frame; positions run along the axis, bands across it. */
export interface AxisProfiles {
  readonly length: number;
  /** Band b covers [bandStart[b], bandEnd[b]) across the axis. */
  readonly bandStart: readonly number[];
  readonly bandEnd: readonly number[];
  /** Per band, the 30% quantile of the line response ("both" light or dark lines, "dark" only). */
  readonly both: readonly Float32Array[];
  readonly dark: readonly Float32Array[];
  readonly bothMean: Float32Array;
  readonly darkMean: Float32Array;
  /** Mean absolute central difference along the axis, over the whole frame and per band. */
  readonly grad: Float32Array;
  readonly gradBanded: readonly Float32Array[];
  readonly combined: Float32Array;
}

export const bandCount = (acrossSide: number): number => Math.max(1, Math.min(16, Math.round(acrossSide / 120)));

function bands(across: number, count: number): { start: number[]; end: number[] } {
  const start: number[] = [];
  const end: number[] = [];
  for (let b = 0; b < count; b++) {
    start.push(Math.round((b * across) / count));
    end.push(Math.round(((b + 1) * across) / count));
  }
  return { start, end };
}

const meanOf = (list: readonly Float32Array[], length: number): Float32Array => {
  const out = new Float32Array(length);
  for (const p of list) for (let i = 0; i < length; i++) out[i] += p[i] / list.length;
  return out;
};

function combine(bothMean: Float32Array, grad: Float32Array): Float32Array {
  const nb = normaliser(bothMean);
  const ng = normaliser(grad);
  return bothMean.map((v, i) => Math.min(1.5, v / nb) + Math.min(1.5, grad[i] / ng));
}

const QUANTILE = 0.3;

/**
 * Responses to thin lines of the pixels of one row `mid`: for each offset d,
 * with a and b the values d before and after a pixel along the measured
 * direction (clamped at the edges), dark = min(a - v, b - v) and light =
 * min(v - a, v - b); "both" takes the larger; each the largest over the
 * offsets and at least 0, measured down the columns: a and b come from the
 * rows d above and below row `y`.
 */
function respondRow(
  mid: Float32Array,
  rows: (y: number) => Float32Array,
  y: number,
  height: number,
  offsets: readonly number[],
  outBoth: Float32Array,
  outDark: Float32Array,
): void {
  outBoth.fill(0);
  outDark.fill(0);
  const n = mid.length;
  for (const d of offsets) {
    const above = rows(Math.max(0, y - d));
    const below = rows(Math.min(height - 1, y + d));
    for (let i = 0; i < n; i++) {
      const v = mid[i];
      const a = above[i];
      const b = below[i];
      const da = a - v;
      const db = b - v;
      const dk = Math.min(da, db);
      outDark[i] = Math.max(outDark[i], dk);
      outBoth[i] = Math.max(outBoth[i], dk, -Math.max(da, db));
    }
  }
}

/** The frame turned about its diagonal: columns become rows. */
function transpose(frame: Plane): Plane {
  const { width: W, height: H, data } = frame;
  const out = new Float32Array(W * H);
  // In 64 x 64 tiles, so that reads and writes both stay in the cache.
  for (let ty = 0; ty < H; ty += 64)
    for (let tx = 0; tx < W; tx += 64) {
      const yEnd = Math.min(H, ty + 64);
      const xEnd = Math.min(W, tx + 64);
      for (let y = ty; y < yEnd; y++) for (let x = tx; x < xEnd; x++) out[x * H + y] = data[y * W + x];
    }
  return { width: H, height: W, data: out };
}

/**
 * Profiles of the vertical lines (axis "x": positions are columns, bands
 * strips of rows) or of the horizontal lines (axis "y": positions are rows,
 * bands strips of columns). The x axis is measured as the y axis of the
 * transposed frame, so that every inner loop runs along memory.
 */
export function axisProfiles(frame: Plane, axis: "x" | "y", offsets: readonly number[]): AxisProfiles {
  const { width: W, height: H, data } = axis === "x" ? transpose(frame) : frame;
  const length = H;
  const count = bandCount(W);
  const { start, end } = bands(W, count);
  const both = Array.from({ length: count }, () => new Float32Array(length));
  const dark = Array.from({ length: count }, () => new Float32Array(length));
  const gradBanded = Array.from({ length: count }, () => new Float32Array(length));
  const grad = new Float32Array(length);
  const rowBoth = new Float32Array(W);
  const rowDark = new Float32Array(W);
  const scratch = new Float32Array(W);
  const row = (y: number) => data.subarray(y * W, (y + 1) * W);
  for (let y = 0; y < H; y++) {
    const mid = row(y);
    respondRow(mid, row, y, H, offsets, rowBoth, rowDark);
    const inside = y > 0 && y < H - 1;
    for (let b = 0; b < count; b++) {
      const size = end[b] - start[b];
      if (size === 0) continue;
      const rank = Math.floor(QUANTILE * (size - 1));
      scratch.set(rowBoth.subarray(start[b], end[b]));
      both[b][y] = selectInPlace(scratch, rank, 0, size);
      scratch.set(rowDark.subarray(start[b], end[b]));
      dark[b][y] = selectInPlace(scratch, rank, 0, size);
      if (!inside) continue;
      let g = 0;
      for (let x = start[b]; x < end[b]; x++) g += Math.abs(data[(y + 1) * W + x] - data[(y - 1) * W + x]);
      gradBanded[b][y] = g / size;
      grad[y] += g / W;
    }
  }
  const bothMean = meanOf(both, length);
  return {
    length,
    bandStart: start,
    bandEnd: end,
    both,
    dark,
    bothMean,
    darkMean: meanOf(dark, length),
    grad,
    gradBanded,
    combined: combine(bothMean, grad),
  };
}

export interface Peak {
  readonly value: number;
  readonly pos: number;
}

/** The largest value at whole positions floor(lo)..ceil(hi) inside the profile (first wins); 0 when empty. */
export function peakIn(profile: ArrayLike<number>, lo: number, hi: number): Peak {
  const a = Math.max(0, Math.floor(lo));
  const b = Math.min(profile.length - 1, Math.ceil(hi));
  let value = 0;
  let pos = -1;
  for (let i = a; i <= b; i++)
    if (pos < 0 || profile[i] > value) {
      value = profile[i];
      pos = i;
    }
  return pos < 0 ? { value: 0, pos: -1 } : { value, pos };
}

/** The peak position moved by the parabola through it and its neighbours (at most half a pixel). */
export function refinePeak(profile: ArrayLike<number>, pos: number): number {
  if (pos <= 0 || pos >= profile.length - 1) return pos;
  const y0 = profile[pos - 1];
  const y1 = profile[pos];
  const y2 = profile[pos + 1];
  const den = y0 - 2 * y1 + y2;
  if (!(den < 0)) return pos;
  return pos + Math.max(-0.5, Math.min(0.5, (0.5 * (y0 - y2)) / den));
}
