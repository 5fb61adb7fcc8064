import type { Rgb } from "../../base/vocabulary";
// Reading what the user typed into a colour value field.

const HEX = /^[0-9a-fA-F]+$/;
const CHANNEL = /^\d{1,3}$/;

/** "#RRGGBB" in upper case. */
export const hexOf = ({ r, g, b }: Rgb): string =>
  `#${[r, g, b]
    .map((v) => v.toString(16).padStart(2, "0"))
    .join("")
    .toUpperCase()}`;

/** Three (each doubled) or six hex digits, after trimming and one leading "#"; null otherwise. */
export function parseHexColor(text: string): Rgb | null {
  let digits = text.trim();
  if (digits.startsWith("#")) digits = digits.slice(1);
  if (!HEX.test(digits) || (digits.length !== 3 && digits.length !== 6)) return null;
  const full = digits.length === 3 ? [...digits].map((d) => d + d).join("") : digits;
  const at = (i: number) => Number.parseInt(full.slice(i, i + 2), 16);
  return { r: at(0), g: at(2), b: at(4) };
}

/** One channel of 1 to 3 digits, at most 255; null otherwise. */
export function parseChannel(text: string): number | null {
  const trimmed = text.trim();
  if (!CHANNEL.test(trimmed)) return null;
  const value = Number(trimmed);
  return value <= 255 ? value : null;
}

export function parseRgbChannels(texts: readonly [string, string, string]): Rgb | null {
  const [r, g, b] = texts.map(parseChannel);
  return r === null || g === null || b === null ? null : { r, g, b };
}

export const clampChannel = (value: number): number => Math.min(255, Math.max(0, value));
