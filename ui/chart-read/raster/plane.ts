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
  const fx = Math.min(width - 1.0001, Math.max(0, x - 0.5));
  const fy = Math.min(height - 1.0001, Math.max(0, y - 0.5));
  const x0 = Math.floor(fx);
  const y0 = Math.floor(fy);
  const tx = fx - x0;
  const ty = fy - y0;
  const a = y0 * width + x0;
  const b = x0 + 1 < width ? a + 1 : a;
  const c = y0 + 1 < height ? a + width : a;
  const d = x0 + 1 < width ? c + 1 : c;
  return (data[a] + (data[b] - data[a]) * tx) * (1 - ty) + (data[c] + (data[d] - data[c]) * tx) * ty;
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
  const maxX = pw - 1.0001;
  const maxY = ph - 1.0001;
  const inv = 1 / (s * s);
  const h0 = h[0];
  const h1 = h[1];
  const h2 = h[2];
  const h3 = h[3];
  const h4 = h[4];
  const h5 = h[5];
  const h6 = h[6];
  const h7 = h[7];
  const h8 = h[8];
  for (let y = from; y < to; y++) {
    for (let x = 0; x < width; x++) {
      let sum = 0;
      for (let j = 0; j < s; j++) {
        const v = y + (j + 0.5) / s;
        for (let i = 0; i < s; i++) {
          const u = x + (i + 0.5) / s;
          const w = h6 * u + h7 * v + h8;
          let fx = (h0 * u + h1 * v + h2) / w - 0.5;
          let fy = (h3 * u + h4 * v + h5) / w - 0.5;
          // Not-a-number (a point on the horizon line) samples the first pixel.
          fx = fx > 0 ? (fx < maxX ? fx : maxX) : 0;
          fy = fy > 0 ? (fy < maxY ? fy : maxY) : 0;
          const x0 = Math.floor(fx);
          const y0 = Math.floor(fy);
          const tx = fx - x0;
          const ty = fy - y0;
          const a = y0 * pw + x0;
          const b = x0 + 1 < pw ? a + 1 : a;
          const c = y0 + 1 < ph ? a + pw : a;
          const d = x0 + 1 < pw ? c + 1 : c;
          const la = data[a];
          const lc = data[c];
          sum += (la + (data[b] - la) * tx) * (1 - ty) + (lc + (data[d] - lc) * tx) * ty;
        }
      }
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
