import { LabelRangeError } from "../errors";

export { letterLabel } from "../../base/letters";

const OVERFLOW_LETTERS = "ACEFHJKLMNPRTWY";

const isIndex = (n: number): boolean => Number.isInteger(n) && n >= 0;

/**
 * The mark of the n-th item beyond the symbols: A1..A9, C1..C9, ... Y9, then
 * A10..Y99, then A100..Y999, and so on. Letters that read like digits or
 * each other are left out.
 */
export function overflowLabel(n: number): string {
  if (!isIndex(n)) throw new LabelRangeError("overflowLabel: n must be a non-negative integer, got " + n);
  let rest = n;
  for (let w = 1; ; w++) {
    const lo = w === 1 ? 1 : 10 ** (w - 1);
    const perLetter = 10 ** w - lo;
    const total = OVERFLOW_LETTERS.length * perLetter;
    if (rest < total) return OVERFLOW_LETTERS[Math.floor(rest / perLetter)] + String(lo + (rest % perLetter));
    rest -= total;
  }
}
