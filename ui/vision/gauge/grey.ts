// The greyscale pictures the gauge reader analyses: the swatch photo
// box-averaged to a longer side of 1400 (ruler), 480 (swatch finding) or
// 1600 pixels (counting), each made once per photo and kept with it.
import type { RgbaPicture } from "../../base/services/types";

export interface GreyPicture {
  readonly width: number;
  readonly height: number;
  /** Brightness 0–255 (weights 0.299, 0.587, 0.114), rows top to bottom. */
  readonly data: Float32Array;
  /** Analysis pixels per photo pixel across and down. */
  readonly scaleX: number;
  readonly scaleY: number;
}

/** The photo's greyscale at a longer side of at most `side` pixels: each pixel the mean of the photo pixels it covers. */
export function greyPicture(photo: RgbaPicture, side: number): GreyPicture {
  const { width, height, data } = photo;
  const shrink = Math.min(1, side / Math.max(width, height));
  const w = Math.max(1, Math.round(width * shrink));
  const h = Math.max(1, Math.round(height * shrink));
  const sums = new Float64Array(w * h);
  const counts = new Uint32Array(w * h);
  const column = new Uint32Array(width);
  for (let x = 0; x < width; x++) column[x] = Math.min(w - 1, Math.floor((x * w) / width));
  for (let y = 0; y < height; y++) {
    const row = Math.min(h - 1, Math.floor((y * h) / height)) * w;
    let p = y * width * 4;
    for (let x = 0; x < width; x++, p += 4) {
      const i = row + column[x];
      sums[i] += 0.299 * data[p] + 0.587 * data[p + 1] + 0.114 * data[p + 2];
      counts[i]++;
    }
  }
  const grey = new Float32Array(w * h);
  for (let i = 0; i < grey.length; i++) grey[i] = sums[i] / counts[i];
  return { width: w, height: h, data: grey, scaleX: w / width, scaleY: h / height };
}

/** The greyscale pictures made of one photo so far, by longer side. */
export type GreyPictures = Map<number, GreyPicture>;

/** The photo's greyscale at `side`, made on first use and kept in `kept`. */
export function keptGrey(photo: RgbaPicture, side: number, kept: GreyPictures): GreyPicture {
  let grey = kept.get(side);
  if (!grey) {
    grey = greyPicture(photo, side);
    kept.set(side, grey);
  }
  return grey;
}

/** A point of the analysis picture in photo pixels (pixel centres matched). */
export const toPhoto = (grey: GreyPicture, x: number, y: number): { x: number; y: number } => ({
  x: (x + 0.5) / grey.scaleX - 0.5,
  y: (y + 0.5) / grey.scaleY - 0.5,
});

/** A photo point in the analysis picture's pixels. */
export const toAnalysis = (grey: GreyPicture, x: number, y: number): { x: number; y: number } => ({
  x: (x + 0.5) * grey.scaleX - 0.5,
  y: (y + 0.5) * grey.scaleY - 0.5,
});

/** Analysis pixels per photo pixel, the mean of both directions. */
export const meanScale = (grey: GreyPicture): number => (grey.scaleX + grey.scaleY) / 2;
