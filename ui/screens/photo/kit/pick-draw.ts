// How the picker draws a mask: the edge of the picked thing as a line, the
// rest of the picture dimmed (picked style) or left clear (hover style).
import type { PictureMask } from "../../../photo";
import { rgbaWord, wholeMask, type PixelRect } from "./mask-canvas";

export interface RgbaColor {
  readonly r: number;
  readonly g: number;
  readonly b: number;
  /** 0..1. */
  readonly a: number;
}

const FALLBACK: RgbaColor = { r: 0, g: 0, b: 0, a: 0.45 };

/** "#rrggbb", "#rrggbbaa", or rgb()/rgba() with numbers split by spaces, commas or slashes; anything else is half-dark black. */
export function parseColor(text: string): RgbaColor {
  const value = text.trim();
  const hex = /^#([0-9a-f]{6})([0-9a-f]{2})?$/i.exec(value);
  if (hex) {
    const n = parseInt(hex[1], 16);
    return { r: n >> 16, g: (n >> 8) & 255, b: n & 255, a: hex[2] ? parseInt(hex[2], 16) / 255 : 1 };
  }
  const fn = /^rgba?\(([^)]*)\)$/i.exec(value);
  if (fn) {
    const parts = fn[1]
      .split(/[\s,/]+/)
      .filter(Boolean)
      .map(Number);
    if ((parts.length === 3 || parts.length === 4) && parts.every(Number.isFinite)) {
      return { r: parts[0], g: parts[1], b: parts[2], a: parts[3] ?? 1 };
    }
  }
  return FALLBACK;
}

export interface MaskColors {
  readonly dim: RgbaColor;
  readonly line: RgbaColor;
  readonly ink: RgbaColor;
}

/**
 * The mask's overlay pixels: inside pixels on the edge in the line colour,
 * outside pixels on the edge in ink (alpha 200 picked, 140 hover), other
 * outside pixels dimmed when `dim`; inside stays clear. Written into `into`
 * when it has the mask's size: hover answers arrive many times a second, and
 * a fresh picture-sized array for each keeps the collector busy.
 */
export function maskOverlay(
  mask: PictureMask,
  style: "pick" | "hover",
  dim: boolean,
  colors: MaskColors,
  into?: Uint8ClampedArray<ArrayBuffer>,
): Uint8ClampedArray<ArrayBuffer> {
  const { width, height, data } = mask;
  const out = into?.length === width * height * 4 ? into : new Uint8ClampedArray(width * height * 4);
  const words = new Uint32Array(out.buffer);
  const line = rgbaWord(colors.line, 255);
  const ink = rgbaWord(colors.ink, style === "pick" ? 200 : 140);
  const shade = style === "pick" && dim ? rgbaWord(colors.dim, Math.round(colors.dim.a * 255)) : 0;
  for (let y = 0; y < height; y++) {
    const row = y * width;
    for (let x = 0; x < width; x++) {
      const p = row + x;
      const here = data[p] >= 128;
      const edge = onEdge(data, width, height, x, y, here);
      if (here) words[p] = edge ? line : 0;
      else words[p] = edge ? ink : shade;
    }
  }
  return out;
}

/**
 * The subject mask's overlay within `rect`: subject pixels on its edge in the
 * accent colour, every pixel outside it dimmed in a checkerboard of squares
 * max(4, round(longer side / 96)) wide whose opacity alternates between the
 * dim colour's and 0.6 times it; the subject's inside stays clear.
 */
export function subjectOverlay(
  mask: PictureMask,
  colors: { readonly accent: RgbaColor; readonly dim: RgbaColor },
  words: Uint32Array,
  rect: PixelRect = wholeMask(mask),
): void {
  const { width, height, data } = mask;
  const accent = rgbaWord(colors.accent, 255);
  const dark = rgbaWord(colors.dim, Math.round(colors.dim.a * 255));
  const light = rgbaWord(colors.dim, Math.round(colors.dim.a * 0.6 * 255));
  const square = Math.max(4, Math.round(Math.max(width, height) / 96));
  for (let y = rect.y0; y < rect.y1; y++) {
    const row = y * width;
    const band = Math.floor(y / square);
    // Square by square along the row, so the checker's shade is worked out once a square.
    for (let from = rect.x0; from < rect.x1; ) {
      const column = Math.floor(from / square);
      const to = Math.min(rect.x1, (column + 1) * square);
      const shade = (band + column) % 2 === 0 ? dark : light;
      for (let x = from; x < to; x++) {
        const p = row + x;
        if (data[p] < 128) words[p] = shade;
        else words[p] = onEdge(data, width, height, x, y, true) ? accent : 0;
      }
      from = to;
    }
  }
}

/** Whether a 4-neighbour of (x, y) inside the mask lies on the other side of 128. */
function onEdge(
  data: PictureMask["data"],
  width: number,
  height: number,
  x: number,
  y: number,
  here: boolean,
): boolean {
  const p = y * width + x;
  return (
    (x > 0 && data[p - 1] >= 128 !== here) ||
    (x < width - 1 && data[p + 1] >= 128 !== here) ||
    (y > 0 && data[p - width] >= 128 !== here) ||
    (y < height - 1 && data[p + width] >= 128 !== here)
  );
}
