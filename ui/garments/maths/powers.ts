// The natural logarithm, the exponential and fractional powers by fixed
// series: only + − × ÷, so the same bits on every machine, where the
// platform's Math.log, exp and pow may differ in the last bit.

/** ln 2 as the nearest double. */
const LN2 = 0.6931471805599453;
const SQRT2 = 1.4142135623730951;
/** Terms of the series: past these they no longer change a double. */
const LOG_TERMS = 14;
const EXP_TERMS = 20;

/**
 * ln x for x above 0: x = m × 2^k with m in [1/√2, √2) (exact halvings and doublings), then
 * ln m = 2 atanh s, s = (m − 1) / (m + 1), by its odd series to s^27. Not above 0 is NaN.
 */
export function seriesLog(x: number): number {
  if (!(x > 0) || !Number.isFinite(x)) return x === Infinity ? Infinity : NaN;
  let m = x;
  let k = 0;
  while (m >= SQRT2) {
    m /= 2;
    k += 1;
  }
  while (m < SQRT2 / 2) {
    m *= 2;
    k -= 1;
  }
  const s = (m - 1) / (m + 1);
  const s2 = s * s;
  let sum = 0;
  for (let j = LOG_TERMS - 1; j >= 0; j--) sum = 1 / (2 * j + 1) + s2 * sum;
  return k * LN2 + 2 * s * sum;
}

/**
 * e^y: y = k ln 2 + r with |r| at most about ln 2 / 2, e^r by its Taylor series to r^20, then k exact
 * doublings or halvings.
 */
export function seriesExp(y: number): number {
  if (Number.isNaN(y)) return NaN;
  if (y > 710) return Infinity;
  if (y < -746) return 0;
  const k = Math.round(y / LN2);
  const r = y - k * LN2;
  let sum = 1;
  for (let n = EXP_TERMS; n >= 1; n--) sum = 1 + (r / n) * sum;
  let scale = 1;
  for (let i = 0; i < Math.abs(k); i++) scale *= 2;
  return k >= 0 ? sum * scale : sum / scale;
}

/** x^p for x at or above 0: e^(p ln x); 0^p is 0 for p above 0 and 1 for p = 0. */
export function seriesPower(x: number, p: number): number {
  if (x === 0) return p === 0 ? 1 : p > 0 ? 0 : Infinity;
  return seriesExp(p * seriesLog(x));
}
