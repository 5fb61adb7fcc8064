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
  const side = PATCH.patch * f;
  const fractions = Float64Array.from({ length: side }, (_, k) => {
    const i = Math.floor(k / f);
    return (i - PATCH.margin + ((k % f) + 0.5) / f) / PATCH.cell;
  });
  // Per sample row of a cell: where it starts on the cell's left edge and how far its right end lies from there.
  const lines = new Float64Array(side * 4);
  const stride = (cols + 1) * 2;
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const a = row * stride + col * 2;
      const x00 = mesh[a];
      const y00 = mesh[a + 1];
      const x01 = mesh[a + 2];
      const y01 = mesh[a + 3];
      const x10 = mesh[a + stride];
      const y10 = mesh[a + stride + 1];
      const x11 = mesh[a + stride + 2];
      const y11 = mesh[a + stride + 3];
      for (let k = 0; k < side; k++) {
        const v = fractions[k];
        const lx = x00 + (x10 - x00) * v;
        const ly = y00 + (y10 - y00) * v;
        lines[4 * k] = lx;
        lines[4 * k + 1] = ly;
        lines[4 * k + 2] = x01 + (x11 - x01) * v - lx;
        lines[4 * k + 3] = y01 + (y11 - y01) * v - ly;
      }
      cutPatch(grey, lines, fractions, f, out, (row * cols + col) * PATCH_BYTES);
    }
    yield;
  }
  return out;
}

/** `sampleGrey` at a point over a pixel inside the plane's edges, where its clamps change nothing. */
function sampleInside(data: Float32Array, width: number, x: number, y: number): number {
  const fx = x - 0.5;
  const fy = y - 0.5;
  const x0 = Math.floor(fx);
  const y0 = Math.floor(fy);
  const tx = fx - x0;
  const ty = fy - y0;
  const a = y0 * width + x0;
  const c = a + width;
  return (data[a] + (data[a + 1] - data[a]) * tx) * (1 - ty) + (data[c] + (data[c + 1] - data[c]) * tx) * ty;
}

/** Whether every sample along the sample rows' `lines` lies over a pixel inside the plane's edges (from the four corner samples). */
function linesInside(grey: Plane, lines: Float64Array, fractions: Float64Array): boolean {
  const side = fractions.length;
  for (const k of [0, side - 1])
    for (const u of [fractions[0], fractions[side - 1]]) {
      const x = lines[4 * k] + lines[4 * k + 2] * u;
      const y = lines[4 * k + 1] + lines[4 * k + 3] * u;
      if (!(x >= 2 && y >= 2 && x <= grey.width - 2 && y <= grey.height - 2)) return false;
    }
  return true;
}

/** One patch into `out` at `base`: each byte the mean of f x f samples along the sample rows' `lines`. */
function cutPatch(
  grey: Plane,
  lines: Float64Array,
  fractions: Float64Array,
  f: number,
  out: Uint8Array,
  base: number,
): void {
  const inv = 1 / (f * f);
  const inside = linesInside(grey, lines, fractions);
  const { data, width } = grey;
  for (let j = 0; j < PATCH.patch; j++)
    for (let i = 0; i < PATCH.patch; i++) {
      let sum = 0;
      for (let b = 0; b < f; b++) {
        const l = 4 * (j * f + b);
        const lx = lines[l];
        const ly = lines[l + 1];
        const dx = lines[l + 2];
        const dy = lines[l + 3];
        for (let a2 = 0; a2 < f; a2++) {
          const u = fractions[i * f + a2];
          const x = lx + dx * u;
          const y = ly + dy * u;
          sum += inside ? sampleInside(data, width, x, y) : sampleGrey(grey, x, y);
        }
      }
      // Rounded half up as the byte store truncates (values below 0.5 go to 0 first, as x + 0.5 could round up to 1).
      const x = sum * inv;
      out[base + j * PATCH.patch + i] = x < 0.5 ? 0 : x > 255 ? 255 : x + 0.5;
    }
}

/** Rows and columns at each edge of a patch where the lines around its cell lie. */
const EDGE_BAND = 8;
const histogram = new Uint32Array(256);
const lift = new Int32Array(2 * PATCH.patch);
/**
 * Value maps of levelling and stretching, 256 entries from 256 x k for the
 * paper or darkest ink k, each made the first time a patch needs it.
 */
const paperMaps = new Uint8Array(256 * 256);
const paperMapMade = new Uint8Array(256);
const inkMaps = new Uint8Array(256 * 256);
const inkMapMade = new Uint8Array(256);

/** Where the map bringing `paper` to 255 starts in `paperMaps`. */
function paperMap(paper: number): number {
  const at = paper * 256;
  if (!paperMapMade[paper]) {
    for (let v = 0; v < 256; v++) paperMaps[at + v] = Math.round((Math.min(paper, v) * 255) / paper);
    paperMapMade[paper] = 1;
  }
  return at;
}

/** Where the map bringing `lo` to 0 (and 255 to itself) starts in `inkMaps`. */
function inkMap(lo: number): number {
  const at = lo * 256;
  if (!inkMapMade[lo]) {
    for (let v = 0; v < 256; v++) inkMaps[at + v] = Math.max(0, Math.round(((v - lo) * 255) / (255 - lo)));
    inkMapMade[lo] = 1;
  }
  return at;
}

/** The third-brightest of `n` bytes of `buf`, `step` apart from `start`. */
function thirdBrightest(buf: Uint8Array, start: number, step: number, n: number): number {
  let a = 0;
  let b = 0;
  let c = 0;
  for (let k = 0; k < n; k++) {
    const v = buf[start + k * step];
    if (v > c) {
      if (v > a) {
        c = b;
        b = a;
        a = v;
      } else if (v > b) {
        c = b;
        b = v;
      } else c = v;
    }
  }
  return c;
}

/**
 * Takes the grid lines out of the patch at `base` and brings its paper to
 * white, in place. The paper is the patch's 90th percentile. A row or
 * column of the edge bands whose third-brightest pixel is darker than the
 * paper is a line running across the whole patch (a symbol never does: the
 * cell's lines and its neighbours' paper bound it), and its pixels are
 * lightened by that difference; then the patch is scaled so that the paper
 * is 255. A heavy line beside a cell thus no longer reaches into its
 * shifted windows, and a dim photo or a shaded corner matches as a flat
 * print does.
 */
export function levelPatch(buf: Uint8Array, base: number): void {
  const P = PATCH.patch;
  histogram.fill(0);
  for (let i = 0; i < PATCH_BYTES; i++) histogram[buf[base + i]]++;
  let paper = 255;
  for (let above = histogram[paper]; above < 0.1 * PATCH_BYTES && paper > 0; above += histogram[paper]) paper--;
  if (paper < 1) return;
  lift.fill(0);
  for (let k = 0; k < P; k++) {
    if (k >= EDGE_BAND && k < P - EDGE_BAND) continue;
    lift[k] = Math.max(0, paper - thirdBrightest(buf, base + k * P, 1, P));
    lift[P + k] = Math.max(0, paper - thirdBrightest(buf, base + k, P, P));
  }
  const map = paperMap(paper);
  for (let y = 0; y < P; y++) {
    const row = base + y * P;
    const up = lift[y];
    for (let x = 0; x < P; x++) buf[row + x] = paperMaps[map + Math.min(255, buf[row + x] + up + lift[P + x])];
  }
}

/** Stretches the levelled patch at `base` in place so that the darkest pixel of its central 18 x 18 is 0 (paper stays 255). */
export function stretchPatch(buf: Uint8Array, base: number): void {
  let lo = 255;
  for (let y = 6; y < 24; y++) for (let x = 6; x < 24; x++) lo = Math.min(lo, buf[base + y * PATCH.patch + x]);
  if (lo === 0 || lo === 255) return;
  const map = inkMap(lo);
  for (let i = base; i < base + PATCH_BYTES; i++) buf[i] = inkMaps[map + buf[i]];
}

/** A stretched copy of one levelled patch. */
export function stretchedPatch(patch: Uint8Array): Uint8Array {
  const out = Uint8Array.from(patch);
  stretchPatch(out, 0);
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
