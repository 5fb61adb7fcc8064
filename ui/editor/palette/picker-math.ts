// The colour pickers' hex field's reading, and comparing colours.
import type { Rgb } from "../../base/vocabulary";
import { parseHex, rgbToHex } from "../../document";

/** "#1F3A5F", "1f3a5f" or "#abc" as a colour; anything else is null. */
export function readHex(text: string): Rgb | null {
  try {
    return parseHex(text);
  } catch {
    return null;
  }
}

export const hexOf = (rgb: Rgb): string => rgbToHex(rgb).toUpperCase();

export const sameRgb = (a: Rgb, b: Rgb): boolean => a.r === b.r && a.g === b.g && a.b === b.b;
