/**
 * Crops, cell spans, letterbox placement and the plain picture operations
 * (rotate, cut out, opaque bounds) shared by every conversion path.
 */
import { ChartLimits } from "../../document";
import { PhotoInputError } from "../errors";
import type { Crop, PixelRect, Place, RgbaPicture } from "../types";

const unit = (v: number): number => (Number.isFinite(v) ? Math.min(1, Math.max(0, v)) : 0);
const clamp = (v: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, v));

/**
 * A crop as `normaliseCrop` made it (a crop of the same shape that it did not
 * make is none). A run makes its crop once, where it begins, and hands it
 * down; what takes a NormalCrop uses it as it is.
 */
class Normalised implements Crop {
  declare private readonly made: true;
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;

  constructor(x: number, y: number, width: number, height: number) {
    this.x = x;
    this.y = y;
    this.width = width;
    this.height = height;
    Object.freeze(this);
  }
}

export type NormalCrop = Normalised;

/**
 * Makes a fractional crop valid: values in 0..1, sides at least `minSide`,
 * inside the picture; no crop is the whole picture. A crop it made already
 * (with sides that long) comes back as it is, so a run's later entry points
 * take the crop its first one made.
 */
export function normaliseCrop(crop: Crop | null | undefined, minSide = 0.001): NormalCrop {
  if (crop instanceof Normalised && crop.width >= minSide && crop.height >= minSide) return crop;
  if (!crop) return WHOLE_PICTURE;
  const width = Math.max(minSide, unit(crop.width));
  const height = Math.max(minSide, unit(crop.height));
  return new Normalised(Math.min(unit(crop.x), 1 - width), Math.min(unit(crop.y), 1 - height), width, height);
}

export const WHOLE_PICTURE: NormalCrop = new Normalised(0, 0, 1, 1);

/** The pixel rectangle of a crop on a width × height picture; never empty. */
export function cropToPixels(crop: NormalCrop, width: number, height: number): PixelRect {
  const { x, y } = crop;
  const x0 = clamp(Math.round(x * width), 0, width - 1);
  const y0 = clamp(Math.round(y * height), 0, height - 1);
  const x1 = Math.max(x0 + 1, Math.min(width, Math.round((x + crop.width) * width)));
  const y1 = Math.max(y0 + 1, Math.min(height, Math.round((y + crop.height) * height)));
  return { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
}

/** A pixel rectangle as fractions of its picture. */
export function pixelsToCrop(rect: PixelRect, width: number, height: number): Crop {
  return { x: rect.x / width, y: rect.y / height, width: rect.width / width, height: rect.height / height };
}

/**
 * Pixel spans of n cells over `length` pixels starting at `offset`, as
 * start/end pairs (end exclusive). Every cell gets at least one pixel, so
 * more cells than pixels repeat pixels.
 */
export function cellSpans(n: number, offset: number, length: number): Int32Array {
  const spans = new Int32Array(n * 2);
  for (let i = 0; i < n; i++) {
    const start = Math.floor((i * length) / n);
    const end = Math.min(length, Math.max(Math.floor(((i + 1) * length) / n), start + 1));
    spans[i * 2] = offset + start;
    spans[i * 2 + 1] = offset + end;
  }
  return spans;
}

/**
 * Calls `visit` for every cell of a cols × rows grid over the crop of a
 * width × height picture, row by row, with the cell's index and its pixel
 * rectangle (x0..x1 by y0..y1, ends exclusive).
 */
export function forEachCellRect(
  crop: NormalCrop,
  width: number,
  height: number,
  cols: number,
  rows: number,
  visit: (cell: number, x0: number, x1: number, y0: number, y1: number) => void,
): void {
  const rect = cropToPixels(crop, width, height);
  const colSpans = cellSpans(cols, rect.x, rect.width);
  const rowSpans = cellSpans(rows, rect.y, rect.height);
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++)
      visit(row * cols + col, colSpans[col * 2], colSpans[col * 2 + 1], rowSpans[row * 2], rowSpans[row * 2 + 1]);
  }
}

/** The largest centred crop of the given width-to-height aspect, as fractions. */
export function centredCrop(width: number, height: number, aspect: number): Crop {
  if (!(Number.isFinite(aspect) && aspect > 0)) return WHOLE_PICTURE;
  const pictureAspect = width / height;
  if (aspect >= pictureAspect) {
    const h = pictureAspect / aspect;
    return { x: 0, y: (1 - h) / 2, width: 1, height: h };
  }
  const w = aspect / pictureAspect;
  return { x: (1 - w) / 2, y: 0, width: w, height: 1 };
}

const chartSide = (v: number, limit: number): number => (Number.isFinite(v) ? clamp(Math.round(v), 1, limit) : 1);

/** Rows that keep a picture's shape at `cols` columns of cells cellAspect wide per unit high. */
export function rowsForCols(cols: number, width: number, height: number, cellAspect: number): number {
  return chartSide((cols * cellAspect * height) / width, ChartLimits.maxRows);
}

/** Columns that keep a picture's shape at `rows` rows. */
export function colsForRows(rows: number, width: number, height: number, cellAspect: number): number {
  return chartSide((rows * width) / (height * cellAspect), ChartLimits.maxCols);
}

/**
 * Where a picture lands, letterboxed, in a chart whose both sides are fixed:
 * centred across when it is narrower by more than a column, centred down when
 * it is shorter by more than a row, else nowhere (it fills the chart).
 */
export function fitPlace(cols: number, rows: number, width: number, height: number, cellAspect: number): Place | null {
  const n = colsForRows(rows, width, height, cellAspect);
  if (n < cols - 1) return { col: Math.floor((cols - n) / 2), row: 0, cols: n, rows };
  const m = rowsForCols(cols, width, height, cellAspect);
  if (m < rows - 1) return { col: 0, row: Math.floor((rows - m) / 2), cols, rows: m };
  return null;
}

/** Whether a place leaves bands, i.e. is not the whole cols × rows grid. */
export function placeApplies(place: Place | null | undefined, cols: number, rows: number): place is Place {
  return !!place && !(place.col === 0 && place.row === 0 && place.cols === cols && place.rows === rows);
}

type CellArray = Uint8Array | Uint16Array | Float32Array;

/** Copies a place-sized array into a full-grid array (zero elsewhere). */
export function placeInGrid<T extends CellArray>(values: T, place: Place, cols: number, rows: number, perCell = 1): T {
  const out = new (values.constructor as new (n: number) => T)(cols * rows * perCell);
  for (let r = 0; r < place.rows; r++) {
    const from = r * place.cols * perCell;
    out.set(values.subarray(from, from + place.cols * perCell), ((place.row + r) * cols + place.col) * perCell);
  }
  return out;
}

/** One-byte flags widened like `placeInGrid`; the input itself when no place applies. */
export function placeMask(flags: Uint8Array, place: Place | null | undefined, cols: number, rows: number): Uint8Array {
  return placeApplies(place, cols, rows) ? placeInGrid(flags, place, cols, rows) : flags;
}

function newPicture(width: number, height: number): { width: number; height: number; data: Uint8ClampedArray } {
  return { width, height, data: new Uint8ClampedArray(width * height * 4) };
}

/** A turn of any number of quarter turns (rounded; negative ones go the other way) as clockwise quarter turns 0..3. */
export const clockwiseTurns = (quarterTurns: number): 0 | 1 | 2 | 3 =>
  (((Math.round(quarterTurns) % 4) + 4) % 4) as 0 | 1 | 2 | 3;

/**
 * The picture turned clockwise by quarter turns (negative turns go the other
 * way); no turn returns the picture itself.
 */
export function rotatePicture(picture: RgbaPicture, quarterTurns: number): RgbaPicture {
  const turns = clockwiseTurns(quarterTurns);
  if (turns === 0) return picture;
  const { width: w, height: h, data } = picture;
  const out = turns === 2 ? newPicture(w, h) : newPicture(h, w);
  const aligned = data.byteOffset % 4 === 0 ? data : data.slice();
  const src = new Uint32Array(aligned.buffer, aligned.byteOffset, w * h);
  const dst = new Uint32Array(out.data.buffer);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      let to: number;
      if (turns === 1) to = x * h + (h - 1 - y);
      else if (turns === 2) to = (h - 1 - y) * w + (w - 1 - x);
      else to = (w - 1 - x) * h + y;
      dst[to] = src[y * w + x];
    }
  }
  return out;
}

/** A copy of a pixel rectangle of the picture. */
export function cropPicture(picture: RgbaPicture, rect: PixelRect): RgbaPicture {
  const { x, y, width, height } = rect;
  const whole = [x, y, width, height].every(Number.isInteger);
  if (!whole || x < 0 || y < 0 || width < 1 || height < 1 || x + width > picture.width || y + height > picture.height) {
    throw new PhotoInputError(
      "art",
      `Crop ${x},${y} ${width}×${height} is not inside the ${picture.width}×${picture.height} picture.`,
    );
  }
  const out = newPicture(width, height);
  for (let r = 0; r < height; r++) {
    const from = ((y + r) * picture.width + x) * 4;
    out.data.set(picture.data.subarray(from, from + width * 4), r * width * 4);
  }
  return out;
}

/** The pixel rectangle of the pixels with alpha >= 128, or null when there are none. */
export function opaqueBounds(picture: RgbaPicture): PixelRect | null {
  const { width, height, data } = picture;
  let x0 = width;
  let x1 = -1;
  let y0 = -1;
  let y1 = -1;
  for (let y = 0; y < height; y++) {
    let p = y * width * 4 + 3;
    for (let x = 0; x < width; x++, p += 4) {
      if (data[p] < 128) continue;
      if (y0 < 0) y0 = y;
      y1 = y;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
    }
  }
  return y0 < 0 ? null : { x: x0, y: y0, width: x1 - x0 + 1, height: y1 - y0 + 1 };
}
