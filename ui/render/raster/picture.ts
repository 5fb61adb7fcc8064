// Plain RGBA pictures in memory: making, blending, rectangles and copies.
// Straight (not premultiplied) alpha, rows top to bottom. Every byte written
// is clamped and rounded as `toByte` does (ties to even), so a value comes
// out the same everywhere, whichever worker draws it.
import type { Rgb } from "../../base/vocabulary";

/** 8-bit R, G, B, A per pixel, rows top to bottom, straight alpha. */
export interface RgbaPicture {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8ClampedArray;
}

/** The largest picture made: the finished look's export limits. */
export const MAX_RGBA_PIXELS = 16_777_216;
export const MAX_RGBA_SIDE = 16_384;

/** Clamped to 0..255 and rounded to the nearest integer, ties to even (127.5 → 128, 128.5 → 128). */
export function toByte(v: number): number {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  const f = Math.floor(v);
  const d = v - f;
  return d > 0.5 || (d === 0.5 && (f & 1) === 1) ? f + 1 : f;
}

/**
 * A new picture, each side rounded and at least 1: transparent black, or every
 * pixel the colour with the given alpha byte. Refuses sizes above the limits
 * rather than failing somewhere inside the allocation.
 */
export function newRgbaImage(width: number, height: number, rgb?: Rgb, alpha = 255): RgbaPicture {
  const w = Math.max(1, Math.round(width));
  const h = Math.max(1, Math.round(height));
  if (!(w <= MAX_RGBA_SIDE && h <= MAX_RGBA_SIDE && w * h <= MAX_RGBA_PIXELS)) {
    throw new RangeError(
      `A picture of ${width} × ${height} is larger than ${MAX_RGBA_SIDE} a side or ${MAX_RGBA_PIXELS} pixels`,
    );
  }
  const data = new Uint8ClampedArray(w * h * 4);
  if (rgb) {
    data.set([toByte(rgb.r), toByte(rgb.g), toByte(rgb.b), toByte(alpha)]);
    // Doubling copies: a few native copies instead of one small write per pixel.
    for (let filled = 4; filled < data.length; filled *= 2) data.copyWithin(filled, 0, filled);
  }
  return { width: w, height: h, data };
}

/**
 * Source-over of (r, g, b) with straight alpha `a` (0..1) onto the pixel at
 * byte index `index`. Full alpha replaces the pixel; a result with no alpha
 * leaves it untouched. The values are stored as they are: a clamped array
 * clamps and rounds ties to even on its own, exactly as `toByte` does, and
 * faster.
 */
export function blendPixel(data: Uint8ClampedArray, index: number, r: number, g: number, b: number, a: number): void {
  if (a >= 1) {
    data[index] = r;
    data[index + 1] = g;
    data[index + 2] = b;
    data[index + 3] = 255;
    return;
  }
  if (data[index + 3] === 255 && a >= 0) {
    // Onto an opaque pixel the result's alpha a + (1 − a) is exactly 1 in
    // floating point, so the general path's division would change nothing.
    const keep = 1 - a;
    data[index] = r * a + data[index] * keep;
    data[index + 1] = g * a + data[index + 1] * keep;
    data[index + 2] = b * a + data[index + 2] * keep;
    return;
  }
  const d = data[index + 3] / 255;
  const keep = d * (1 - a);
  const out = a + keep;
  if (out <= 0) return;
  data[index] = (r * a + data[index] * keep) / out;
  data[index + 1] = (g * a + data[index + 1] * keep) / out;
  data[index + 2] = (b * a + data[index + 2] * keep) / out;
  data[index + 3] = out * 255;
}

/** Blends the pixel rectangle from round(x), round(y) to round(x + w), round(y + h), clipped to the picture. */
export function fillRectRgba(
  picture: RgbaPicture,
  x: number,
  y: number,
  w: number,
  h: number,
  rgb: Rgb,
  alpha = 1,
): void {
  if (!(alpha > 0)) return;
  const a = Math.min(1, alpha);
  const x0 = Math.max(0, Math.round(x));
  const y0 = Math.max(0, Math.round(y));
  const x1 = Math.min(picture.width, Math.round(x + w));
  const y1 = Math.min(picture.height, Math.round(y + h));
  for (let py = y0; py < y1; py++) {
    for (let px = x0; px < x1; px++) blendPixel(picture.data, (py * picture.width + px) * 4, rgb.r, rgb.g, rgb.b, a);
  }
}

/** Copies the source's rows into the target with its top left at (x, y), clipped, replacing the pixels. */
export function blitPicture(target: RgbaPicture, source: RgbaPicture, atX: number, atY: number): void {
  const x = Math.round(atX);
  const y = Math.round(atY);
  const x0 = Math.max(0, x);
  const x1 = Math.min(target.width, x + source.width);
  if (x1 <= x0) return;
  for (let ty = Math.max(0, y); ty < Math.min(target.height, y + source.height); ty++) {
    const from = ((ty - y) * source.width + (x0 - x)) * 4;
    target.data.set(source.data.subarray(from, from + (x1 - x0) * 4), (ty * target.width + x0) * 4);
  }
}
