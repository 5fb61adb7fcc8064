/** Picture to cells: area sampling for photos, nearest sampling for pixel art. */
import type { PixelRect, RgbaPicture, SampledGrid, Steps } from "../types";
import { LINEAR, encodeLinear } from "../color/oklab";
import { checkSamplingGrid } from "./check";
import { pixelWords } from "../../base/pixel-words";
import { cellSpans } from "./geometry";

const SAMPLE_BUDGET = 262_144;

/** Rows of cells sampled between two yields for a crop of this size. */
export function sampleRowStride(crop: PixelRect, rows: number): number {
  return Math.max(1, Math.floor(SAMPLE_BUDGET / Math.max(1, crop.width * Math.ceil(crop.height / rows))));
}

/** LINEAR[v] × 255, the term of a wholly opaque pixel: the same product the weighted sum would form. */
const LINEAR_OPAQUE = LINEAR.map((v) => v * 255);

/**
 * The alpha-weighted linear sums of one row of cells (pixel rows y0 to y1)
 * into `sr`, `sg`, `sb` and `sa`, one entry per cell. A plain function
 * outside the generator below, so the optimising compiler takes this loop
 * on its own, with none of the generator's suspend points around it.
 */
function sumCellRow(
  words: Uint32Array,
  width: number,
  colSpans: Int32Array,
  y0: number,
  y1: number,
  sr: Float64Array,
  sg: Float64Array,
  sb: Float64Array,
  sa: Float64Array,
): void {
  const cols = sr.length;
  sr.fill(0);
  sg.fill(0);
  sb.fill(0);
  sa.fill(0);
  for (let y = y0; y < y1; y++) {
    const base = y * width;
    for (let c = 0; c < cols; c++) {
      let r = 0;
      let g = 0;
      let b = 0;
      let a = 0;
      for (let p = base + colSpans[c * 2], end = base + colSpans[c * 2 + 1]; p < end; p++) {
        const v = words[p];
        const w = v >>> 24;
        if (w === 255) {
          r += LINEAR_OPAQUE[v & 255];
          g += LINEAR_OPAQUE[(v >>> 8) & 255];
          b += LINEAR_OPAQUE[(v >>> 16) & 255];
          a += 255;
        } else if (w !== 0) {
          r += LINEAR[v & 255] * w;
          g += LINEAR[(v >>> 8) & 255] * w;
          b += LINEAR[(v >>> 16) & 255] * w;
          a += w;
        }
      }
      sr[c] += r;
      sg[c] += g;
      sb[c] += b;
      sa[c] += a;
    }
  }
}

/** The four per-cell sums of one row of cells, reused row after row. */
export interface RowSums {
  readonly sr: Float64Array;
  readonly sg: Float64Array;
  readonly sb: Float64Array;
  readonly sa: Float64Array;
}

export const rowSums = (cols: number): RowSums => ({
  sr: new Float64Array(cols),
  sg: new Float64Array(cols),
  sb: new Float64Array(cols),
  sa: new Float64Array(cols),
});

/**
 * Cell row `row` (pixel rows from `rowSpans`, counted in the rows of
 * `words`) sampled into `rgb` and `alpha` from cell `at` on.
 */
export function sampleCellRow(
  words: Uint32Array,
  width: number,
  colSpans: Int32Array,
  rowSpans: Int32Array,
  row: number,
  at: number,
  rgb: Uint8Array,
  alpha: Uint8Array,
  { sr, sg, sb, sa }: RowSums,
): void {
  const y0 = rowSpans[row * 2];
  const y1 = rowSpans[row * 2 + 1];
  sumCellRow(words, width, colSpans, y0, y1, sr, sg, sb, sa);
  const rowPixels = y1 - y0;
  for (let c = 0; c < sr.length; c++) {
    const i = at + c;
    const count = rowPixels * (colSpans[c * 2 + 1] - colSpans[c * 2]);
    alpha[i] = Math.round(sa[c] / count);
    if (sa[c] > 0) {
      rgb[i * 3] = encodeLinear(sr[c] / sa[c]);
      rgb[i * 3 + 1] = encodeLinear(sg[c] / sa[c]);
      rgb[i * 3 + 2] = encodeLinear(sb[c] / sa[c]);
    }
  }
}

/**
 * Every cell takes the mean of the pixels of its span: alpha as the plain
 * mean, colour as the alpha-weighted mean in linear light (so a cell half
 * black and half white comes out as the grey the eye sees from afar). A cell
 * whose pixels are all transparent keeps colour 0, 0, 0. `rect` is the
 * crop's pixel rectangle (`cropToPixels`). Yields every few rows of cells.
 */
export function* sampleArea(picture: RgbaPicture, rect: PixelRect, cols: number, rows: number): Steps<SampledGrid> {
  checkSamplingGrid(cols, rows);
  const { width } = picture;
  const words = pixelWords(picture);
  const colSpans = cellSpans(cols, rect.x, rect.width);
  const rowSpans = cellSpans(rows, rect.y, rect.height);
  const rgb = new Uint8Array(cols * rows * 3);
  const alpha = new Uint8Array(cols * rows);
  const sums = rowSums(cols);
  const stride = sampleRowStride(rect, rows);

  for (let row = 0; row < rows; row++) {
    sampleCellRow(words, width, colSpans, rowSpans, row, row * cols, rgb, alpha, sums);
    if ((row + 1) % stride === 0 && row + 1 < rows) yield (row + 1) / rows;
  }
  return { cols, rows, rgb, alpha };
}

/** Every cell copies the one source pixel of the crop's pixel rectangle nearest its centre (pixel art). */
export function sampleNearest(picture: RgbaPicture, rect: PixelRect, cols: number, rows: number): SampledGrid {
  checkSamplingGrid(cols, rows);
  const rgb = new Uint8Array(cols * rows * 3);
  const alpha = new Uint8Array(cols * rows);
  const xs = Int32Array.from(
    { length: cols },
    (_, c) => rect.x + Math.min(rect.width - 1, Math.floor(((c + 0.5) * rect.width) / cols)),
  );
  for (let row = 0; row < rows; row++) {
    const y = rect.y + Math.min(rect.height - 1, Math.floor(((row + 0.5) * rect.height) / rows));
    for (let c = 0; c < cols; c++) {
      const p = (y * picture.width + xs[c]) * 4;
      const i = row * cols + c;
      rgb[i * 3] = picture.data[p];
      rgb[i * 3 + 1] = picture.data[p + 1];
      rgb[i * 3 + 2] = picture.data[p + 2];
      alpha[i] = picture.data[p + 3];
    }
  }
  return { cols, rows, rgb, alpha };
}
