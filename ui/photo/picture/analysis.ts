/** Tells pixel art from photographs: distinct colours, transparency and the pixel block size. */
import type { RgbaPicture } from "../types";
import { pixelWords } from "../../base/pixel-words";

export interface PictureAnalysis {
  /** Distinct opaque colours, counted up to limit + 1. */
  readonly distinctColors: number;
  readonly hasTransparency: boolean;
  /** Side of the square blocks the art is drawn in (1 when not blocky). */
  readonly pixelScale: number;
  readonly looksLikePixelArt: boolean;
}

const PIXEL_ART_COLORS = 64;
const PIXEL_ART_SIDE = 300;

const gcd = (a: number, b: number): number => {
  while (b) [a, b] = [b, a % b];
  return a;
};

function pixelKeys(picture: RgbaPicture): Int32Array {
  const { data } = picture;
  const keys = new Int32Array(picture.width * picture.height);
  for (let i = 0, p = 0; i < keys.length; i++, p += 4) {
    keys[i] = data[p + 3] < 128 ? -1 : (data[p] << 16) | (data[p + 1] << 8) | data[p + 2];
  }
  return keys;
}

/**
 * The side of the square blocks a blown-up pixel-art picture is made of:
 * the greatest common divisor of the sides and of the runs of equal pixels
 * along sampled rows and columns, confirmed on every block; 1 otherwise.
 */
export function pixelBlockSize(picture: RgbaPicture): number {
  const { width, height } = picture;
  let g = gcd(width, height);
  if (g === 1) return 1;
  const keys = pixelKeys(picture);
  const runsAlong = (count: number, length: number, at: (line: number, i: number) => number, step: number): boolean => {
    for (let line = 0; line < count; line += step) {
      let run = 1;
      for (let i = 1; i <= length; i++) {
        if (i < length && keys[at(line, i)] === keys[at(line, i - 1)]) {
          run++;
          continue;
        }
        g = gcd(g, run);
        if (g === 1) return false;
        run = 1;
      }
    }
    return true;
  };
  if (!runsAlong(height, width, (y, x) => y * width + x, Math.max(1, Math.floor(height / 64)))) return 1;
  if (!runsAlong(width, height, (x, y) => y * width + x, Math.max(1, Math.floor(width / 64)))) return 1;
  for (let by = 0; by < height; by += g) {
    for (let bx = 0; bx < width; bx += g) {
      const key = keys[by * width + bx];
      for (let y = by; y < by + g; y++) {
        for (let x = bx; x < bx + g; x++) if (keys[y * width + x] !== key) return 1;
      }
    }
  }
  return g;
}

/** Counts colours up to `limit` + 1, notes transparency and decides whether the picture looks like pixel art. */
export function analysePicture(picture: RgbaPicture, limit = 256): PictureAnalysis {
  const words = pixelWords(picture);
  const colors = new Set<number>();
  let hasTransparency = false;
  let i = 0;
  for (; i < words.length && colors.size <= limit; i++) {
    const v = words[i];
    if (v >>> 24 < 128) hasTransparency = true;
    else colors.add(v & 0xffffff);
  }
  // Past the colour limit only transparency is left to find.
  for (; i < words.length && !hasTransparency; i++) hasTransparency = words[i] >>> 24 < 128;
  const distinctColors = Math.min(colors.size, limit + 1);
  const pixelScale = distinctColors <= PIXEL_ART_COLORS ? pixelBlockSize(picture) : 1;
  const looksLikePixelArt =
    Math.max(picture.width, picture.height) / pixelScale <= PIXEL_ART_SIDE && distinctColors <= PIXEL_ART_COLORS;
  return { distinctColors, hasTransparency, pixelScale, looksLikePixelArt };
}
