import type { RgbaPicture } from "../types";
import { cellColours } from "./split";

/** Per cell a main colour, a second colour and the share of the cell in the main colour (0.5 to 1). */
export interface CellSamples {
  readonly count: number;
  /** Three floats per cell: RGB 0..255 when sampled, OKLab x 100 once corrected. */
  readonly main: Float32Array;
  readonly other: Float32Array;
  readonly cover: Float32Array;
}

/** Colour at (x, y): sampled at (x - 0.5, y - 0.5), clamped inside, bilinear between four pixels. */
export function sampleColourInto(picture: RgbaPicture, x: number, y: number, out: Float32Array, at: number): void {
  const { width, height, data } = picture;
  const fx = Math.min(width - 1.0001, Math.max(0, x - 0.5));
  const fy = Math.min(height - 1.0001, Math.max(0, y - 0.5));
  const x0 = Math.floor(fx);
  const y0 = Math.floor(fy);
  const tx = fx - x0;
  const ty = fy - y0;
  const a = (y0 * width + x0) * 4;
  const b = x0 + 1 < width ? a + 4 : a;
  const c = y0 + 1 < height ? a + width * 4 : a;
  const d = x0 + 1 < width ? c + 4 : c;
  for (let ch = 0; ch < 3; ch++) {
    const top = data[a + ch] + (data[b + ch] - data[a + ch]) * tx;
    const bottom = data[c + ch] + (data[d + ch] - data[c + ch]) * tx;
    out[at + ch] = top + (bottom - top) * ty;
  }
}

/** The point at cell fractions (u, v) between the cell's four mesh corners. */
export function cellPoint(mesh: Float32Array, cols: number, row: number, col: number, u: number, v: number) {
  const a = (row * (cols + 1) + col) * 2;
  const b = a + 2;
  const d = a + (cols + 1) * 2;
  const c = d + 2;
  const w00 = (1 - u) * (1 - v);
  const w01 = u * (1 - v);
  const w11 = u * v;
  const w10 = (1 - u) * v;
  return {
    x: w00 * mesh[a] + w01 * mesh[b] + w11 * mesh[c] + w10 * mesh[d],
    y: w00 * mesh[a + 1] + w01 * mesh[b + 1] + w11 * mesh[c + 1] + w10 * mesh[d + 1],
  };
}

/** The cell's centre: the mean of its four mesh corners. */
export const cellCentre = (mesh: Float32Array, cols: number, row: number, col: number) =>
  cellPoint(mesh, cols, row, col, 0.5, 0.5);

/** 9 x 9 colours at the fractions 0.1 + 0.8 (i + 0.5) / 9 of every cell, split into a main and a second colour. */
export function sampleCells(picture: RgbaPicture, mesh: Float32Array, cols: number, rows: number): CellSamples {
  const count = cols * rows;
  const main = new Float32Array(count * 3);
  const other = new Float32Array(count * 3);
  const cover = new Float32Array(count);
  const samples = new Float32Array(81 * 3);
  for (let row = 0; row < rows; row++)
    for (let col = 0; col < cols; col++) {
      for (let j = 0; j < 9; j++)
        for (let i = 0; i < 9; i++) {
          const p = cellPoint(mesh, cols, row, col, 0.1 + (0.8 * (i + 0.5)) / 9, 0.1 + (0.8 * (j + 0.5)) / 9);
          sampleColourInto(picture, p.x, p.y, samples, (j * 9 + i) * 3);
        }
      const cell = row * cols + col;
      const colours = cellColours(samples);
      main.set(colours.rgb, cell * 3);
      other.set(colours.other, cell * 3);
      cover[cell] = colours.cover;
    }
  return { count, main, other, cover };
}
