import { CoreError } from "./errors";
import type { PaletteKey, Pattern } from "./types";

/** Key 0 always passes; any other key must name a palette entry. */
export function checkKeyInPalette(pattern: Pattern, key: number): asserts key is PaletteKey {
  if (key === 0) return;
  if (!pattern.palette.some((e) => e.key === key)) {
    throw new CoreError("UNKNOWN_PALETTE_KEY", `Palette key ${key} is not in this pattern's palette.`, { key });
  }
}

export function checkInteger(name: string, value: number, minimum?: number): void {
  if (Number.isInteger(value) && (minimum === undefined || value >= minimum)) return;
  const bound = minimum === undefined ? "" : ` ≥ ${minimum}`;
  throw new CoreError("INVALID_ARGUMENT", `${name} must be an integer${bound} (got ${value}).`);
}

/** The list position of the entry with `key`, or UNKNOWN_PALETTE_KEY. */
export function paletteIndexOf(pattern: Pattern, key: number): number {
  const index = pattern.palette.findIndex((e) => e.key === key);
  if (index < 0) throw new CoreError("UNKNOWN_PALETTE_KEY", `Palette key ${key} is not in the palette.`, { key });
  return index;
}
