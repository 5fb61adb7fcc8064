// Whole numbers written as decimal digits straight into bytes: chart texts
// and time-lapse journals hold millions of run lengths and keys, too many to
// make a string of each first.

/** Decimal digits of a whole number. */
export function digitCount(n: number): number {
  if (n < 100000) return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : n < 10000 ? 4 : 5;
  let count = 6;
  for (let rest = Math.floor(n / 1000000); rest > 0; rest = Math.floor(rest / 10)) count++;
  return count;
}

/** Writes a whole number's decimal digits at `at`; answers where the next byte goes. */
export function writeDigits(out: Uint8Array, at: number, n: number): number {
  const end = at + digitCount(n);
  let rest = n;
  for (let i = end - 1; i >= at; i--) {
    out[i] = 48 + (rest % 10);
    rest = Math.floor(rest / 10);
  }
  return end;
}
