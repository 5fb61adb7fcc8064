/** Picture masks: checks, cell coverage, bounds, widening, and growing cell flags. */
import { PhotoInputError } from "../errors";
import { forEachCellRect, type NormalCrop } from "../picture/geometry";
import { flagsWhere, type Crop, type PictureMask } from "../types";

/** How far a removal mask is widened, as a fraction of the picture's longer side. */
export const RemoveGrow = Object.freeze({ none: 0, little: 0.006, more: 0.015 });

export function checkMask(mask: PictureMask): void {
  const { width, height } = mask;
  const side = (v: unknown) => typeof v === "number" && Number.isInteger(v) && v >= 1;
  if (!side(width) || !side(height)) {
    throw new PhotoInputError("mask", `Subject mask must be at least 1x1 (got ${width}x${height}).`);
  }
  if (mask.data?.length !== width * height) {
    throw new PhotoInputError("mask", "Subject mask data does not match its size.");
  }
}

/**
 * Sets every pixel of a one-byte-per-pixel picture whose centre lies within
 * `radius` of (cx, cy), in pixels, to `value`; answers whether any changed.
 */
export function paintDisc(
  data: Uint8Array,
  width: number,
  height: number,
  cx: number,
  cy: number,
  radius: number,
  value: number,
): boolean {
  const y0 = Math.max(0, Math.floor(cy - radius));
  const y1 = Math.min(height - 1, Math.ceil(cy + radius));
  const x0 = Math.max(0, Math.floor(cx - radius));
  const x1 = Math.min(width - 1, Math.ceil(cx + radius));
  let changed = false;
  for (let y = y0; y <= y1; y++) {
    for (let x = x0; x <= x1; x++) {
      const dx = x + 0.5 - cx;
      const dy = y + 0.5 - cy;
      const i = y * width + x;
      if (dx * dx + dy * dy <= radius * radius && data[i] !== value) {
        data[i] = value;
        changed = true;
      }
    }
  }
  return changed;
}

/** Per cell, the mean of mask / 255 over the cell's span of the mask (the crop taken on the mask's own size). */
export function maskCellCoverage(mask: PictureMask, crop: NormalCrop, cols: number, rows: number): Float32Array {
  const out = new Float32Array(cols * rows);
  forEachCellRect(crop, mask.width, mask.height, cols, rows, (cell, x0, x1, y0, y1) => {
    let sum = 0;
    for (let y = y0; y < y1; y++) {
      for (let x = x0, p = y * mask.width + x0; x < x1; x++, p++) sum += mask.data[p];
    }
    out[cell] = sum / 255 / ((y1 - y0) * (x1 - x0));
  });
  return out;
}

/** Cells whose mask coverage is at or above the threshold. */
export function maskCells(
  mask: PictureMask,
  crop: NormalCrop,
  cols: number,
  rows: number,
  threshold = 0.5,
): Uint8Array {
  const coverage = maskCellCoverage(mask, crop, cols, rows);
  return flagsWhere(coverage.length, (i) => coverage[i] >= threshold);
}

/** The share of mask pixels that are inside (0 for a mask without pixels). */
export function maskCoverage(mask: PictureMask): number {
  const n = mask.data.length;
  if (n === 0) return 0;
  let inside = 0;
  for (let i = 0; i < n; i++) if (mask.data[i] >= 128) inside++;
  return inside / n;
}

/**
 * The fractional rectangle of the pixels at or above the threshold, widened
 * on every side by margin × the longer side and clipped; null when none.
 */
export function maskBounds(mask: PictureMask, margin = 0.01, threshold = 128): Crop | null {
  const { width, height, data } = mask;
  let x0 = width;
  let x1 = -1;
  let y0 = height;
  let y1 = -1;
  for (let y = 0; y < height; y++) {
    for (let x = 0, p = y * width; x < width; x++, p++) {
      if (data[p] < threshold) continue;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      y1 = y;
    }
  }
  if (x1 < 0) return null;
  const grow = Math.round(margin * Math.max(width, height));
  const left = Math.max(0, x0 - grow);
  const top = Math.max(0, y0 - grow);
  const right = Math.min(width, x1 + 1 + grow);
  const bottom = Math.min(height, y1 + 1 + grow);
  return { x: left / width, y: top / height, width: (right - left) / width, height: (bottom - top) / height };
}

/** Sets every position of one line within `radius` of a set position (sliding window count). */
function dilateLine(
  src: Uint8Array,
  dst: Uint8Array,
  start: number,
  step: number,
  length: number,
  radius: number,
): void {
  let count = 0;
  for (let i = 0; i < Math.min(radius, length); i++) count += src[start + i * step];
  for (let i = 0; i < length; i++) {
    if (i + radius < length) count += src[start + (i + radius) * step];
    if (i - radius - 1 >= 0) count -= src[start + (i - radius - 1) * step];
    dst[start + i * step] = count > 0 ? 1 : 0;
  }
}

/**
 * A 0/255 mask in which every pixel within round(radius) pixels (a square,
 * along rows then columns) of a pixel at or above the threshold is set.
 */
export function dilateMask(mask: PictureMask, radius: number, threshold = 128): PictureMask {
  const { width, height, data } = mask;
  const r = Math.max(0, Math.round(radius));
  const set = flagsWhere(data.length, (i) => data[i] >= threshold);
  if (r > 0) {
    const rowsDone = new Uint8Array(set.length);
    for (let y = 0; y < height; y++) dilateLine(set, rowsDone, y * width, 1, width, r);
    for (let x = 0; x < width; x++) dilateLine(rowsDone, set, x, width, height, r);
  }
  for (let i = 0; i < set.length; i++) set[i] *= 255;
  return { width, height, data: set };
}

/**
 * |steps| rounds of 8-neighbour growth (steps > 0: a cell joins when any
 * neighbour is set) or shrinking (steps < 0: a cell leaves when any neighbour
 * is clear). Positions outside the grid do not count as neighbours.
 */
export function growCells(flags: Uint8Array, cols: number, rows: number, steps: number): Uint8Array {
  let current = flagsWhere(flags.length, (i) => flags[i]);
  const grow = steps > 0;
  for (let round = 0; round < Math.abs(Math.round(steps)); round++) {
    const next = current.slice();
    for (let row = 0; row < rows; row++) {
      for (let col = 0; col < cols; col++) {
        const i = row * cols + col;
        if (current[i] === (grow ? 1 : 0)) continue;
        let change = false;
        for (let dr = -1; dr <= 1 && !change; dr++) {
          for (let dc = -1; dc <= 1; dc++) {
            const r = row + dr;
            const c = col + dc;
            if ((dr || dc) && r >= 0 && r < rows && c >= 0 && c < cols && current[r * cols + c] === (grow ? 1 : 0)) {
              change = true;
              break;
            }
          }
        }
        if (change) next[i] = grow ? 1 : 0;
      }
    }
    current = next;
  }
  return current;
}
