// The profile tools every gauge step stands on: brightness sampled along a
// line, detrended, autocorrelated, and its period, phase and skewness read.
import type { GreyPicture } from "./grey";

/** The picture's value at (x, y), pixel centres at whole coordinates, edges held. */
function bilinear(grey: GreyPicture, x: number, y: number): number {
  const { width, height, data } = grey;
  const cx = x < 0 ? 0 : x > width - 1 ? width - 1 : x;
  const cy = y < 0 ? 0 : y > height - 1 ? height - 1 : y;
  const x0 = Math.floor(cx);
  const y0 = Math.floor(cy);
  const x1 = Math.min(width - 1, x0 + 1);
  const y1 = Math.min(height - 1, y0 + 1);
  const fx = cx - x0;
  const fy = cy - y0;
  const top = data[y0 * width + x0] * (1 - fx) + data[y0 * width + x1] * fx;
  const bottom = data[y1 * width + x0] * (1 - fx) + data[y1 * width + x1] * fx;
  return top * (1 - fy) + bottom * fy;
}

/** A line through the picture: its start, its unit direction and its length in pixels. */
export interface ProfileLine {
  readonly x: number;
  readonly y: number;
  readonly dx: number;
  readonly dy: number;
  readonly length: number;
}

/**
 * Samples every pixel of length along the line (at least 2 samples), each
 * the mean of bilinear samples across the line at offsets −band to +band.
 */
export function lineProfile(grey: GreyPicture, line: ProfileLine, band: number): Float64Array {
  const along = new Float64Array(Math.max(2, Math.round(line.length)));
  for (let i = 0; i < along.length; i++) along[i] = i;
  return profileAt(grey, line, along, band);
}

/** Like `lineProfile`, but sampled at the given distances along the line rather than at every pixel. */
export function profileAt(grey: GreyPicture, line: ProfileLine, along: ArrayLike<number>, band: number): Float64Array {
  const out = new Float64Array(along.length);
  const reach = Math.max(0, Math.floor(band));
  const nx = -line.dy;
  const ny = line.dx;
  for (let i = 0; i < along.length; i++) {
    const px = line.x + along[i] * line.dx;
    const py = line.y + along[i] * line.dy;
    let sum = 0;
    for (let o = -reach; o <= reach; o++) sum += bilinear(grey, px + o * nx, py + o * ny);
    out[i] = sum / (2 * reach + 1);
  }
  return out;
}

/** Each value minus the moving mean over max(1, floor(n / 2)) values on each side (fewer at the ends). */
export function detrend(
  profile: ArrayLike<number>,
  n: number,
  out: Float64Array = new Float64Array(profile.length),
): Float64Array {
  const len = profile.length;
  const half = Math.max(1, Math.floor(n / 2));
  let sum = 0;
  let lo = 0;
  let hi = -1;
  for (let i = 0; i < len; i++) {
    const want = Math.min(len - 1, i + half);
    while (hi < want) sum += profile[++hi];
    while (lo < i - half) sum -= profile[lo++];
    out[i] = profile[i] - sum / (hi - lo + 1);
  }
  return out;
}

/**
 * The autocorrelation for lags 0 to min(maxLag, length − 2): the mean product
 * of deviations from the mean at each lag over the variance; all zero for a
 * flat profile. Written into `scratch` when it is long enough (the answer is
 * then a view of it).
 */
export function autocorrelation(profile: ArrayLike<number>, maxLag: number, scratch?: Float64Array): Float64Array {
  const len = profile.length;
  const lags = Math.max(0, Math.min(Math.floor(maxLag), len - 2)) + 1;
  const out = scratch && scratch.length >= lags ? scratch.subarray(0, lags) : new Float64Array(lags);
  const { mean, variance } = meanVariance(profile);
  if (!(variance > 1e-12)) return out.fill(0);
  for (let k = 0; k < lags; k++) out[k] = lagProduct(profile, mean, k) / variance;
  return out;
}

/** The mean product of deviations from `mean` at lag `k`. */
function lagProduct(profile: ArrayLike<number>, mean: number, k: number): number {
  const len = profile.length;
  let sum = 0;
  for (let i = 0; i + k < len; i++) sum += (profile[i] - mean) * (profile[i + k] - mean);
  return sum / (len - k);
}

/**
 * The autocorrelation only within `reach` of each of the lags `centres`
 * (the same values `autocorrelation` gives there), every other lag up to the
 * last one −Infinity: for reading a few long lags of a long profile.
 */
export function autocorrelationNear(profile: ArrayLike<number>, centres: readonly number[], reach = 2): Float64Array {
  const len = profile.length;
  const out = new Float64Array(Math.max(0, ...centres) + reach + 1).fill(-Infinity);
  const { mean, variance } = meanVariance(profile);
  for (const centre of centres)
    for (let k = Math.max(0, centre - reach); k <= Math.min(centre + reach, len - 2); k++)
      if (out[k] === -Infinity) out[k] = variance > 1e-12 ? lagProduct(profile, mean, k) / variance : 0;
  return out;
}

/** The autocorrelation at one lag (0 for a flat profile or a lag past the end), for lags beyond a computed run. */
export function autocorrelationAt(profile: ArrayLike<number>, k: number): number {
  const len = profile.length;
  if (k < 0 || k > len - 2) return 0;
  const { mean, variance } = meanVariance(profile);
  return variance > 1e-12 ? lagProduct(profile, mean, k) / variance : 0;
}

/** The offset of a parabola's top through (−1, a), (0, b), (1, c), limited to ±0.5. */
function parabolaOffset(a: number, b: number, c: number): number {
  const bend = a - 2 * b + c;
  if (!(bend < 0)) return 0;
  return Math.max(-0.5, Math.min(0.5, (0.5 * (a - c)) / bend));
}

/** A period peak: its lag (refined between samples) and its strength 0–1. */
export interface Peak {
  readonly lag: number;
  readonly strength: number;
}

/** Whether lag i of the run is a local maximum: higher than the left neighbour, not lower than the right. */
export const isLocalMax = (ac: ArrayLike<number>, i: number): boolean =>
  i >= 1 && i <= ac.length - 2 && ac[i] > ac[i - 1] && ac[i] >= ac[i + 1];

/**
 * The period peak between lags `lo` and `hi`: the first local maximum that
 * reaches `share` of the highest, refined by a parabola; null when there is
 * none or the highest is at most 0.05.
 */
export function findPeak(ac: ArrayLike<number>, lo: number, hi: number, share: number): Peak | null {
  const first = Math.max(1, Math.ceil(lo));
  const last = Math.min(ac.length - 2, Math.floor(hi));
  let highest = -Infinity;
  for (let i = first; i <= last; i++) if (isLocalMax(ac, i) && ac[i] > highest) highest = ac[i];
  if (!(highest > 0.05)) return null;
  for (let i = first; i <= last; i++)
    if (isLocalMax(ac, i) && ac[i] >= share * highest)
      return { lag: refineAt(ac, i), strength: Math.max(0, Math.min(1, ac[i])) };
  return null;
}

/** Lag i moved to the top of the parabola through it and its neighbours. */
export const refineAt = (ac: ArrayLike<number>, i: number): number =>
  i >= 1 && i <= ac.length - 2 ? i + parabolaOffset(ac[i - 1], ac[i], ac[i + 1]) : i;

/** The highest value within ±2 of lag `at` and its lag (−Infinity when the run does not reach). */
export function highestNear(ac: ArrayLike<number>, at: number): { readonly lag: number; readonly value: number } {
  let lag = -1;
  let value = -Infinity;
  for (let i = Math.max(0, at - 2); i <= Math.min(ac.length - 1, at + 2); i++)
    if (ac[i] > value) {
      value = ac[i];
      lag = i;
    }
  return { lag, value };
}

/**
 * The period sharpened by its harmonics k = 2 … `harmonics`: each one's
 * highest value near round(k × period), refined by a parabola, gives
 * period = position / k; it stops where k × period + 2 reaches 60 % of the
 * profile or a harmonic is weaker than 0.2.
 */
export function refineHarmonics(ac: ArrayLike<number>, period: number, harmonics: number, length: number): number {
  let p = period;
  for (let k = 2; k <= harmonics; k++) {
    if (k * p + 2 >= 0.6 * length) break;
    const near = highestNear(ac, Math.round(k * p));
    if (near.lag < 0 || near.value < 0.2) break;
    p = refineAt(ac, near.lag) / k;
  }
  return p;
}

/** The profile at a fractional index, linearly interpolated. */
function at(profile: ArrayLike<number>, t: number): number {
  const i = Math.floor(t);
  if (i >= profile.length - 1) return profile[profile.length - 1];
  const f = t - i;
  return profile[i] * (1 - f) + profile[i + 1] * f;
}

/**
 * The offset in [0, period) whose marks every period along the profile are
 * darkest on average (or lightest with `light`), tried at
 * max(8, round(4 × period)) offsets.
 */
export function phaseOf(profile: ArrayLike<number>, period: number, light = false): number {
  const tries = Math.max(8, Math.round(4 * period));
  const end = profile.length - 1;
  let best = 0;
  let bestMean = light ? -Infinity : Infinity;
  for (let i = 0; i < tries; i++) {
    const offset = (i * period) / tries;
    let sum = 0;
    let n = 0;
    for (let t = offset; t <= end; t += period) {
      sum += at(profile, t);
      n++;
    }
    if (n === 0) continue;
    const mean = sum / n;
    if (light ? mean > bestMean : mean < bestMean) {
      bestMean = mean;
      best = offset;
    }
  }
  return best;
}

/** The third central moment over the variance to the power 1.5; 0 for a flat profile. */
export function skewness(profile: ArrayLike<number>): number {
  const len = profile.length;
  const { mean } = meanVariance(profile);
  let m2 = 0;
  let m3 = 0;
  for (let i = 0; i < len; i++) {
    const d = profile[i] - mean;
    m2 += d * d;
    m3 += d * d * d;
  }
  m2 /= len;
  m3 /= len;
  return m2 > 1e-12 ? m3 / m2 ** 1.5 : 0;
}

/** The mean and variance of a profile. */
export function meanVariance(profile: ArrayLike<number>): { readonly mean: number; readonly variance: number } {
  const len = profile.length;
  let mean = 0;
  for (let i = 0; i < len; i++) mean += profile[i];
  mean /= len;
  let variance = 0;
  for (let i = 0; i < len; i++) variance += (profile[i] - mean) ** 2;
  return { mean, variance: variance / len };
}
