// Sine and cosine by fixed series, and the smoothstep curve with its
// inverse: the same bits on every machine, whatever the platform's Math.

const HALF_PI = Math.PI / 2;

/** sin x for x from 0 to a quarter turn: x × S, S nested from the x^25 term down. */
export function seriesSin(x: number): number {
  const x2 = x * x;
  let s = 1;
  for (let k = 25; k >= 3; k -= 2) s = 1 - (x2 / (k * (k - 1))) * s;
  return x * s;
}

/** cos x for x from 0 to a quarter turn, nested from the x^26 term down. */
export function seriesCos(x: number): number {
  const x2 = x * x;
  let c = 1;
  for (let k = 26; k >= 2; k -= 2) c = 1 - (x2 / (k * (k - 1))) * c;
  return c;
}

/** Any angle brought into [0, 2π), then its quarter found: the series run on [0, π/2] only. */
function quarterOf(angle: number): { quarter: number; within: number } {
  const turn = 2 * Math.PI;
  const a = angle - turn * Math.floor(angle / turn);
  if (a <= HALF_PI) return { quarter: 0, within: a };
  if (a <= Math.PI) return { quarter: 1, within: Math.PI - a };
  if (a <= 3 * HALF_PI) return { quarter: 2, within: a - Math.PI };
  return { quarter: 3, within: turn - a };
}

/** sin of any angle, by symmetry onto the series' quarter turn. */
export function sinOfAngle(angle: number): number {
  const { quarter, within } = quarterOf(angle);
  const s = seriesSin(within);
  return quarter < 2 ? s : -s;
}

/** cos of any angle, by symmetry onto the series' quarter turn. */
export function cosOfAngle(angle: number): number {
  const { quarter, within } = quarterOf(angle);
  const c = seriesCos(within);
  return quarter === 0 || quarter === 3 ? c : -c;
}

const SPLIT = 134217729; // 2^27 + 1

/** a × b as a rounded product and its exact rounding error (Dekker). */
function exactProduct(a: number, b: number): [product: number, error: number] {
  const product = a * b;
  const ca = SPLIT * a;
  const aHigh = ca - (ca - a);
  const aLow = a - aHigh;
  const cb = SPLIT * b;
  const bHigh = cb - (cb - b);
  const bLow = b - bHigh;
  const error = aHigh * bHigh - product + aHigh * bLow + aLow * bHigh + aLow * bLow;
  return [product, error];
}

/** x³ as a product of split factors plus its rounding error, accurate where 3u² − 2u³ nearly cancels. */
export function splitCube(x: number): number {
  const [square, squareError] = exactProduct(x, x);
  const [cube, cubeError] = exactProduct(square, x);
  return cube + (cubeError + squareError * x);
}

/** 3u² − 2u³, with the corrected cube. */
export function smoothstep(u: number): number {
  return 3 * u * u - 2 * splitCube(u);
}

/** The u in [0, 1] with 3u² − 2u³ = y: 60 halvings of [0, 1], then the last interval's midpoint. */
export function smoothstepInverse(y: number): number {
  let lo = 0;
  let hi = 1;
  for (let i = 0; i < 60; i++) {
    const mid = (lo + hi) / 2;
    if (smoothstep(mid) < y) lo = mid;
    else hi = mid;
  }
  return (lo + hi) / 2;
}
