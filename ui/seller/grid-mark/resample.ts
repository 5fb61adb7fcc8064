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

/** The picture of the same size whose pixel (x, y) is read at `map` applied to (x, y) in the source. */
export function resample(picture: GrayPicture, map: Homography): GrayPicture {
  const { width, height } = picture;
  const out = new Uint8Array(width * height);
  const [a, b, c, d, e, f, g, h, k] = map;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const w = g * x + h * y + k;
      out[y * width + x] = Math.round(grayAt(picture, (a * x + b * y + c) / w, (d * x + e * y + f) / w));
    }
  }
  return { width, height, gray: out };
}
