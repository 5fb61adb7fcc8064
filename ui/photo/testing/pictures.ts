// Small pictures and grids made in code for the photo tests.
import type { Rgb } from "../../base/vocabulary";
import type { PictureMask, RgbaPicture } from "../types";

export type Rgba = readonly [number, number, number, number];

export const BLACK: Rgba = [0, 0, 0, 255];
export const WHITE: Rgba = [255, 255, 255, 255];
export const CLEAR: Rgba = [0, 0, 0, 0];

export function solid(width: number, height: number, color: Rgba = WHITE): RgbaPicture {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < width * height; i++) data.set(color, i * 4);
  return { width, height, data };
}

/** Paints a rectangle of the picture in place. */
export function paint(picture: RgbaPicture, x: number, y: number, w: number, h: number, color: Rgba): RgbaPicture {
  for (let row = y; row < y + h; row++) {
    for (let col = x; col < x + w; col++) picture.data.set(color, (row * picture.width + col) * 4);
  }
  return picture;
}

/** A picture drawn as rows of characters, one pixel each, coloured by the legend. */
export function drawn(rows: readonly string[], legend: Readonly<Record<string, Rgba>>): RgbaPicture {
  const height = rows.length;
  const width = rows[0].length;
  const picture = solid(width, height, CLEAR);
  rows.forEach((line, y) => [...line].forEach((ch, x) => picture.data.set(legend[ch], (y * width + x) * 4)));
  return picture;
}

/** The same pixels in bytes that start `offset` bytes into a larger buffer, as clamped or plain bytes. */
export function movedTo(picture: RgbaPicture, offset: number, clamped = true): RgbaPicture {
  const bytes = new Uint8Array(picture.data.length + offset);
  bytes.set(picture.data, offset);
  const data = clamped
    ? new Uint8ClampedArray(bytes.buffer, offset, picture.data.length)
    : new Uint8Array(bytes.buffer, offset, picture.data.length);
  return { ...picture, data };
}

/** Each pixel of a drawing blown up to a block of `scale` × `scale`. */
export function scaled(picture: RgbaPicture, scale: number): RgbaPicture {
  const out = solid(picture.width * scale, picture.height * scale, CLEAR);
  for (let y = 0; y < out.height; y++) {
    for (let x = 0; x < out.width; x++) {
      const from = (Math.floor(y / scale) * picture.width + Math.floor(x / scale)) * 4;
      out.data.set(picture.data.subarray(from, from + 4), (y * out.width + x) * 4);
    }
  }
  return out;
}

/** A mask drawn as rows of "#" (255) and "." (0). */
export function maskOf(rows: readonly string[]): PictureMask {
  const data = Uint8Array.from(rows.join(""), (ch) => (ch === "#" ? 255 : 0));
  return { width: rows[0].length, height: rows.length, data };
}

/** Cell keys written as rows of digits. */
export function keysOf(rows: readonly string[]): { cols: number; rows: number; cells: Uint16Array } {
  return { cols: rows[0].length, rows: rows.length, cells: Uint16Array.from(rows.join(""), Number) };
}

/** Flags written as rows of "1" and "0" (or "#" and "."). */
export function flagsOf(rows: readonly string[]): Uint8Array {
  return Uint8Array.from(rows.join(""), (ch) => (ch === "1" || ch === "#" ? 1 : 0));
}

/** The rows of a flat array as strings, for readable expectations. */
export function rowsOf(values: ArrayLike<number>, cols: number): string[] {
  const out: string[] = [];
  for (let i = 0; i < values.length; i += cols)
    out.push(Array.from({ length: cols }, (_, c) => String(values[i + c])).join(""));
  return out;
}

export const rgbOf = ([r, g, b]: Rgba): Rgb => ({ r, g, b });

/** Runs a step-wise routine to its end, keeping everything it yielded. */
export function drain<Y, T>(steps: Generator<Y, T, void>): { yields: Y[]; value: T } {
  const yields: Y[] = [];
  for (;;) {
    const next = steps.next();
    if (next.done) return { yields, value: next.value };
    yields.push(next.value);
  }
}

/** A deterministic pseudo-random generator (mulberry32) for noisy fixtures. */
export function seeded(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export const SKIN: Rgba = [222, 170, 140, 255];
export const SHADOW_SKIN: Rgba = [196, 140, 112, 255];

/**
 * A face made in code: a grey-blue background, a skin oval in the upper
 * middle with a shaded cheek, dark eyes and brows, a red mouth and a green
 * shirt, with a little seeded noise on everything.
 */
export function facePicture(width = 96, height = 96, noise = 6): RgbaPicture {
  const picture = solid(width, height, [92, 110, 140, 255]);
  const f = (fx: number, fy: number): [number, number] => [Math.round(fx * width), Math.round(fy * height)];
  const put = (x: number, y: number, c: Rgba) => picture.data.set(c, (y * width + x) * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const dx = ((x + 0.5) / width - 0.5) / 0.26;
      const dy = ((y + 0.5) / height - 0.4) / 0.3;
      if (dx * dx + dy * dy <= 1) put(x, y, (x + 0.5) / width > 0.6 ? SHADOW_SKIN : SKIN);
    }
  }
  const block = (fx: number, fy: number, fw: number, fh: number, c: Rgba) => {
    const [x, y] = f(fx, fy);
    const [w, h] = f(fw, fh);
    paint(picture, x, y, Math.max(1, w), Math.max(1, h), c);
  };
  block(0.36, 0.26, 0.1, 0.02, [60, 40, 30, 255]);
  block(0.54, 0.26, 0.1, 0.02, [60, 40, 30, 255]);
  block(0.38, 0.31, 0.06, 0.04, [28, 24, 22, 255]);
  block(0.56, 0.31, 0.06, 0.04, [28, 24, 22, 255]);
  block(0.43, 0.52, 0.14, 0.03, [170, 40, 50, 255]);
  block(0.2, 0.8, 0.6, 0.2, [40, 150, 70, 255]);
  const random = seeded(7);
  for (let i = 0; i < width * height * 4; i++) {
    if (i % 4 !== 3) picture.data[i] = picture.data[i] + Math.round((random() - 0.5) * 2 * noise);
  }
  return picture;
}
