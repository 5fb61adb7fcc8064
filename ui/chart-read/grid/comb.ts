import { normaliser, percentile95 } from "../geometry/select";
import { peakIn } from "./profiles";

/** An axis's count with its comb score, the best score of clearly other counts and its outer lines. */
export interface AxisFit {
  readonly n: number;
  readonly score: number;
  readonly rival: number;
  readonly first: number;
  readonly last: number;
}

const clamp01 = (v: number) => Math.min(1, Math.max(0, v));

/**
 * The outer lines of a grid expected at k and k + extent on the combined
 * profile: of the peaks in a window around each that reach half its
 * highest, the one nearest where the line is expected (the outer one of
 * two as near). Printed row or column numbers beside the grid also reach
 * half, a few pixels beyond its edge.
 */
export function outerLines(combined: Float32Array, k: number, extent: number): { first: number; last: number } {
  const w = Math.max(6, 0.015 * extent);
  const len = combined.length;
  const isMax = (i: number) => combined[i] >= combined[i - 1] && combined[i] >= combined[i + 1];
  const search = (at: number, outward: -1 | 1): number => {
    const half = peakIn(combined, at - w, at + w).value / 2;
    const a = Math.max(1, Math.floor(at - w));
    const b = Math.min(len - 2, Math.ceil(at + w));
    let best = outward < 0 ? a : b;
    let bestDistance = Infinity;
    for (let i = a; i <= b; i++) {
      if (!isMax(i) || combined[i] < half) continue;
      const distance = Math.abs(i - at);
      if (distance < bestDistance || (distance === bestDistance && (i - best) * outward > 0)) {
        best = i;
        bestDistance = distance;
      }
    }
    return best;
  };
  return { first: search(k, -1), last: search(k + extent, 1) };
}

/** Peak of an expected line minus the larger peak between it and its neighbours' windows. */
function lineContrast(profile: Float32Array, pos: number, pitch: number, t: number): { peak: number; gap: number } {
  const peak = peakIn(profile, pos - t, pos + t).value;
  const before = peakIn(profile, pos - pitch + t + 1, pos - t - 1).value;
  const after = peakIn(profile, pos + t + 1, pos + pitch - t - 1).value;
  return { peak, gap: Math.max(before, after) };
}

/** The floor of a comb score: half the profile's 95th percentile, at least 1. */
export const combFloor = (profile: Float32Array): number => Math.max(1, percentile95(profile) / 2);

/** How clearly n + 1 evenly spaced lines from f to l stand out of the profile: 0 to 1. */
export function combScore(profile: Float32Array, f: number, l: number, n: number, floor: number): number {
  const p = (l - f) / n;
  const t = Math.max(1, 0.12 * p);
  let sum = 0;
  for (let j = 0; j <= n; j++) {
    const { peak, gap } = lineContrast(profile, f + j * p, p, t);
    sum += clamp01((peak - gap) / Math.max(peak, floor));
  }
  return sum / (n + 1);
}

/** The count from 2 up to 500 cells (and a 3.5-pixel pitch) whose comb scores best; ties keep the smaller. */
export function freeCombFit(profile: Float32Array, f: number, l: number): AxisFit {
  const floor = combFloor(profile);
  const top = Math.max(2, Math.min(500, Math.floor((l - f) / 3.5)));
  const scores: number[] = [];
  let best = 2;
  for (let n = 2; n <= top; n++) {
    const s = combScore(profile, f, l, n, floor);
    scores[n] = s;
    if (n === 2 || s > scores[best] + 1e-9) best = n;
  }
  let rival = 0;
  for (let n = 2; n <= top; n++) if (Math.abs(n - best) > 1) rival = Math.max(rival, scores[n]);
  return { n: best, score: scores[best], rival, first: f, last: l };
}

/** The fit refitted to a given count; the previous score becomes the rival. */
export function refit(profile: Float32Array, fit: AxisFit, n: number): AxisFit {
  return { ...fit, n, score: combScore(profile, fit.first, fit.last, n, combFloor(profile)), rival: fit.score };
}

/** Per expected line the best band's comb score (floor: half the band's normaliser), averaged. */
export function bandedCombScore(bands: readonly Float32Array[], f: number, l: number, n: number): number {
  const p = (l - f) / n;
  const t = Math.max(1, 0.12 * p);
  const floors = bands.map((b) => Math.max(1, normaliser(b) / 2));
  let sum = 0;
  for (let j = 0; j <= n; j++) {
    let best = 0;
    bands.forEach((band, b) => {
      const { peak, gap } = lineContrast(band, f + j * p, p, t);
      best = Math.max(best, clamp01((peak - gap) / Math.max(peak, floors[b])));
    });
    sum += best;
  }
  return sum / (n + 1);
}

/** How clearly the lines of a k-times finer grid that are not on the current lines show; 0 to 1. */
export function finerEvidence(combined: Float32Array, f: number, l: number, n: number, k: number): number {
  const q = (l - f) / (n * k);
  const t = Math.max(1, 0.12 * q);
  let sum = 0;
  let count = 0;
  for (let i = 0; i <= n * k; i++) {
    if (i % k === 0) continue;
    const { peak, gap } = lineContrast(combined, f + i * q, q, t);
    sum += Math.max(0, (peak - gap) / (peak + gap + 0.05));
    count++;
  }
  return count ? sum / count : 0;
}
