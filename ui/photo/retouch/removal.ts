// Removing a thing from a picture: the grid the removal brush paints on, the
// painted region widened and cut out with a margin (only that crop travels
// to be filled in), the filled pixels taken back where the mask says so, and
// the record of each fill that undo and redo write back.
import { AiToolError } from "../../base/services/errors";
import type { AiMask } from "../../base/services/types";
import { dilateMask } from "../masks/mask";
import { EditMark } from "../masks/edit-layer";
import type { PictureMask, RgbaPicture } from "../types";

/** The longest side of the working picture that removals fill. */
export const REMOVAL_PICTURE_SIDE = 3000;
/** The longest side of the grid the removal brush paints on. */
export const PAINT_GRID_SIDE = 1024;
/** The least margin of picture around the painted region sent to be filled in. */
export const CROP_MARGIN = 96;
export interface GridSize {
  readonly width: number;
  readonly height: number;
}

/** The paint grid of a working picture, and the grid cells per picture pixel. */
export function paintGrid(width: number, height: number): GridSize & { readonly scale: number } {
  const scale = Math.min(1, PAINT_GRID_SIDE / Math.max(width, height));
  return {
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale)),
    scale,
  };
}

/** What a fill sends: the crop's place in the working picture, its pixels and its mask (128 or more = fill in). */
export interface RemovalCrop {
  readonly x: number;
  readonly y: number;
  readonly picture: RgbaPicture;
  readonly mask: AiMask;
}

/** The bounding box [x0, y0, x1, y1] (inclusive) of the values at or above `least`, or null. */
function boundsOf(
  data: ArrayLike<number>,
  width: number,
  height: number,
  least: number,
): [number, number, number, number] | null {
  let x0 = width;
  let y0 = height;
  let x1 = -1;
  let y1 = -1;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (data[y * width + x] < least) continue;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
  }
  return x1 < 0 ? null : [x0, y0, x1, y1];
}

/**
 * The crop a fill sends for the painted grid: the grid taken to the
 * picture's size by nearest sampling, widened by the edges' share of the
 * picture plus one grid cell's worth of pixels, and cut with a margin of at
 * least CROP_MARGIN (or the region's larger side less one), clipped to the
 * picture. Null when nothing painted lies in the picture. Only a window
 * around the painted cells is sampled and widened, which gives the same
 * pixels as doing it to the whole picture.
 */
export function removalCrop(picture: RgbaPicture, grid: PictureMask, edges: number): RemovalCrop | null {
  const { width: w, height: h } = picture;
  const { width: gw, height: gh } = grid;
  const cells = boundsOf(grid.data, gw, gh, 1);
  if (!cells) return null;
  const scale = Math.min(1, PAINT_GRID_SIDE / Math.max(w, h));
  const radius = Math.round(edges * Math.max(w, h)) + Math.max(1, Math.round(1 / scale));
  // Pixels sampling painted cells lie within these bounds (a cell covers pixels ⌈c·w/gw⌉ … ⌈(c+1)·w/gw⌉ − 1).
  const wx0 = Math.max(0, Math.ceil((cells[0] * w) / gw) - radius - 1);
  const wy0 = Math.max(0, Math.ceil((cells[1] * h) / gh) - radius - 1);
  const wx1 = Math.min(w - 1, Math.ceil(((cells[2] + 1) * w) / gw) + radius);
  const wy1 = Math.min(h - 1, Math.ceil(((cells[3] + 1) * h) / gh) + radius);
  const ww = wx1 - wx0 + 1;
  const wh = wy1 - wy0 + 1;
  const sampled = new Uint8Array(ww * wh);
  for (let y = 0; y < wh; y++) {
    const row = Math.min(gh - 1, Math.floor(((y + wy0) * gh) / h)) * gw;
    for (let x = 0; x < ww; x++) {
      if (grid.data[row + Math.min(gw - 1, Math.floor(((x + wx0) * gw) / w))] !== 0) sampled[y * ww + x] = 255;
    }
  }
  const widened = dilateMask({ width: ww, height: wh, data: sampled }, radius);
  const box = boundsOf(widened.data, ww, wh, 128);
  if (!box) return null;
  const [bx0, by0, bx1, by1] = [box[0] + wx0, box[1] + wy0, box[2] + wx0, box[3] + wy0];
  const margin = Math.max(CROP_MARGIN, Math.round(Math.max(bx1 - bx0, by1 - by0)));
  const x = Math.max(0, bx0 - margin);
  const y = Math.max(0, by0 - margin);
  const cw = Math.min(w - 1, bx1 + margin) - x + 1;
  const ch = Math.min(h - 1, by1 + margin) - y + 1;
  const pixels = new Uint8ClampedArray(cw * ch * 4);
  const mask = new Uint8Array(cw * ch);
  for (let row = 0; row < ch; row++) {
    const from = ((y + row) * w + x) * 4;
    pixels.set(picture.data.subarray(from, from + cw * 4), row * cw * 4);
    const wy = y + row - wy0;
    if (wy < 0 || wy >= wh) continue;
    for (let col = 0; col < cw; col++) {
      const wx = x + col - wx0;
      if (wx >= 0 && wx < ww) mask[row * cw + col] = widened.data[wy * ww + wx];
    }
  }
  return { x, y, picture: { width: cw, height: ch, data: pixels }, mask: { width: cw, height: ch, data: mask } };
}

/** The crop with the filled pixels taken from `result` where the mask says so; a result of another size fails. */
export function filledCrop(crop: RemovalCrop, result: RgbaPicture): RgbaPicture {
  const { width, height, data } = crop.picture;
  if (result.width !== width || result.height !== height || result.data.length !== data.length)
    throw new AiToolError("failed", "size changed");
  const after = new Uint8ClampedArray(data);
  for (let i = 0; i < crop.mask.data.length; i++) {
    if (crop.mask.data[i] >= 128) after.set(result.data.subarray(i * 4, i * 4 + 4), i * 4);
  }
  return { width, height, data: after };
}

/** Copies `patch` into `picture` with its top-left corner at (x, y). */
export function pastePicture(picture: RgbaPicture, patch: RgbaPicture, x: number, y: number): void {
  for (let row = 0; row < patch.height; row++) {
    const from = row * patch.width * 4;
    picture.data.set(patch.data.subarray(from, from + patch.width * 4), ((y + row) * picture.width + x) * 4);
  }
}

/** A Smart Select mask as painted grid cells: nearest sampling to the grid, 128 or more painted. */
export function gridFromMask(mask: PictureMask, grid: GridSize): Uint8Array {
  const cells = new Uint8Array(grid.width * grid.height);
  for (let y = 0; y < grid.height; y++) {
    const row = Math.min(mask.height - 1, Math.floor((y * mask.height) / grid.height)) * mask.width;
    for (let x = 0; x < grid.width; x++) {
      const at = row + Math.min(mask.width - 1, Math.floor((x * mask.width) / grid.width));
      if (mask.data[at] >= 128) cells[y * grid.width + x] = EditMark.remove;
    }
  }
  return cells;
}

export interface RemovalEntry {
  readonly rotation: number;
  readonly x: number;
  readonly y: number;
  readonly before: RgbaPicture;
  readonly after: RgbaPicture;
}
