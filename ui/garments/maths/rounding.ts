// Rounding and number helpers. Every stitch and row count goes through
// roundHalfEven, so that a value sitting exactly on a half never depends on
// which way a platform breaks ties.

/** The nearest integer; an exact half goes to the even neighbour (2.5 → 2, 3.5 → 4, −2.5 → −2). */
export function roundHalfEven(x: number): number {
  if (!Number.isFinite(x)) return x;
  const floor = Math.floor(x);
  const rest = x - floor;
  if (rest < 0.5) return floor;
  if (rest > 0.5) return floor + 1;
  return floor % 2 === 0 ? floor : floor + 1;
}

/** 10^d for a whole d, by multiplication (exact up to 10^22). */
function powerOfTen(d: number): number {
  let power = 1;
  for (let i = 0; i < Math.abs(d); i++) power *= 10;
  return d < 0 ? 1 / power : power;
}

/** `roundHalfEven` of x × 10^d, divided by 10^d: the rounding of the product as the floating-point value has it. */
export function roundHalfEvenTo(x: number, d: number): number {
  const scale = powerOfTen(d);
  return roundHalfEven(x * scale) / scale;
}

/**
 * The nearest integer, an exact half going up: floor(x + 0.5). Families that round this way on values
 * computed a step or two before give a tolerance (1e-9) so that a half a rounding error short still goes up.
 */
export function roundHalfUp(x: number, tolerance = 0): number {
  return Math.floor(x + 0.5 + tolerance);
}

/** A length to the nearest quarter inch, by the family's rounding of the quarters. */
export function roundToQuarter(x: number, round: (quarters: number) => number = roundHalfEven): number {
  return round(x / 0.25) * 0.25;
}

/** Three decimals, halves up: outline coordinates, notch positions, ratios and printed lengths. */
export function round3(x: number): number {
  return Math.round(x * 1000) / 1000;
}

/** A number as shown: two decimals, halves up, in its shortest form ("1.5", "2", "0.33"). */
export function displayNumber(x: number): string {
  return String(Math.round(x * 100) / 100);
}

/** A length as shown: the nearest half inch, halves up. */
export function roundToHalfInch(x: number): number {
  return Math.round(x * 2) / 2;
}

/** The exact value of a finite, non-zero double: sign × mantissa × 2^exponent, the mantissa a whole number. */
function exactBinary(x: number): { negative: boolean; mantissa: bigint; exponent: number } {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, x);
  const bits = view.getBigUint64(0);
  const negative = bits >> 63n === 1n;
  const biased = Number((bits >> 52n) & 0x7ffn);
  const fraction = bits & 0xfffffffffffffn;
  return biased === 0
    ? { negative, mantissa: fraction, exponent: -1074 }
    : { negative, mantissa: fraction | (1n << 52n), exponent: biased - 1075 };
}

/**
 * x rounded to d decimals (a whole d from 0) as its exact binary value says, ties to even:
 * 0.125 → 0.12 and 0.375 → 0.38 at d = 2, while 1.005 (a little below its decimal form) → 1.
 * 0 and non-finite values come back unchanged; the sign is kept.
 */
export function roundDecimalExact(x: number, d: number): number {
  if (!Number.isInteger(d) || d < 0)
    throw new RangeError(`roundDecimalExact needs a whole number of decimals, not ${d}`);
  if (x === 0 || !Number.isFinite(x)) return x;
  const { negative, mantissa, exponent } = exactBinary(x);
  let scaled = mantissa;
  for (let i = 0; i < d; i++) scaled *= 10n;
  let digits: bigint;
  if (exponent >= 0) {
    digits = scaled << BigInt(exponent);
  } else {
    const divisor = 1n << BigInt(-exponent);
    const quotient = scaled / divisor;
    const twice = 2n * (scaled - quotient * divisor);
    const up = twice > divisor || (twice === divisor && quotient % 2n === 1n);
    digits = up ? quotient + 1n : quotient;
  }
  // The decimal digits read back as the nearest double.
  return Number(`${negative ? "-" : ""}${digits}e-${d}`);
}

/**
 * n whole parts of a total: part i (1 … n) is roundHalfEven (total × i / n) less the parts before it, so
 * the parts add up to roundHalfEven (total) and differ by at most one ((7, 3) gives [2, 3, 2]).
 */
export function distributeEvenly(total: number, n: number): number[] {
  const parts: number[] = [];
  let before = 0;
  for (let i = 1; i <= n; i++) {
    const upTo = roundHalfEven((total * i) / n);
    parts.push(upTo - before);
    before = upTo;
  }
  return parts;
}
