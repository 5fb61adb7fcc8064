// A large made-up table for tests and benchmarks: `lines` lines of `shades`
// shades each, weights 0 to 7 in turn, every shade a distinct colour. Shade
// codes run from 100 upwards in each line; unless `plain`, every tenth shade
// is discontinued and every twenty-fifth has no colour.
import type { RawYarnLine } from "../types";

const hex = (n: number) => n.toString(16).toUpperCase().padStart(2, "0");

export function madeYarnTable(lines: number, shades: number, plain = false): RawYarnLine[] {
  return Array.from({ length: lines }, (_, l) => ({
    id: `made-${String(l).padStart(2, "0")}`,
    brand: "Made",
    line: `Line ${String(l).padStart(2, "0")}`,
    weight: l % 8,
    yards: 200,
    grams: 100,
    shades: Array.from({ length: shades }, (_, s) => {
      const n = l * shades + s;
      const colour =
        !plain && s % 25 === 24 ? "" : `#${hex((n * 37) % 256)}${hex((n * 91) % 256)}${hex((n * 53) % 256)}`;
      return [`Shade ${l}-${s}`, String(100 + s), colour, !plain && s % 10 === 9 ? "d" : ""] as const;
    }),
  }));
}
