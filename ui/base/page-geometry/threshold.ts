import type { Plane } from "./types";

/** A 0/1 picture of one byte per pixel. */
export interface BitPlane {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8Array;
}

/** Otsu's threshold over values rounded and clamped to 0..255: t + 0.5 for the best split t, 128 when none. */
export function otsuThreshold(plane: Plane): number {
  const hist = new Float64Array(256);
  for (const v of plane.data) hist[Math.min(255, Math.max(0, Math.round(v)))]++;
  const total = plane.data.length;
  let sumAll = 0;
  for (let t = 0; t < 256; t++) sumAll += t * hist[t];
  let wB = 0;
  let sumB = 0;
  let best = -1;
  let bestVar = 0;
  for (let t = 0; t < 256; t++) {
    wB += hist[t];
    sumB += t * hist[t];
    const wF = total - wB;
    if (wB === 0 || wF === 0) continue;
    const between = wB * wF * (sumB / wB - (sumAll - sumB) / wF) ** 2;
    if (between > bestVar) {
      bestVar = between;
      best = t;
    }
  }
  return best < 0 ? 128 : best + 0.5;
}

/**
 * Ink (1) where a pixel is darker than the mean of the window of half size
 * max(1, floor(window / 2)) around it (clipped to the plane) minus `offset`.
 * An integral image makes the cost independent of the window.
 */
export function adaptiveThreshold(plane: Plane, window: number, offset: number, skip?: SkippedColumns): BitPlane {
  return adaptiveThresholds(plane, window, [offset], skip)[0];
}

/** Per row the columns [from, to) that a threshold leaves at 0 without looking at them. */
export type SkippedColumns = (y: number) => readonly [from: number, to: number];

/**
 * The adaptive threshold at several offsets from one integral image, of
 * which only the rows the window spans are kept (2r + 2 rows in a ring).
 */
export function adaptiveThresholds(
  plane: Plane,
  window: number,
  offsets: readonly number[],
  skip?: SkippedColumns,
): BitPlane[] {
  const { width: w, height: h, data } = plane;
  const r = Math.max(1, Math.floor(window / 2));
  const ringRows = Math.min(h + 1, 2 * r + 2);
  const sat = new Float64Array(ringRows * (w + 1));
  // Table row t sits at ring row t % ringRows; row 0 is all zeros.
  let made = 0;
  const makeRow = (t: number) => {
    const at = (t % ringRows) * (w + 1);
    const above = ((t - 1) % ringRows) * (w + 1);
    let row = 0;
    sat[at] = 0;
    for (let x = 0; x < w; x++) {
      row += data[(t - 1) * w + x];
      sat[at + x + 1] = sat[above + x + 1] + row;
    }
  };
  const outs = offsets.map(() => new Uint8Array(w * h));
  for (let y = 0; y < h; y++) {
    const y0 = Math.max(0, y - r);
    const y1 = Math.min(h, y + r + 1);
    while (made < y1) makeRow(++made);
    const top = (y0 % ringRows) * (w + 1);
    const bottom = (y1 % ringRows) * (w + 1);
    const [from, to] = skip ? skip(y) : [-1, -1];
    for (let x = 0; x < w; x++) {
      if (x === from && to > from) {
        x = to - 1;
        continue;
      }
      const x0 = Math.max(0, x - r);
      const x1 = Math.min(w, x + r + 1);
      const sum = sat[bottom + x1] - sat[top + x1] - sat[bottom + x0] + sat[top + x0];
      const mean = sum / ((x1 - x0) * (y1 - y0));
      const v = data[y * w + x];
      for (let k = 0; k < offsets.length; k++) if (v < mean - offsets[k]) outs[k][y * w + x] = 1;
    }
  }
  return outs.map((out) => ({ width: w, height: h, data: out }));
}

/** Box dilation with horizontal radius rx and vertical radius ry. */
export function dilate(bits: BitPlane, rx: number, ry: number): BitPlane {
  const { width: w, height: h } = bits;
  let src = bits.data;
  if (rx > 0) {
    const out = new Uint8Array(w * h);
    for (let y = 0; y < h; y++) dilateLine(src, out, y * w, 1, w, rx);
    src = out;
  }
  if (ry > 0) {
    const out = new Uint8Array(w * h);
    for (let x = 0; x < w; x++) dilateLine(src, out, x, w, h, ry);
    src = out;
  }
  return { width: w, height: h, data: src === bits.data ? Uint8Array.from(src) : src };
}

/** One line of a dilation: forwards remembering the latest set pixel, then backwards for the next one. */
function dilateLine(src: Uint8Array, out: Uint8Array, start: number, stride: number, length: number, radius: number) {
  let prev = -Infinity;
  for (let i = 0, p = start; i < length; i++, p += stride) {
    if (src[p]) prev = i;
    if (i - prev <= radius) out[p] = 1;
  }
  let next = Infinity;
  for (let i = length - 1, p = start + (length - 1) * stride; i >= 0; i--, p -= stride) {
    if (src[p]) next = i;
    if (next - i <= radius) out[p] = 1;
  }
}
