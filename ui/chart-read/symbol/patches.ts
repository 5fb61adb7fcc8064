import type { Plane } from "../types";
import { sampleGrey } from "../raster/plane";

/** Patch geometry: a cell resampled to 24 x 24 grey pixels inside a 3-pixel margin of its surroundings. */
export const PATCH = Object.freeze({ cell: 24, margin: 3, patch: 30 });
/** Bytes of one cell patch. */
export const PATCH_BYTES = PATCH.patch * PATCH.patch;

/**
 * Cuts every cell of the mesh out of the grey picture as a 30 x 30 patch,
 * cell after cell in row-major order; each byte averages f x f bilinear
 * samples (f = the median cell size / 24, rounded, 1 to 3) at fractions
 * interpolated between the cell's four mesh corners (the margin reaches
 * into the neighbours). Yields after every row of cells.
 */
export function* cutPatches(
  grey: Plane,
  mesh: Float32Array,
  cols: number,
  rows: number,
  cellSize: number,
): Generator<void, Uint8Array, void> {
  const f = Math.min(3, Math.max(1, Math.round(cellSize / PATCH.cell)));
  const out = new Uint8Array(cols * rows * PATCH_BYTES);
  const fractions = Float64Array.from({ length: PATCH.patch * f }, (_, k) => {
    const i = Math.floor(k / f);
    return (i - PATCH.margin + ((k % f) + 0.5) / f) / PATCH.cell;
  });
  const inv = 1 / (f * f);
  const stride = (cols + 1) * 2;
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const a = row * stride + col * 2;
      const [x00, y00, x01, y01] = [mesh[a], mesh[a + 1], mesh[a + 2], mesh[a + 3]];
      const [x10, y10, x11, y11] = [mesh[a + stride], mesh[a + stride + 1], mesh[a + stride + 2], mesh[a + stride + 3]];
      const base = (row * cols + col) * PATCH_BYTES;
      for (let j = 0; j < PATCH.patch; j++)
        for (let i = 0; i < PATCH.patch; i++) {
          let sum = 0;
          for (let b = 0; b < f; b++) {
            const v = fractions[j * f + b];
            const lx = x00 + (x10 - x00) * v;
            const ly = y00 + (y10 - y00) * v;
            const rx = x01 + (x11 - x01) * v;
            const ry = y01 + (y11 - y01) * v;
            for (let a2 = 0; a2 < f; a2++) {
              const u = fractions[i * f + a2];
              sum += sampleGrey(grey, lx + (rx - lx) * u, ly + (ry - ly) * u);
            }
          }
          out[base + j * PATCH.patch + i] = Math.min(255, Math.max(0, Math.round(sum * inv)));
        }
    }
    yield;
  }
  return out;
}

/** The standard deviation of a 30 x 30 patch's central 18 x 18 (offset 6). */
export function inkOf(patches: Uint8Array, cell: number): number {
  const base = cell * PATCH_BYTES;
  let s = 0;
  let s2 = 0;
  for (let y = 6; y < 24; y++)
    for (let x = 6; x < 24; x++) {
      const v = patches[base + y * PATCH.patch + x];
      s += v;
      s2 += v * v;
    }
  const mean = s / 324;
  return Math.sqrt(Math.max(0, s2 / 324 - mean * mean));
}

/** Ink of every cell and which cells are blank: below max(5, 0.28 x the 75th percentile of the ink). */
export function inkAndBlanks(patches: Uint8Array, count: number): { ink: Float32Array; blank: Uint8Array } {
  const ink = Float32Array.from({ length: count }, (_, c) => inkOf(patches, c));
  const q = count ? Float32Array.from(ink).sort()[Math.floor(0.75 * count)] : 0;
  const limit = Math.max(5, 0.28 * q);
  return { ink, blank: Uint8Array.from(ink, (v) => (v < limit ? 1 : 0)) };
}
