/** Keep-details work on cells: sharpen what is protected, smooth the rest, find the catch-lights in eyes. */
import type { Rgb } from "../../base/vocabulary";
import { LINEAR, encodeLinear, linearCopy } from "../color/oklab";
import { cropToPixels, type NormalCrop } from "../picture/geometry";
import type { RgbaPicture } from "../types";
import type { EyeSpot } from "./keep-details";

/** A cell that takes the highlight colour of an eye. */
export interface Catchlight {
  readonly cell: number;
  readonly rgb: Rgb;
}

/**
 * Unsharp masking of protected opaque cells in linear light: each channel
 * moves away from the mean of the opaque cells around it by `amount`. Reads
 * the colours as they were before the pass.
 */
export function sharpenCells(
  colors: Uint8Array,
  opaque: Uint8Array,
  protectedCells: Uint8Array,
  cols: number,
  rows: number,
  amount: number,
): void {
  if (!(amount > 0)) return;
  const lin = linearCopy(colors);
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const i = row * cols + col;
      if (!protectedCells[i] || !opaque[i]) continue;
      const sum = [0, 0, 0];
      let n = 0;
      for (let r = Math.max(0, row - 1); r <= Math.min(rows - 1, row + 1); r++) {
        for (let c = Math.max(0, col - 1); c <= Math.min(cols - 1, col + 1); c++) {
          const j = r * cols + c;
          if (!opaque[j]) continue;
          for (let k = 0; k < 3; k++) sum[k] += lin[j * 3 + k];
          n++;
        }
      }
      for (let k = 0; k < 3; k++) {
        const v = lin[i * 3 + k];
        colors[i * 3 + k] = encodeLinear(v + amount * (v - sum[k] / n));
      }
    }
  }
}

/**
 * Every unprotected opaque cell becomes the linear-light mean of the
 * unprotected opaque cells in the square of `radius` around it, so the parts
 * the user did not protect get simpler. Reads the colours before the pass.
 */
export function smoothCells(
  colors: Uint8Array,
  opaque: Uint8Array,
  protectedCells: Uint8Array,
  cols: number,
  rows: number,
  radius: number,
): void {
  const rad = Math.round(radius);
  if (!(rad > 0)) return;
  const lin = linearCopy(colors);
  const takes = (j: number) => opaque[j] && !protectedCells[j];
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const i = row * cols + col;
      if (!takes(i)) continue;
      const sum = [0, 0, 0];
      let n = 0;
      for (let r = Math.max(0, row - rad); r <= Math.min(rows - 1, row + rad); r++) {
        for (let c = Math.max(0, col - rad); c <= Math.min(cols - 1, col + rad); c++) {
          const j = r * cols + c;
          if (!takes(j)) continue;
          for (let k = 0; k < 3; k++) sum[k] += lin[j * 3 + k];
          n++;
        }
      }
      for (let k = 0; k < 3; k++) colors[i * 3 + k] = encodeLinear(sum[k] / n);
    }
  }
}

/**
 * The bright highlight in each eye, if it is big enough to show at this
 * chart size: the brightest pixels of the eye (top 3 %, above mean + 2 sd
 * and above 0.25 luminance) give the cell at their centroid and its colour.
 * A cell is listed once; the first eye wins.
 */
export function findCatchlights(
  picture: RgbaPicture,
  crop: NormalCrop,
  cols: number,
  rows: number,
  eyes: readonly EyeSpot[],
  minCells: number,
): Catchlight[] {
  const { width, height, data } = picture;
  const rect = cropToPixels(crop, width, height);
  const cellSide = Math.min(rect.width / cols, rect.height / rows);
  const longer = Math.max(width, height);
  const found: Catchlight[] = [];
  const taken = new Set<number>();
  for (const eye of eyes) {
    const radius = Math.max(2, eye.r * longer);
    const cx = eye.x * width;
    const cy = eye.y * height;
    const pixels: number[] = [];
    const lum: number[] = [];
    for (let y = Math.max(0, Math.floor(cy - radius)); y <= Math.min(height - 1, Math.ceil(cy + radius)); y++) {
      for (let x = Math.max(0, Math.floor(cx - radius)); x <= Math.min(width - 1, Math.ceil(cx + radius)); x++) {
        if ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > radius * radius) continue;
        const p = (y * width + x) * 4;
        pixels.push(y * width + x);
        lum.push(0.2126 * LINEAR[data[p]] + 0.7152 * LINEAR[data[p + 1]] + 0.0722 * LINEAR[data[p + 2]]);
      }
    }
    const n = lum.length;
    if (n < 9) continue;
    const sorted = [...lum].sort((a, b) => a - b);
    const mean = lum.reduce((s, v) => s + v, 0) / n;
    const sd = Math.sqrt(lum.reduce((s, v) => s + (v - mean) ** 2, 0) / n);
    const threshold = Math.max(sorted[Math.floor(0.97 * (n - 1))], mean + 2 * sd, 0.25);
    let count = 0;
    let sx = 0;
    let sy = 0;
    const sum = [0, 0, 0];
    for (let k = 0; k < n; k++) {
      if (lum[k] < threshold) continue;
      const x = pixels[k] % width;
      const y = (pixels[k] - x) / width;
      count++;
      sx += x + 0.5;
      sy += y + 0.5;
      for (let c = 0; c < 3; c++) sum[c] += LINEAR[data[pixels[k] * 4 + c]];
    }
    if (count === 0 || (2 * Math.sqrt(count / Math.PI)) / cellSide < minCells) continue;
    const col = Math.floor(((sx / count - rect.x) * cols) / rect.width);
    const row = Math.floor(((sy / count - rect.y) * rows) / rect.height);
    if (col < 0 || col >= cols || row < 0 || row >= rows) continue;
    const cell = row * cols + col;
    if (taken.has(cell)) continue;
    taken.add(cell);
    found.push({
      cell,
      rgb: { r: encodeLinear(sum[0] / count), g: encodeLinear(sum[1] / count), b: encodeLinear(sum[2] / count) },
    });
  }
  return found;
}
