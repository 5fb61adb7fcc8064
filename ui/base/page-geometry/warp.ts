import type { Homography } from "./types";

/**
 * The sample points of output row y through the homography (output to
 * picture): each of the row's `width` pixels is cut into s x s sub-pixels
 * and the centre of each is mapped into a picture of pw x ph pixels, less
 * half a pixel and clamped to [0, side - 1.0001] — the top-left of the four
 * pixels a bilinear sample blends, never outside. Not-a-number (a point on
 * the horizon line) becomes 0. Sub-sample (i, j) of pixel x lands at index
 * (x * s + j) * s + i of `fx` and `fy`, which hold at least width * s * s.
 * A plain function over typed arrays, so that the engine optimises the
 * callers' pixel loops.
 */
export function rowSamplePoints(
  h: Homography,
  y: number,
  width: number,
  s: number,
  pw: number,
  ph: number,
  fx: Float64Array,
  fy: Float64Array,
): void {
  const maxX = pw - 1.0001;
  const maxY = ph - 1.0001;
  const h0 = h[0];
  const h1 = h[1];
  const h2 = h[2];
  const h3 = h[3];
  const h4 = h[4];
  const h5 = h[5];
  const h6 = h[6];
  const h7 = h[7];
  const h8 = h[8];
  let k = 0;
  for (let x = 0; x < width; x++) {
    for (let j = 0; j < s; j++) {
      const v = y + (j + 0.5) / s;
      for (let i = 0; i < s; i++) {
        const u = x + (i + 0.5) / s;
        const w = h6 * u + h7 * v + h8;
        const px = (h0 * u + h1 * v + h2) / w - 0.5;
        const py = (h3 * u + h4 * v + h5) / w - 0.5;
        fx[k] = px > 0 ? (px < maxX ? px : maxX) : 0;
        fy[k] = py > 0 ? (py < maxY ? py : maxY) : 0;
        k++;
      }
    }
  }
}
