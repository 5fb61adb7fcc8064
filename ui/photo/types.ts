import type { Rgb } from "../base/vocabulary";

/** A picture: straight-alpha RGBA bytes, rows top to bottom. */
export interface RgbaPicture {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8Array | Uint8ClampedArray;
}

/** One byte per pixel; 128 and above is inside. */
export interface PictureMask {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8Array | Uint8ClampedArray;
}

/** A rectangle as fractions (0..1) of a picture. */
export interface Crop {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** A rectangle in whole pixels. */
export interface PixelRect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** Where a letterboxed picture lands in the chart, in cells. */
export interface Place {
  readonly col: number;
  readonly row: number;
  readonly cols: number;
  readonly rows: number;
}

/** A point as [x, y]. */
export type Point = readonly [number, number];

/** Cells sampled from a picture: three sRGB bytes and one alpha byte per cell, row-major. */
export interface SampledGrid {
  readonly cols: number;
  readonly rows: number;
  readonly rgb: Uint8Array;
  readonly alpha: Uint8Array;
}

export type { Rgb };

/**
 * A step-wise routine: a generator that yields the fraction of its own work
 * done (0..1) at fixed strides and returns its answer. The caller drives it
 * to the end, or in time slices, and may abandon it between two yields.
 */
export type Steps<T> = Generator<number, T, void>;

/** Drives any step-wise routine to its end on the calling thread. */
export function runSteps<T>(steps: Generator<unknown, T, void>): T {
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
  }
}

/** One byte per cell, 1 where the test holds (a plain loop: typed-array `from` with a map is slow on big grids). */
export function flagsWhere(n: number, test: (i: number) => unknown): Uint8Array {
  const out = new Uint8Array(n);
  for (let i = 0; i < n; i++) if (test(i)) out[i] = 1;
  return out;
}
