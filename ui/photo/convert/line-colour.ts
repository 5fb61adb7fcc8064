/**
 * Dark drawn lines (outlines, lettering) thinner than a cell vanish into
 * their surroundings when a picture is averaged into cells. This finds the
 * picture's line colour (a dark colour whose pixels are mostly thin
 * strokes) and forces it into the cells those lines cross.
 */
import type { Rgb } from "../../document";
import { cellSpans } from "../picture/geometry";
import type { PixelRect, RgbaPicture, Steps } from "../types";

const LINE_MAX_LUMA = 110;
const LINE_MIN_CONTRAST = 35;
const PIXEL_ROW_STRIDE = 32;
const CELL_ROW_STRIDE = 16;

const luma = (r: number, g: number, b: number) => 0.2126 * r + 0.7152 * g + 0.0722 * b;

/**
 * The line colour of the crop, or null: the darkest 4-bit colour bucket that
 * is common enough and mostly thin (a pixel is thick when all eight pixels
 * half a cell away share its bucket), if it is dark and clearly darker than
 * the picture on average. Yields every 32 pixel rows.
 */
export function* detectLineColor(picture: RgbaPicture, rect: PixelRect, cols: number, rows: number): Steps<Rgb | null> {
  const { width, data } = picture;
  const { x: x0, y: y0, width: w, height: h } = rect;
  const sx = Math.max(1, Math.floor(w / cols / 2));
  const sy = Math.max(1, Math.floor(h / rows / 2));
  const counts = new Int32Array(4096);
  const thin = new Int32Array(4096);
  const sums = new Float64Array(4096 * 3);
  let lumaSum = 0;
  let opaque = 0;

  // Buckets of the rows within sy of the current one, in a ring; -1 for transparent pixels.
  const span = 2 * sy + 1;
  const ring = new Int16Array(span * w);
  const fillRow = (y: number): void => {
    const at = ((y - y0) % span) * w;
    for (let x = 0, p = (y * width + x0) * 4; x < w; x++, p += 4) {
      ring[at + x] = data[p + 3] < 128 ? -1 : ((data[p] >> 4) << 8) | ((data[p + 1] >> 4) << 4) | (data[p + 2] >> 4);
    }
  };
  for (let y = y0; y < Math.min(y0 + h, y0 + sy); y++) fillRow(y);
  for (let y = y0; y < y0 + h; y++) {
    if (y + sy < y0 + h) fillRow(y + sy);
    const here = ((y - y0) % span) * w;
    const up = y - sy >= y0 ? ((y - sy - y0) % span) * w : -1;
    const down = y + sy < y0 + h ? ((y + sy - y0) % span) * w : -1;
    for (let x = 0, p = (y * width + x0) * 4; x < w; x++, p += 4) {
      const b = ring[here + x];
      if (b < 0) continue;
      const r = data[p];
      const g = data[p + 1];
      const bl = data[p + 2];
      lumaSum += luma(r, g, bl);
      opaque++;
      counts[b]++;
      sums[b * 3] += r;
      sums[b * 3 + 1] += g;
      sums[b * 3 + 2] += bl;
      const thick =
        up >= 0 &&
        down >= 0 &&
        x - sx >= 0 &&
        x + sx < w &&
        ring[here + x - sx] === b &&
        ring[here + x + sx] === b &&
        ring[up + x] === b &&
        ring[down + x] === b &&
        ring[up + x - sx] === b &&
        ring[up + x + sx] === b &&
        ring[down + x - sx] === b &&
        ring[down + x + sx] === b;
      if (!thick) thin[b]++;
    }
    if ((y - y0 + 1) % PIXEL_ROW_STRIDE === 0 && y + 1 < y0 + h) yield (y - y0 + 1) / h;
  }
  if (opaque === 0) return null;
  const minCount = Math.max(6, 0.002 * opaque);
  let best = -1;
  let bestLuma = Infinity;
  for (let b = 0; b < 4096; b++) {
    if (counts[b] < minCount || thin[b] / counts[b] < 0.6) continue;
    const meanLuma = luma(sums[b * 3], sums[b * 3 + 1], sums[b * 3 + 2]) / counts[b];
    if (meanLuma < bestLuma) {
      bestLuma = meanLuma;
      best = b;
    }
  }
  if (best < 0 || bestLuma > LINE_MAX_LUMA || lumaSum / opaque - bestLuma < LINE_MIN_CONTRAST) return null;
  const [r, g, b] = [0, 1, 2].map((q) => Math.round(sums[best * 3 + q] / counts[best]));
  return { r, g, b };
}

/**
 * Cells enough of whose pixels are near the line colour (largest channel
 * difference at most 32) take it: a share of 0.3, or 0.5 for cells that are
 * mostly transparent. Protected cells never do. Writes `colors`; answers the
 * line-forced flags. Yields every 16 rows of cells.
 */
export function* forceLineCells(
  picture: RgbaPicture,
  rect: PixelRect,
  cols: number,
  rows: number,
  line: Rgb,
  colors: Uint8Array,
  protectedCells: Uint8Array | null,
): Steps<Uint8Array> {
  const { width, data } = picture;
  const colSpans = cellSpans(cols, rect.x, rect.width);
  const rowSpans = cellSpans(rows, rect.y, rect.height);
  const forced = new Uint8Array(cols * rows);
  // Channel values within 32 of the line colour's, per channel.
  const near = (c: number) => Uint8Array.from({ length: 256 }, (_, v) => (Math.abs(v - c) <= 32 ? 1 : 0));
  const nearR = near(line.r);
  const nearG = near(line.g);
  const nearB = near(line.b);
  for (let row = 0; row < rows; row++) {
    const y0 = rowSpans[row * 2];
    const y1 = rowSpans[row * 2 + 1];
    for (let c = 0; c < cols; c++) {
      const i = row * cols + c;
      if (protectedCells?.[i]) continue;
      const x0 = colSpans[c * 2];
      const x1 = colSpans[c * 2 + 1];
      let nearSum = 0;
      let cover = 0;
      for (let y = y0; y < y1; y++) {
        for (let x = x0, p = (y * width + x0) * 4; x < x1; x++, p += 4) {
          const a = data[p + 3];
          cover += a;
          if (nearR[data[p]] & nearG[data[p + 1]] & nearB[data[p + 2]]) nearSum += a;
        }
      }
      const n = (y1 - y0) * (x1 - x0);
      const threshold = cover / 255 / n < 0.75 ? 0.5 : 0.3;
      if (nearSum / 255 / n + 1e-9 >= threshold) {
        forced[i] = 1;
        colors[i * 3] = line.r;
        colors[i * 3 + 1] = line.g;
        colors[i * 3 + 2] = line.b;
      }
    }
    if ((row + 1) % CELL_ROW_STRIDE === 0 && row + 1 < rows) yield (row + 1) / rows;
  }
  return forced;
}
