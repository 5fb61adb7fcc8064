/**
 * Dark drawn lines (outlines, lettering) thinner than a cell vanish into
 * their surroundings when a picture is averaged into cells. This finds the
 * picture's line colour (a dark colour whose pixels are mostly thin
 * strokes) and forces it into the cells those lines cross.
 */
import type { Rgb } from "../../base/vocabulary";
import { pixelWords } from "../../base/pixel-words";
import { cellSpans } from "../picture/geometry";
import type { PixelRect, RgbaPicture, Steps } from "../types";

const LINE_MAX_LUMA = 110;
const LINE_MIN_CONTRAST = 35;
/** A pixel is near the line colour when no channel differs by more than this. */
const NEAR = 32;
const PIXEL_ROW_STRIDE = 32;
const CELL_ROW_STRIDE = 16;

const luma = (r: number, g: number, b: number) => 0.2126 * r + 0.7152 * g + 0.0722 * b;

/** The line colour a picture was found to have, and what detection learnt for forcing it. */
export interface LineColor {
  readonly rgb: Rgb;
  /**
   * Per cell, `DARK_BANDS` counts of the pixels (of any opacity but none)
   * dark enough to lie near some line colour, by the luma of their bucket's
   * darkest corner in bands of 16; forcing
   * reads only the cells with enough pixels in the bands near its colour.
   * Null when a pixel can fall in more than one cell (fewer pixels than
   * cells).
   */
  readonly darkPixels: Uint16Array | Int32Array | null;
}

/**
 * What the detection gathers: per 4-bit bucket that may hold the line colour,
 * opaque pixels, thin pixels and channel sums; over all opaque pixels, their
 * number and channel totals (whole numbers, so exact in any order).
 */
export interface LineTally {
  readonly counts: Int32Array;
  readonly thin: Int32Array;
  readonly sums: Float64Array;
  /** Opaque pixels, then the red, green and blue totals. */
  readonly totals: Float64Array;
}

/** The luma of a 4-bit bucket's darkest corner: no pixel of the bucket is darker. */
const darkestLuma = (b: number) => luma((b >> 8) << 4, ((b >> 4) & 15) << 4, (b & 15) << 4);
/**
 * The buckets whose darkest corner is at most the line luma (with a margin):
 * no pixel of another bucket can bring its mean below the line luma, so only
 * these are tallied and tested for thinness.
 */
const MAY_BE_LINE = Uint8Array.from({ length: 4096 }, (_, b) => (darkestLuma(b) <= LINE_MAX_LUMA + 1 ? 1 : 0));
/** Luma bands of 16 by which the pixels that may be near a line colour are counted per cell. */
export const DARK_BANDS = 10;
const NOT_DARK = 255;
/**
 * The band of each bucket's darkest corner, or NOT_DARK for the buckets that
 * cannot hold a pixel near any line colour: a line colour's luma is at most
 * the line luma (and half a step of rounding), a pixel near it at most NEAR
 * more in every channel, so its luma at most NEAR more.
 */
const DARK_BAND = Uint8Array.from({ length: 4096 }, (_, b) =>
  darkestLuma(b) <= LINE_MAX_LUMA + NEAR + 1 ? Math.floor(darkestLuma(b) / 16) : NOT_DARK,
);

/** Where detection counts the pixels that may be near a line colour: the counts, where each pixel column's cell has its counts in a row of cells, and where the row of cells at hand starts. */
interface DarkCount {
  readonly counts: Uint16Array | Int32Array;
  readonly columnAt: Int32Array;
  rowAt: number;
}

/**
 * The 4-bit bucket of every pixel of a row (-1 for transparent ones) into
 * `ring` from `at`, and the row's opaque pixels and their channels into the
 * picture's totals; pixels that are not wholly transparent and may be near a
 * line colour are counted in their cells. `p` is the word of the row's first
 * pixel.
 */
function bucketRow(
  words: Uint32Array,
  p: number,
  w: number,
  ring: Int16Array,
  at: number,
  totals: Float64Array,
  dark: DarkCount | null,
): void {
  let opaque = 0;
  let tr = 0;
  let tg = 0;
  let tb = 0;
  for (let x = 0; x < w; x++, p++) {
    const v = words[p];
    const a = v >>> 24;
    const b = ((v & 0xf0) << 4) | ((v >>> 8) & 0xf0) | ((v >>> 20) & 0x0f);
    if (a < 128) ring[at + x] = -1;
    else {
      ring[at + x] = b;
      opaque++;
      tr += v & 255;
      tg += (v >>> 8) & 255;
      tb += (v >>> 16) & 255;
    }
    if (dark !== null && a > 0 && DARK_BAND[b] !== NOT_DARK)
      dark.counts[dark.rowAt + dark.columnAt[x] + DARK_BAND[b]]++;
  }
  totals[0] += opaque;
  totals[1] += tr;
  totals[2] += tg;
  totals[3] += tb;
}

/** The dark pixel counts of `length` of a grid's `cells` cells of at most `cellPixels` pixels: two bytes a count when no cell of the grid holds more. */
const darkCounts = (cells: number, cellPixels: number, length = cells) =>
  cellPixels < 65_536 ? new Uint16Array(length * DARK_BANDS) : new Int32Array(length * DARK_BANDS);

/** The cell of every one of `length` pixels split into `n` cells, when no pixel falls in two cells; null otherwise. */
function cellOfPixel(n: number, length: number): Int32Array | null {
  if (length < n) return null;
  const spans = cellSpans(n, 0, length);
  const cells = new Int32Array(length);
  for (let c = 0; c < n; c++) cells.fill(c, spans[c * 2], spans[c * 2 + 1]);
  return cells;
}

/**
 * Adds one row's pixels that may be line pixels to the tally, `p` being
 * the word of its first pixel. `here`, `up` and `down` are the ring offsets of the row and of the rows sy above and
 * below (-1 outside the crop). A pixel is thick when the eight pixels
 * (±sx, ±sy) away are inside the crop and in its bucket; every other opaque
 * pixel is thin.
 */
function tallyRow(
  words: Uint32Array,
  p: number,
  w: number,
  sx: number,
  ring: Int16Array,
  here: number,
  up: number,
  down: number,
  tally: LineTally,
): void {
  const { counts, thin, sums } = tally;
  // Pixels whose lateral neighbours are inside the crop; the rest are thin.
  const from = up >= 0 && down >= 0 ? sx : w;
  const to = Math.max(from, w - sx);
  for (let x = 0; x < w; x++, p++) {
    const b = ring[here + x];
    if (b < 0 || !MAY_BE_LINE[b]) continue;
    counts[b]++;
    const v = words[p];
    const s = b * 3;
    sums[s] += v & 255;
    sums[s + 1] += (v >>> 8) & 255;
    sums[s + 2] += (v >>> 16) & 255;
    if (
      x < from ||
      x >= to ||
      ring[here + x - sx] !== b ||
      ring[here + x + sx] !== b ||
      ring[up + x] !== b ||
      ring[down + x] !== b ||
      ring[up + x - sx] !== b ||
      ring[up + x + sx] !== b ||
      ring[down + x - sx] !== b ||
      ring[down + x + sx] !== b
    ) {
      thin[b]++;
    }
  }
}

/** An empty tally. */
const newTally = (): LineTally => ({
  counts: new Int32Array(4096),
  thin: new Int32Array(4096),
  sums: new Float64Array(4096 * 3),
  totals: new Float64Array(4),
});

/** What a band of the crop's pixel rows adds to the line colour's detection: its tally and its cells' dark pixel counts. */
export interface LineBandTally {
  readonly tally: LineTally;
  /** Per cell of the band's rows of cells, as `LineColor.darkPixels`; null as there. */
  readonly darkPixels: Uint16Array | Int32Array | null;
}

/**
 * Where the pixels of a picture are read from: its words from pixel row
 * `top` on (0 for the whole picture; a band of rows copied out of it starts
 * further down).
 */
export interface PixelRows {
  readonly words: Uint32Array;
  readonly width: number;
  readonly top: number;
}

/**
 * The first pixel row of each row of cells, for splitting the crop's pixel
 * rows between bands of cell rows: `rows + 1` entries, the last the crop's
 * end. Every pixel row lies in exactly one band, also when a pixel row
 * falls in two cells.
 */
export const bandStarts = (rect: PixelRect, rows: number): Int32Array =>
  Int32Array.from({ length: rows + 1 }, (_, r) => rect.y + Math.floor((r * rect.height) / rows));

/**
 * Line detection over the crop's pixel rows `from` to `to`, which start
 * cell rows `r0` to `r1`: the rows sy above and below are bucketed for the
 * thin test only. `run(until)` tallies the rows up to `until`. The whole
 * crop in one band is the detection of the picture.
 */
export function lineTallier(
  { words, width, top }: PixelRows,
  rect: PixelRect,
  cols: number,
  rows: number,
  band: { from: number; to: number; r0: number; r1: number },
): { result: LineBandTally; run: (until: number) => void } {
  const { x: x0, y: y0, width: w, height: h } = rect;
  const { from, to, r0, r1 } = band;
  const sx = Math.max(1, Math.floor(w / cols / 2));
  const sy = Math.max(1, Math.floor(h / rows / 2));
  const tally = newTally();
  const span = 2 * sy + 1;
  const ring = new Int16Array(span * w);
  const ringAt = (y: number) => ((y - y0) % span) * w;
  const rowStart = (y: number) => (y - top) * width + x0;
  const y1 = y0 + h;
  const cellOfColumn = cellOfPixel(cols, w);
  const cellOfRow = cellOfPixel(rows, h);
  const dark: DarkCount | null =
    cellOfColumn && cellOfRow
      ? {
          counts: darkCounts(cols * rows, Math.ceil(w / cols) * Math.ceil(h / rows), (r1 - r0) * cols),
          columnAt: cellOfColumn.map((c) => c * DARK_BANDS),
          rowAt: 0,
        }
      : null;
  // The rows of the halo are bucketed into a tally of their own, which is dropped.
  const halo = new Float64Array(4);
  const bucket = (y: number) => {
    const own = y >= from && y < to;
    if (own && dark) dark.rowAt = (cellOfRow![y - y0] - r0) * cols * DARK_BANDS;
    bucketRow(words, rowStart(y), w, ring, ringAt(y), own ? tally.totals : halo, own ? dark : null);
  };
  for (let y = Math.max(y0, from - sy); y < Math.min(y1, from + sy); y++) bucket(y);
  let y = from;
  const run = (until: number) => {
    for (; y < until; y++) {
      if (y + sy < y1) bucket(y + sy);
      const up = y - sy >= y0 ? ringAt(y - sy) : -1;
      const down = y + sy < y1 ? ringAt(y + sy) : -1;
      tallyRow(words, rowStart(y), w, sx, ring, ringAt(y), up, down, tally);
    }
  };
  return { result: { tally, darkPixels: dark && dark.counts }, run };
}

/** The bands' tallies added up: whole numbers, so the sums are the same in any order. */
export function addTallies(tallies: readonly LineTally[]): LineTally {
  const sum = newTally();
  for (const t of tallies) {
    for (let b = 0; b < 4096; b++) {
      sum.counts[b] += t.counts[b];
      sum.thin[b] += t.thin[b];
    }
    for (let q = 0; q < sum.sums.length; q++) sum.sums[q] += t.sums[q];
    for (let q = 0; q < 4; q++) sum.totals[q] += t.totals[q];
  }
  return sum;
}

/**
 * The line colour a tally shows, or null: the darkest 4-bit colour bucket
 * that is common enough and mostly thin, if it is dark and clearly darker
 * than the picture on average.
 */
export function lineColorOfTally({ counts, thin, sums, totals }: LineTally): Rgb | null {
  // The average luma of the opaque pixels, from the exact channel totals.
  const opaque = totals[0];
  if (opaque === 0) return null;
  const averageLuma = luma(totals[1], totals[2], totals[3]) / opaque;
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
  if (best < 0 || bestLuma > LINE_MAX_LUMA || averageLuma - bestLuma < LINE_MIN_CONTRAST) return null;
  const [r, g, b] = [0, 1, 2].map((q) => Math.round(sums[best * 3 + q] / counts[best]));
  return { r, g, b };
}

/**
 * The line colour of the crop, or null (`lineColorOfTally`; a pixel is
 * thick when all eight pixels half a cell away share its bucket). One pass
 * over the pixels, keeping the buckets of the 2 × sy + 1 rows around the
 * current one in a ring. Yields every 32 pixel rows.
 */
export function* detectLineColor(
  picture: RgbaPicture,
  rect: PixelRect,
  cols: number,
  rows: number,
): Steps<LineColor | null> {
  const { y: y0, height: h } = rect;
  const y1 = y0 + h;
  const pixels = { words: pixelWords(picture), width: picture.width, top: 0 };
  const { result, run } = lineTallier(pixels, rect, cols, rows, { from: y0, to: y1, r0: 0, r1: rows });
  for (let y = y0; y < y1; ) {
    const until = Math.min(y1, y + PIXEL_ROW_STRIDE);
    run(until);
    y = until;
    if (y < y1) yield (y - y0) / h;
  }
  const rgb = lineColorOfTally(result.tally);
  return rgb && { rgb, darkPixels: result.darkPixels };
}

/** What forcing a line colour reads per pixel and per cell, worked out once for the colour. */
interface LineForcing {
  readonly line: Rgb;
  readonly nearR: Uint8Array;
  readonly nearG: Uint8Array;
  readonly nearB: Uint8Array;
  readonly bandFrom: number;
  readonly bandTo: number;
}

function lineForcing(line: Rgb): LineForcing {
  // Channel values within 32 of the line colour's, per channel.
  const near = (c: number) => Uint8Array.from({ length: 256 }, (_, v) => (Math.abs(v - c) <= NEAR ? 1 : 0));
  // A pixel near the line colour is within NEAR of its luma, and its bucket's darkest corner less than 16 below the pixel.
  const lineLuma = luma(line.r, line.g, line.b);
  return {
    line,
    nearR: near(line.r),
    nearG: near(line.g),
    nearB: near(line.b),
    bandFrom: Math.max(0, Math.floor((lineLuma - NEAR - 17) / 16)),
    bandTo: Math.min(DARK_BANDS - 1, Math.floor((lineLuma + NEAR + 1) / 16)),
  };
}

/**
 * Flags in `forced` from `at` on the cells of cell row `row` that the line
 * colour takes, protected ones (`protectedCells`, by the cell's index in the
 * grid) left out; `darkPixels` holds the counts of the cells from `darkAt`
 * on. Pixel rows as in `rowSpans`, counted in the rows of `words`.
 */
function forceCellRow(
  words: Uint32Array,
  width: number,
  colSpans: Int32Array,
  rowSpans: Int32Array,
  row: number,
  forcing: LineForcing,
  darkPixels: Uint16Array | Int32Array | null,
  darkAt: number,
  protectedCells: Uint8Array | null,
  forced: Uint8Array,
  at: number,
): void {
  const { nearR, nearG, nearB, bandFrom, bandTo } = forcing;
  const cols = colSpans.length / 2;
  const y0 = rowSpans[row * 2];
  const y1 = rowSpans[row * 2 + 1];
  for (let c = 0; c < cols; c++) {
    if (protectedCells?.[row * cols + c]) continue;
    const x0 = colSpans[c * 2];
    const x1 = colSpans[c * 2 + 1];
    const n = (y1 - y0) * (x1 - x0);
    if (darkPixels) {
      // An upper bound of the near pixels; the least share that forces a cell is 0.3.
      let possible = 0;
      const d = (darkAt + c) * DARK_BANDS;
      for (let band = bandFrom; band <= bandTo; band++) possible += darkPixels[d + band];
      if (possible / n + 1e-9 < 0.3) continue;
    }
    let nearSum = 0;
    let cover = 0;
    for (let y = y0; y < y1; y++) {
      for (let p = y * width + x0, end = y * width + x1; p < end; p++) {
        const v = words[p];
        const a = v >>> 24;
        cover += a;
        if (nearR[v & 255] & nearG[(v >>> 8) & 255] & nearB[(v >>> 16) & 255]) nearSum += a;
      }
    }
    const threshold = cover / 255 / n < 0.75 ? 0.5 : 0.3;
    if (nearSum / 255 / n + 1e-9 >= threshold) forced[at + c] = 1;
  }
}

/**
 * The cells of cell rows `r0` to `r1` that the line colour takes, as a band
 * worker finds them (protection is left to the caller): one flag per cell
 * of the band. `darkPixels` are the band's counts from `tallyLineBand`.
 */
export function forceLineBand(
  { words, width, top }: PixelRows,
  rect: PixelRect,
  cols: number,
  rows: number,
  band: { r0: number; r1: number },
  line: Rgb,
  darkPixels: Uint16Array | Int32Array | null,
): Uint8Array {
  const colSpans = cellSpans(cols, rect.x, rect.width);
  const rowSpans = cellSpans(rows, rect.y - top, rect.height);
  const forcing = lineForcing(line);
  const forced = new Uint8Array((band.r1 - band.r0) * cols);
  for (let row = band.r0; row < band.r1; row++) {
    const at = (row - band.r0) * cols;
    forceCellRow(words, width, colSpans, rowSpans, row, forcing, darkPixels, at, null, forced, at);
  }
  return forced;
}

/** The line colour written into the cells flagged in `forced`. */
export function paintLineCells(colors: Uint8Array, forced: Uint8Array, line: Rgb): void {
  for (let i = 0; i < forced.length; i++) {
    if (!forced[i]) continue;
    colors[i * 3] = line.r;
    colors[i * 3 + 1] = line.g;
    colors[i * 3 + 2] = line.b;
  }
}

/**
 * Cells enough of whose pixels are near the line colour (largest channel
 * difference at most 32) take it: a share of 0.3, or 0.5 for cells that are
 * mostly transparent. Protected cells never do, and cells with too few
 * pixels in the luma bands near the colour's cannot, so their pixels are not
 * read. Writes `colors`; answers the line-forced flags. Yields every 16 rows
 * of cells.
 */
export function* forceLineCells(
  picture: RgbaPicture,
  rect: PixelRect,
  cols: number,
  rows: number,
  { rgb: line, darkPixels }: LineColor,
  colors: Uint8Array,
  protectedCells: Uint8Array | null,
): Steps<Uint8Array> {
  const { width } = picture;
  const words = pixelWords(picture);
  const colSpans = cellSpans(cols, rect.x, rect.width);
  const rowSpans = cellSpans(rows, rect.y, rect.height);
  const forced = new Uint8Array(cols * rows);
  const forcing = lineForcing(line);
  for (let row = 0; row < rows; row++) {
    const at = row * cols;
    forceCellRow(words, width, colSpans, rowSpans, row, forcing, darkPixels, at, protectedCells, forced, at);
    if ((row + 1) % CELL_ROW_STRIDE === 0 && row + 1 < rows) yield (row + 1) / rows;
  }
  paintLineCells(colors, forced, line);
  return forced;
}
