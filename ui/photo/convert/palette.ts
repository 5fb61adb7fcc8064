/** The palette of a conversion: the picture's own colours when few enough, else k-means in Oklab. */
import type { Rgb } from "../../base/vocabulary";
import { OklabNearest, oklabToRgb } from "../color/oklab";
import type { Steps } from "../types";

/** The distinct colours of the flagged cells in order of first appearance; null once there are more than maxColors. */
export function exactPalette(colors: Uint8Array, flags: Uint8Array, maxColors: number): Rgb[] | null {
  const seen = new Set<number>();
  const palette: Rgb[] = [];
  for (let i = 0; i < flags.length; i++) {
    if (!flags[i]) continue;
    const r = colors[i * 3];
    const g = colors[i * 3 + 1];
    const b = colors[i * 3 + 2];
    const packed = (r << 16) | (g << 8) | b;
    if (seen.has(packed)) continue;
    if (palette.length >= maxColors) return null;
    seen.add(packed);
    palette.push({ r, g, b });
  }
  return palette;
}

export interface ClusterOptions {
  /** Per-cell weights (default 1). */
  readonly weights?: Float32Array;
  /** Most refinement passes (default 24). */
  readonly maxIterations?: number;
}

const HISTOGRAM_STRIDE = 65_536;
const BUCKETS = 1 << 15;

/**
 * Up to maxColors colours for the flagged cells: the exact palette when it
 * fits, else k-means over a 5-bit-per-channel histogram in Oklab, seeded
 * with the heaviest bucket and then the bucket farthest (by weight ×
 * squared distance) from the seeds so far. Centres keep the seed order;
 * colours that round to the same sRGB value are merged. Yields while
 * building the histogram, after every seed and after every pass.
 */
export function* clusterPalette(
  colors: Uint8Array,
  lab: Float32Array,
  flags: Uint8Array,
  maxColors: number,
  options: ClusterOptions = {},
): Steps<Rgb[]> {
  const k = Math.max(1, Math.floor(maxColors));
  const exact = exactPalette(colors, flags, k);
  if (exact) return exact;
  const { weights } = options;
  const maxIterations = options.maxIterations ?? 24;

  // Histogram of weights and weighted Oklab sums.
  const bucketWeight = new Float64Array(BUCKETS);
  const bucketSum = new Float64Array(BUCKETS * 3);
  const n = flags.length;
  for (let i = 0; i < n; i++) {
    if (flags[i]) {
      const w = weights ? weights[i] : 1;
      if (w > 0) {
        const b = ((colors[i * 3] >> 3) << 10) | ((colors[i * 3 + 1] >> 3) << 5) | (colors[i * 3 + 2] >> 3);
        bucketWeight[b] += w;
        bucketSum[b * 3] += w * lab[i * 3];
        bucketSum[b * 3 + 1] += w * lab[i * 3 + 1];
        bucketSum[b * 3 + 2] += w * lab[i * 3 + 2];
      }
    }
    if ((i + 1) % HISTOGRAM_STRIDE === 0 && i + 1 < n) yield 0.3 * ((i + 1) / n);
  }
  const ids: number[] = [];
  for (let b = 0; b < BUCKETS; b++) if (bucketWeight[b] > 0) ids.push(b);
  const m = ids.length;
  if (m === 0) return [];
  const weight = new Float64Array(m);
  const point = new Float64Array(m * 3);
  ids.forEach((b, j) => {
    weight[j] = bucketWeight[b];
    for (let q = 0; q < 3; q++) point[j * 3 + q] = bucketSum[b * 3 + q] / bucketWeight[b];
  });
  const dist2 = (j: number, centres: Float64Array, c: number): number => {
    const dl = point[j * 3] - centres[c * 3];
    const da = point[j * 3 + 1] - centres[c * 3 + 1];
    const db = point[j * 3 + 2] - centres[c * 3 + 2];
    return dl * dl + da * da + db * db;
  };

  // Seeds.
  let centres = new Float64Array(k * 3);
  let first = 0;
  for (let j = 1; j < m; j++) if (weight[j] > weight[first]) first = j;
  centres.set(point.subarray(first * 3, first * 3 + 3), 0);
  let count = 1;
  const nearest = new Float64Array(m);
  for (let j = 0; j < m; j++) nearest[j] = dist2(j, centres, 0);
  yield 0.3;
  while (count < k) {
    let pick = -1;
    let pickScore = 0;
    for (let j = 0; j < m; j++) {
      const score = weight[j] * nearest[j];
      if (score > pickScore) {
        pickScore = score;
        pick = j;
      }
    }
    if (pick < 0) break;
    centres.set(point.subarray(pick * 3, pick * 3 + 3), count * 3);
    for (let j = 0; j < m; j++) nearest[j] = Math.min(nearest[j], dist2(j, centres, count));
    count++;
    yield 0.3 + 0.2 * (count / k);
  }

  // Refinement.
  const assigned = new Int32Array(m).fill(-1);
  for (let pass = 0; pass < maxIterations; pass++) {
    let moved = false;
    const nearestCentre = new OklabNearest(centres, count);
    for (let j = 0; j < m; j++) {
      const best = nearestCentre.find(point[j * 3], point[j * 3 + 1], point[j * 3 + 2]);
      if (assigned[j] !== best) {
        assigned[j] = best;
        moved = true;
      }
    }
    const sumW = new Float64Array(count);
    const sums = new Float64Array(count * 3);
    for (let j = 0; j < m; j++) {
      const c = assigned[j];
      sumW[c] += weight[j];
      for (let q = 0; q < 3; q++) sums[c * 3 + q] += weight[j] * point[j * 3 + q];
    }
    // Centres without weight are dropped and the rest renumbered (buckets follow their centre).
    const renumber = new Int32Array(count).fill(-1);
    const next = new Float64Array(count * 3);
    let kept = 0;
    for (let c = 0; c < count; c++) {
      if (!(sumW[c] > 0)) continue;
      renumber[c] = kept;
      for (let q = 0; q < 3; q++) next[kept * 3 + q] = sums[c * 3 + q] / sumW[c];
      kept++;
    }
    for (let j = 0; j < m; j++) assigned[j] = renumber[assigned[j]];
    centres = next;
    count = kept;
    yield 0.5 + 0.5 * ((pass + 1) / maxIterations);
    if (!moved) break;
  }

  const palette: Rgb[] = [];
  const seen = new Set<number>();
  for (let c = 0; c < count; c++) {
    const rgb = oklabToRgb(centres[c * 3], centres[c * 3 + 1], centres[c * 3 + 2]);
    const packed = (rgb.r << 16) | (rgb.g << 8) | rgb.b;
    if (seen.has(packed)) continue;
    seen.add(packed);
    palette.push(rgb);
  }
  return palette;
}
