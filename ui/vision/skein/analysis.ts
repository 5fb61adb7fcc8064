// The analysis picture and its block grid: made once a photo, from the
// photo's bytes, and kept for the taps and readings that follow.
import { srgbToLinear } from "../../document";
import { selectInPlace } from "../../base/page-geometry";
import type { RgbaPicture } from "../../base/services/types";
import type { OutlineSegment } from "../protocol";
import { ANALYSIS_SIDE, BLOCK, CLIPPED_BYTE } from "./settings";

/** Linear light of each 8-bit value. */
const LINEAR = Float64Array.from({ length: 256 }, (_, v) => srgbToLinear(v / 255));

export const luminance = (r: number, g: number, b: number): number => 0.2126729 * r + 0.7151522 * g + 0.072175 * b;

/** The block grid: per block the mean linear colour, mean luminance, its coefficient of variation, and the clipped and sampled photo pixels. */
export interface BlockGrid {
  readonly cols: number;
  readonly rows: number;
  /** Mean linear r, g, b, three a block. */
  readonly rgb: Float64Array;
  readonly luminance: Float64Array;
  readonly cv: Float64Array;
  readonly clipped: Uint32Array;
  readonly sampled: Uint32Array;
}

/** The photo reduced to at most 640 pixels a side, in linear light, with its block grid. */
export interface AnalysisPicture {
  readonly width: number;
  readonly height: number;
  /** Linear r, g, b, three a pixel. */
  readonly pixels: Float64Array;
  readonly grid: BlockGrid;
}

/** Where each analysis column (or row) starts in the photo, one more entry for the end. */
function spans(source: number, target: number): Int32Array {
  const starts = new Int32Array(target + 1);
  for (let i = 0; i <= target; i++) starts[i] = Math.floor((i * source) / target);
  for (let i = 1; i <= target; i++) starts[i] = Math.max(starts[i], starts[i - 1] + 1);
  starts[target] = source;
  return starts;
}

/** Each analysis pixel the linear-light average of the photo pixels it covers. */
function reduce(picture: RgbaPicture, width: number, height: number, xs: Int32Array, ys: Int32Array): Float64Array {
  const { data } = picture;
  const pixels = new Float64Array(width * height * 3);
  const row = new Float64Array(width * 3);
  for (let y = 0; y < height; y++) {
    row.fill(0);
    for (let sy = ys[y]; sy < ys[y + 1]; sy++) {
      const base = sy * picture.width * 4;
      for (let x = 0; x < width; x++) {
        let r = 0;
        let g = 0;
        let b = 0;
        for (let sx = xs[x]; sx < xs[x + 1]; sx++) {
          const i = base + sx * 4;
          r += LINEAR[data[i]];
          g += LINEAR[data[i + 1]];
          b += LINEAR[data[i + 2]];
        }
        row[x * 3] += r;
        row[x * 3 + 1] += g;
        row[x * 3 + 2] += b;
      }
    }
    const rowsCovered = ys[y + 1] - ys[y];
    for (let x = 0; x < width; x++) {
      const n = rowsCovered * (xs[x + 1] - xs[x]);
      const o = (y * width + x) * 3;
      pixels[o] = row[x * 3] / n;
      pixels[o + 1] = row[x * 3 + 1] / n;
      pixels[o + 2] = row[x * 3 + 2] / n;
    }
  }
  return pixels;
}

function blockGrid(
  picture: RgbaPicture,
  pixels: Float64Array,
  width: number,
  height: number,
  xs: Int32Array,
  ys: Int32Array,
): BlockGrid {
  const cols = Math.floor(width / BLOCK);
  const rows = Math.floor(height / BLOCK);
  const n = cols * rows;
  const grid: BlockGrid = {
    cols,
    rows,
    rgb: new Float64Array(n * 3),
    luminance: new Float64Array(n),
    cv: new Float64Array(n),
    clipped: new Uint32Array(n),
    sampled: new Uint32Array(n),
  };
  const { data } = picture;
  for (let by = 0; by < rows; by++)
    for (let bx = 0; bx < cols; bx++) {
      const k = by * cols + bx;
      let r = 0;
      let g = 0;
      let b = 0;
      let sum = 0;
      let squares = 0;
      for (let y = by * BLOCK; y < (by + 1) * BLOCK; y++)
        for (let x = bx * BLOCK; x < (bx + 1) * BLOCK; x++) {
          const o = (y * width + x) * 3;
          const lum = luminance(pixels[o], pixels[o + 1], pixels[o + 2]);
          r += pixels[o];
          g += pixels[o + 1];
          b += pixels[o + 2];
          sum += lum;
          squares += lum * lum;
        }
      const count = BLOCK * BLOCK;
      const mean = sum / count;
      grid.rgb[k * 3] = r / count;
      grid.rgb[k * 3 + 1] = g / count;
      grid.rgb[k * 3 + 2] = b / count;
      grid.luminance[k] = mean;
      grid.cv[k] = mean > 0 ? Math.sqrt(Math.max(0, squares / count - mean * mean)) / mean : 0;
      let clipped = 0;
      let sampled = 0;
      for (let sy = ys[by * BLOCK]; sy < ys[(by + 1) * BLOCK]; sy += 2)
        for (let sx = xs[bx * BLOCK]; sx < xs[(bx + 1) * BLOCK]; sx += 2) {
          const i = (sy * picture.width + sx) * 4;
          sampled++;
          if (data[i] >= CLIPPED_BYTE || data[i + 1] >= CLIPPED_BYTE || data[i + 2] >= CLIPPED_BYTE) clipped++;
        }
      grid.clipped[k] = clipped;
      grid.sampled[k] = sampled;
    }
  return grid;
}

/** The analysis picture of a photo, with its block grid (a picture smaller than a block has no blocks). */
export function analysePicture(picture: RgbaPicture): AnalysisPicture {
  const factor = Math.max(1, Math.max(picture.width, picture.height) / ANALYSIS_SIDE);
  const width = Math.max(1, Math.round(picture.width / factor));
  const height = Math.max(1, Math.round(picture.height / factor));
  const xs = spans(picture.width, width);
  const ys = spans(picture.height, height);
  const pixels = reduce(picture, width, height, xs, ys);
  return { width, height, pixels, grid: blockGrid(picture, pixels, width, height, xs, ys) };
}

/** A set of blocks, one flag a block. */
export type BlockMask = Uint8Array;

/** The block a tap at fractions (x, y) of the picture falls on, or -1 when there are no blocks. */
export function tappedBlock(picture: AnalysisPicture, x: number, y: number): number {
  if (!Number.isFinite(x) || !Number.isFinite(y) || x < 0 || x > 1 || y < 0 || y > 1)
    throw new Error("A tap must lie on the photo: x and y from 0 to 1.");
  const { cols, rows } = picture.grid;
  if (cols === 0 || rows === 0) return -1;
  const bx = Math.min(cols - 1, Math.floor((x * picture.width) / BLOCK));
  const by = Math.min(rows - 1, Math.floor((y * picture.height) / BLOCK));
  return by * cols + bx;
}

/** The four neighbours of a block that lie on the grid. */
export function neighbours(grid: BlockGrid, k: number): number[] {
  const bx = k % grid.cols;
  const out: number[] = [];
  if (k >= grid.cols) out.push(k - grid.cols);
  if (bx > 0) out.push(k - 1);
  if (bx < grid.cols - 1) out.push(k + 1);
  if (k + grid.cols < grid.cols * grid.rows) out.push(k + grid.cols);
  return out;
}

/** The blocks reached from `seed` through neighbours that `joins` lets in (from the block it is reached from). */
export function growRegion(grid: BlockGrid, seed: number, joins: (from: number, to: number) => boolean): BlockMask {
  const mask = new Uint8Array(grid.cols * grid.rows);
  const queue = [seed];
  mask[seed] = 1;
  for (let i = 0; i < queue.length; i++)
    for (const next of neighbours(grid, queue[i]))
      if (!mask[next] && joins(queue[i], next)) {
        mask[next] = 1;
        queue.push(next);
      }
  return mask;
}

/** The blocks of a mask whose four neighbours are all in it, when there are at least `least`; else all of it. */
export function coreBlocks(grid: BlockGrid, mask: BlockMask, least: number): number[] {
  const all: number[] = [];
  const interior: number[] = [];
  for (let k = 0; k < mask.length; k++) {
    if (!mask[k]) continue;
    all.push(k);
    const around = neighbours(grid, k);
    if (around.length === 4 && around.every((n) => mask[n])) interior.push(k);
  }
  return interior.length >= least ? interior : all;
}

/** The analysis pixels of the blocks, as offsets into `pixels`. */
export function blockPixels(picture: AnalysisPicture, blocks: readonly number[]): number[] {
  const out: number[] = [];
  const { cols } = picture.grid;
  for (const k of blocks) {
    const x0 = (k % cols) * BLOCK;
    const y0 = Math.floor(k / cols) * BLOCK;
    for (let y = y0; y < y0 + BLOCK; y++) for (let x = x0; x < x0 + BLOCK; x++) out.push((y * picture.width + x) * 3);
  }
  return out;
}

/** The median of the values (the mean of the middle two for an even count); 0 for none. Reorders them. */
export function median(values: Float64Array): number {
  const n = values.length;
  if (n === 0) return 0;
  const upper = selectInPlace(values, n >> 1);
  if (n % 2) return upper;
  let lower = values[0];
  for (let i = 1; i < n >> 1; i++) if (values[i] > lower) lower = values[i];
  return (lower + upper) / 2;
}

/** The per-channel median of linear colours (three values each, at the offsets given). */
export function medianColour(pixels: Float64Array, offsets: readonly number[]): [number, number, number] {
  const channel = new Float64Array(offsets.length);
  const out: [number, number, number] = [0, 0, 0];
  for (let c = 0; c < 3; c++) {
    offsets.forEach((o, i) => (channel[i] = pixels[o + c]));
    out[c] = median(channel);
  }
  return out;
}

/** The edges between a mask's blocks and the rest (or the picture's border), in fractions of the picture. */
export function outline(picture: AnalysisPicture, mask: BlockMask): OutlineSegment[] {
  const { cols, rows } = picture.grid;
  const sx = BLOCK / picture.width;
  const sy = BLOCK / picture.height;
  const inside = (bx: number, by: number) => bx >= 0 && by >= 0 && bx < cols && by < rows && mask[by * cols + bx] === 1;
  const out: OutlineSegment[] = [];
  for (let by = 0; by < rows; by++)
    for (let bx = 0; bx < cols; bx++) {
      if (!inside(bx, by)) continue;
      const [x0, y0, x1, y1] = [bx * sx, by * sy, (bx + 1) * sx, (by + 1) * sy];
      if (!inside(bx, by - 1)) out.push([x0, y0, x1, y0]);
      if (!inside(bx + 1, by)) out.push([x1, y0, x1, y1]);
      if (!inside(bx, by + 1)) out.push([x0, y1, x1, y1]);
      if (!inside(bx - 1, by)) out.push([x0, y0, x0, y1]);
    }
  return out;
}
