import { rowSamplePoints } from "../../base/page-geometry/warp";
import type { Homography, Plane, RgbaPicture } from "../types";

export const makePlane = (width: number, height: number): Plane => ({
  width,
  height,
  data: new Float32Array(width * height),
});

/** The picture's luma, 0.299 R + 0.587 G + 0.114 B, as a grey plane. */
export function greyPlane(picture: RgbaPicture): Plane {
  const { width, height, data } = picture;
  const out = new Float32Array(width * height);
  const n = out.length;
  for (let p = 0; p < n; p++) {
    const i = p << 2;
    out[p] = 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2];
  }
  return { width, height, data: out };
}

/** Grey value at (x, y): sampled at (x - 0.5, y - 0.5), clamped inside, bilinear between four pixels. */
export function sampleGrey(plane: Plane, x: number, y: number): number {
  const { width, height, data } = plane;
  return bilinear(
    data,
    width,
    height,
    Math.min(width - 1.0001, Math.max(0, x - 0.5)),
    Math.min(height - 1.0001, Math.max(0, y - 0.5)),
  );
}

/** The bilinear blend of the four pixels from (fx, fy), which lies in [0, side - 1.0001]. */
function bilinear(data: Float32Array, width: number, height: number, fx: number, fy: number): number {
  const x0 = Math.floor(fx);
  const y0 = Math.floor(fy);
  const tx = fx - x0;
  const ty = fy - y0;
  const a = y0 * width + x0;
  const b = x0 + 1 < width ? a + 1 : a;
  const c = y0 + 1 < height ? a + width : a;
  const d = x0 + 1 < width ? c + 1 : c;
  const la = data[a];
  const lc = data[c];
  return (la + (data[b] - la) * tx) * (1 - ty) + (lc + (data[d] - lc) * tx) * ty;
}

/** Sub-samples per side of a warp whose output is `scale` times the source: 1 / scale rounded, 1 to 3. */
export const subSamples = (scale: number): number => Math.min(3, Math.max(1, Math.round(1 / scale)));

/**
 * The grey plane of `width` x `height` whose pixels are s x s averages of the
 * grey picture through the homography (output to picture), each sub-sample
 * bilinear as `sampleGrey`. Yields after every 64 rows so that a cancel is
 * honoured quickly.
 */
export function* warpGrey(
  picture: Plane,
  h: Homography,
  width: number,
  height: number,
  s: number,
): Generator<void, Plane, void> {
  const out = makePlane(width, height);
  for (let y = 0; y < height; y += 64) {
    warpRows(picture, h, out, y, Math.min(height, y + 64), s);
    if (y + 64 <= height) yield;
  }
  return out;
}

/** Rows [from, to) of a warp (a plain function, so that the engine optimises the loop). */
function warpRows(picture: Plane, h: Homography, out: Plane, from: number, to: number, s: number): void {
  const { width: pw, height: ph, data } = picture;
  const width = out.width;
  const dst = out.data;
  const n = s * s;
  const inv = 1 / n;
  const fxs = new Float64Array(width * n);
  const fys = new Float64Array(width * n);
  for (let y = from; y < to; y++) {
    rowSamplePoints(h, y, width, s, pw, ph, fxs, fys);
    for (let x = 0; x < width; x++) {
      let sum = 0;
      for (let k = x * n; k < x * n + n; k++) sum += bilinear(data, pw, ph, fxs[k], fys[k]);
      dst[y * width + x] = sum * inv;
    }
  }
}

/** Separable box blur of radius k, rows then columns, edges clamped, in place. */
export function boxBlur(plane: Plane, k: number): void {
  const { width, height, data } = plane;
  const pass = (count: number, length: number, at: (line: number, i: number) => number) => {
    const buf = new Float32Array(length);
    for (let line = 0; line < count; line++) {
      for (let i = 0; i < length; i++) buf[i] = data[at(line, i)];
      for (let i = 0; i < length; i++) {
        let s = 0;
        for (let d = -k; d <= k; d++) s += buf[Math.min(length - 1, Math.max(0, i + d))];
        data[at(line, i)] = s / (2 * k + 1);
      }
    }
  };
  pass(height, width, (row, i) => row * width + i);
  pass(width, height, (col, i) => i * width + col);
}
