/** The chosen repeat of a profile and its coefficient. */
export interface Repeat {
  readonly lag: number;
  readonly strength: number;
}

/** A profile with its mean removed, and its sum of squares; null when flat. */
export interface Centred {
  readonly values: Float64Array;
  readonly sumSq: number;
}

export function centre(profile: ArrayLike<number>): Centred | null {
  const n = profile.length;
  let mean = 0;
  for (let i = 0; i < n; i++) mean += profile[i] / n;
  const values = new Float64Array(n);
  let sumSq = 0;
  for (let i = 0; i < n; i++) {
    values[i] = profile[i] - mean;
    sumSq += values[i] * values[i];
  }
  return sumSq > 0 ? { values, sumSq } : null;
}

export function coefficient(c: Centred, lag: number): number {
  let s = 0;
  for (let i = 0; i + lag < c.values.length; i++) s += c.values[i] * c.values[i + lag];
  return s / c.sumSq;
}

/**
 * The repeat length of a profile between `minLag` and `maxLag` (at most a
 * third of its length): the smallest autocorrelation peak above 0.05 that
 * reaches half the highest, refined by a parabola.
 */
export function autocorrelation(profile: ArrayLike<number>, minLag: number, maxLag: number): Repeat | null {
  const c = centre(profile);
  if (!c) return null;
  const s = Math.min(maxLag, Math.floor(profile.length / 3));
  const coef = [1];
  for (let lag = 1; lag <= s + 1; lag++) coef.push(coefficient(c, lag));
  const peaks: number[] = [];
  for (let lag = Math.max(2, minLag); lag <= s; lag++)
    if (coef[lag] > coef[lag - 1] && coef[lag] >= coef[lag + 1] && coef[lag] > 0.05) peaks.push(lag);
  if (peaks.length === 0) return null;
  const highest = Math.max(...peaks.map((lag) => coef[lag]));
  const lag = peaks.find((l) => coef[l] >= highest / 2)!;
  const den = coef[lag - 1] - 2 * coef[lag] + coef[lag + 1];
  const shift = den < 0 ? Math.max(-0.5, Math.min(0.5, (0.5 * (coef[lag - 1] - coef[lag + 1])) / den)) : 0;
  return { lag: lag + shift, strength: coef[lag] };
}

/** The largest coefficient for lags within 3% of the pitch; 0 below 1 or from half the length. */
export function autocorrelationAt(c: Centred | null, pitch: number): number {
  if (!c || pitch < 1 || pitch >= c.values.length / 2) return 0;
  let best = -Infinity;
  for (let lag = Math.max(1, Math.floor(0.97 * pitch)); lag <= Math.ceil(1.03 * pitch); lag++)
    best = Math.max(best, coefficient(c, lag));
  return best;
}
