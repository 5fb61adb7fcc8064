import type { Homography } from "../../base/page-geometry";
import type { GrayPicture } from "./types";

/** The grey at (x, y) in pixel coordinates, bilinear between the four pixels around it; outside reads as paper. */
export function grayAt({ width, height, gray }: GrayPicture, x: number, y: number): number {
  // Plain locals: this runs for every pixel of a photo.
  const x0 = Math.floor(x);
  const y0 = Math.floor(y);
  if (!(x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height)) return 255;
  const fx = x - x0;
  const fy = y - y0;
  const i = y0 * width + x0;
  const top = gray[i] + (gray[i + 1] - gray[i]) * fx;
  const bottom = gray[i + width] + (gray[i + width + 1] - gray[i + width]) * fx;
  return top + (bottom - top) * fy;
}

/** Fixed-point places of the turn's source positions. */
const FRACTION = 16;
const ONE = 1 << FRACTION;

/**
 * A turn (no perspective, the last entry 1) in 16.16 fixed point, in about
 * half the time of the general path: each row's start is placed exactly
 * and each step adds the map's column, off by at most half a 1/65,536 of a
 * pixel per step (under 0.03 of a pixel across a 4,000-pixel row).
 */
function turnRows(picture: GrayPicture, map: Homography, out: Uint8Array): void {
  const { width, height, gray } = picture;
  const [a, b, c, d, e, f] = map;
  const stepX = Math.round(a * ONE);
  const stepY = Math.round(d * ONE);
  for (let y = 0, o = 0; y < height; y++) {
    let u = Math.round((b * y + c) * ONE);
    let v = Math.round((e * y + f) * ONE);
    for (let x = 0; x < width; x++, o++, u += stepX, v += stepY) {
      const x0 = u >> FRACTION;
      const y0 = v >> FRACTION;
      if (!(u >= 0 && v >= 0 && x0 + 1 < width && y0 + 1 < height)) {
        out[o] = 255;
        continue;
      }
      const fx = u & (ONE - 1);
      const i = y0 * width + x0;
      const top = gray[i] * ONE + (gray[i + 1] - gray[i]) * fx;
      const bottom = gray[i + width] * ONE + (gray[i + width + 1] - gray[i + width]) * fx;
      // Both in 1/ONE of a grey level; the sum in 1/ONE² of one, rounded by the byte's truncation.
      out[o] = (top * ONE + (bottom - top) * (v & (ONE - 1)) + ONE * ONE * 0.5) / (ONE * ONE);
    }
  }
}

/** Whether every source position of the turn stays within ±2^14 pixels, so that 16.16 fits in 31 bits. */
function inFixedPointRange([a, b, c, d, e, f]: Homography, width: number, height: number): boolean {
  const limit = 1 << 14;
  for (const [x, y] of [
    [0, 0],
    [width, 0],
    [0, height],
    [width, height],
  ])
    if (!(Math.abs(a * x + b * y + c) < limit && Math.abs(d * x + e * y + f) < limit)) return false;
  return true;
}

/** The picture of the same size whose pixel (x, y) is read at `map` applied to (x, y) in the source. */
export function resample(picture: GrayPicture, map: Homography): GrayPicture {
  const { width, height } = picture;
  const out = new Uint8Array(width * height);
  const [a, b, c, d, e, f, g, h, k] = map;
  if (g === 0 && h === 0 && k === 1 && inFixedPointRange(map, width, height)) turnRows(picture, map, out);
  else
    for (let y = 0, o = 0; y < height; y++) {
      for (let x = 0; x < width; x++, o++) {
        const w = g * x + h * y + k;
        out[o] = Math.round(grayAt(picture, (a * x + b * y + c) / w, (d * x + e * y + f) / w));
      }
    }
  return { width, height, gray: out };
}
