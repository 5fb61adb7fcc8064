/**
 * Enlarging small pictures before sampling, so that area sampling does not
 * work on too few pixels: when to do it, by how much, and the cubic resampler.
 */
import type { RgbaPicture } from "../types";

/** The longest side an enlarged picture may reach. */
const MAX_SIDE = 2048;

/**
 * The size to enlarge to before converting into a cols × rows chart, or null
 * when the picture already has pixels enough: only pictures whose longer side
 * is under twice the larger chart side, by at most 4 and to at most 2,048
 * pixels, and never by a hair (a factor of 1.05 or less).
 */
export function enlargePlan(
  width: number,
  height: number,
  cols: number,
  rows: number,
): { width: number; height: number } | null {
  const longer = Math.max(width, height);
  const chart = Math.max(cols, rows);
  if (!(longer < 2 * chart)) return null;
  const factor = Math.min(4, (2 * chart) / longer, MAX_SIDE / longer);
  if (factor <= 1.05) return null;
  return { width: Math.max(1, Math.round(width * factor)), height: Math.max(1, Math.round(height * factor)) };
}

/**
 * Whether a picture is a small flat-coloured graphic (a logo or clip art)
 * rather than a photograph: at most 512 pixels on its longer side and under
 * twice the larger chart side, at least 16 opaque pixels, five colour buckets
 * (4 bits a channel) holding 55 % of them, and of the neighbouring pixel
 * pairs that differ at all (channel sum above 6) at most 65 % differing softly
 * (under 40), since photographs are full of soft steps.
 */
export function isSmallGraphic(picture: RgbaPicture, cols: number, rows: number): boolean {
  const { width, height, data } = picture;
  const longer = Math.max(width, height);
  if (longer > 512 || !(longer < 2 * Math.max(cols, rows))) return false;
  const buckets = new Uint32Array(4096);
  let opaque = 0;
  let differing = 0;
  let soft = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const p = (y * width + x) * 4;
      if (data[p + 3] < 128) continue;
      opaque++;
      buckets[((data[p] >> 4) << 8) | ((data[p + 1] >> 4) << 4) | (data[p + 2] >> 4)]++;
      if (x + 1 < width && data[p + 7] >= 128) {
        const diff =
          Math.abs(data[p] - data[p + 4]) + Math.abs(data[p + 1] - data[p + 5]) + Math.abs(data[p + 2] - data[p + 6]);
        if (diff > 6) {
          differing++;
          if (diff < 40) soft++;
        }
      }
    }
  }
  if (opaque < 16) return false;
  const top = Array.from(buckets)
    .sort((a, b) => b - a)
    .slice(0, 5)
    .reduce((sum, v) => sum + v, 0);
  if (top < 0.55 * opaque) return false;
  return differing === 0 || soft <= 0.65 * differing;
}

/** Keys' cubic convolution kernel with a = -0.5. */
function keys(x: number): number {
  const a = -0.5;
  const t = Math.abs(x);
  if (t <= 1) return (a + 2) * t * t * t - (a + 3) * t * t + 1;
  if (t < 2) return a * t * t * t - 5 * a * t * t + 8 * a * t - 4 * a;
  return 0;
}

/** For each destination index, four source taps (clamped) and their weights. */
function taps(source: number, destination: number): { index: Int32Array; weight: Float64Array } {
  const index = new Int32Array(destination * 4);
  const weight = new Float64Array(destination * 4);
  for (let i = 0; i < destination; i++) {
    const centre = ((i + 0.5) * source) / destination - 0.5;
    const base = Math.floor(centre);
    for (let k = 0; k < 4; k++) {
      const s = base - 1 + k;
      index[i * 4 + k] = Math.min(source - 1, Math.max(0, s));
      weight[i * 4 + k] = keys(centre - s);
    }
  }
  return { index, weight };
}

/**
 * The picture resampled to width × height with the cubic kernel, rows first
 * and then columns, on premultiplied colour so that transparent pixels lend
 * no colour to their neighbours.
 */
export function enlargePicture(picture: RgbaPicture, width: number, height: number): RgbaPicture {
  const { width: sw, height: sh, data } = picture;
  const across = taps(sw, width);
  const down = taps(sh, height);
  const premultiplied = new Float64Array(sw * sh * 4);
  for (let i = 0; i < sw * sh; i++) {
    const a = data[i * 4 + 3];
    for (let c = 0; c < 3; c++) premultiplied[i * 4 + c] = (data[i * 4 + c] * a) / 255;
    premultiplied[i * 4 + 3] = a;
  }
  const rowPass = new Float64Array(width * sh * 4);
  for (let y = 0; y < sh; y++) {
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 4; k++) {
        const from = (y * sw + across.index[x * 4 + k]) * 4;
        const w = across.weight[x * 4 + k];
        for (let c = 0; c < 4; c++) rowPass[(y * width + x) * 4 + c] += w * premultiplied[from + c];
      }
    }
  }
  const out = new Uint8ClampedArray(width * height * 4);
  const sum = [0, 0, 0, 0];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      sum.fill(0);
      for (let k = 0; k < 4; k++) {
        const from = (down.index[y * 4 + k] * width + x) * 4;
        const w = down.weight[y * 4 + k];
        for (let c = 0; c < 4; c++) sum[c] += w * rowPass[from + c];
      }
      const p = (y * width + x) * 4;
      // Colour is divided by the unrounded alpha, so a flat colour comes back exactly.
      const alpha = Math.min(255, Math.max(0, sum[3]));
      const rounded = Math.round(alpha);
      for (let c = 0; c < 3; c++)
        out[p + c] = rounded === 0 ? 0 : Math.round(Math.min(255, Math.max(0, (sum[c] * 255) / alpha)));
      out[p + 3] = rounded;
    }
  }
  return { width, height, data: out };
}
