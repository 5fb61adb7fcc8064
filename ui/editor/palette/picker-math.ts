// The colour picker's model: a hue and a shade over the seed's saturation,
// and the hex field's reading.
import type { Rgb } from "../../base/vocabulary";
import { parseHex, rgbToHex } from "../../document";

export interface Hsv {
  readonly h: number;
  readonly s: number;
  readonly v: number;
}

export function rgbToHsv({ r, g, b }: Rgb): Hsv {
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const d = max - min;
  let h = 0;
  if (d > 0) {
    if (max === r) h = ((g - b) / d + 6) % 6;
    else if (max === g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
  }
  return { h: Math.round(h * 60) % 360, s: max === 0 ? 0 : d / max, v: max / 255 };
}

export function hsvToRgb({ h, s, v }: Hsv): Rgb {
  const c = v * s;
  const x = c * (1 - Math.abs(((h / 60) % 2) - 1));
  const m = v - c;
  const [r, g, b] =
    h < 60
      ? [c, x, 0]
      : h < 120
        ? [x, c, 0]
        : h < 180
          ? [0, c, x]
          : h < 240
            ? [0, x, c]
            : h < 300
              ? [x, 0, c]
              : [c, 0, x];
  const byte = (n: number) => Math.round((n + m) * 255);
  return { r: byte(r), g: byte(g), b: byte(b) };
}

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
