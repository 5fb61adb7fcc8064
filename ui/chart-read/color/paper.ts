import type { Plane, Quad } from "../types";
import { enlargeQuadBy, pointInQuad } from "../../base/page-geometry/quad";

/** A colour page: three planes (red, green, blue), 0..255. */
export interface ColourPage {
  readonly width: number;
  readonly height: number;
  readonly planes: readonly [Plane, Plane, Plane];
}

/**
 * The expected paper white per channel over normalised page coordinates:
 * six coefficients each for 1, x, y, x^2, y^2, xy.
 */
export interface PaperModel {
  readonly coefficients: readonly [Float64Array, Float64Array, Float64Array];
}

/** The model's white of a channel at (x, y), at least 8. */
export function paperWhite(model: PaperModel, channel: number, x: number, y: number): number {
  const k = model.coefficients[channel];
  return Math.max(8, k[0] + k[1] * x + k[2] * y + k[3] * x * x + k[4] * y * y + k[5] * x * y);
}

const flat = (white: number): PaperModel => ({
  coefficients: [0, 1, 2].map(() => Float64Array.of(white, 0, 0, 0, 0, 0)) as unknown as PaperModel["coefficients"],
});

/** Solves the 6 x 6 normal equations in place by Gaussian elimination with partial pivoting; null on a pivot below 1e-9. */
function solve6(a: Float64Array, rhs: Float64Array): Float64Array | null {
  const n = 6;
  for (let col = 0; col < n; col++) {
    let best = col;
    for (let r = col + 1; r < n; r++) if (Math.abs(a[r * n + col]) > Math.abs(a[best * n + col])) best = r;
    if (!(Math.abs(a[best * n + col]) >= 1e-9)) return null;
    for (let c = 0; c < n; c++) [a[col * n + c], a[best * n + c]] = [a[best * n + c], a[col * n + c]];
    [rhs[col], rhs[best]] = [rhs[best], rhs[col]];
    for (let r = col + 1; r < n; r++) {
      const f = a[r * n + col] / a[col * n + col];
      for (let c = col; c < n; c++) a[r * n + c] -= f * a[col * n + c];
      rhs[r] -= f * rhs[col];
    }
  }
  const x = new Float64Array(n);
  for (let r = n - 1; r >= 0; r--) {
    let s = rhs[r];
    for (let c = r + 1; c < n; c++) s -= a[r * n + c] * x[c];
    x[r] = s / a[r * n + r];
  }
  return x;
}

/**
 * Fits the paper model on the page outside the grid (its quad enlarged by
 * 4%): the brighter 60% of the samples, refitted up to three times on the
 * samples brighter than 0.9 x the model. Under 50 samples, every channel is
 * the brightest pixel's brightness (255 when that is 0).
 */
export function fitPaper(page: ColourPage, gridQuad: Quad): PaperModel {
  const { width, height, planes } = page;
  const [R, G, B] = planes.map((p) => p.data);
  const step = Math.max(1, Math.round(Math.sqrt((width * height) / 60_000)));
  const bx = Math.round(0.02 * width);
  const by = Math.round(0.02 * height);
  const around = enlargeQuadBy(gridQuad, 0.04);
  const at: number[] = [];
  for (let y = by; y < height - by; y += step)
    for (let x = bx; x < width - bx; x += step)
      if (!pointInQuad(around, { x: x + 0.5, y: y + 0.5 })) at.push(y * width + x);
  const brightness = (i: number) => (R[i] + G[i] + B[i]) / 3;
  if (at.length < 50) {
    let brightest = 0;
    for (let i = 0; i < width * height; i++) brightest = Math.max(brightest, brightness(i));
    return flat(brightest > 0 ? brightest : 255);
  }
  // Per sample: its brightness, its normalised position and its six terms.
  const count = at.length;
  const bright = new Float64Array(count);
  const px = new Float64Array(count);
  const py = new Float64Array(count);
  const terms6 = new Float64Array(count * 6);
  for (let k = 0; k < count; k++) {
    const i = at[k];
    bright[k] = (R[i] + G[i] + B[i]) / 3;
    const x = i % width;
    const u = (x + 0.5) / width;
    const v = ((i - x) / width + 0.5) / height;
    px[k] = u;
    py[k] = v;
    terms6[k * 6] = 1;
    terms6[k * 6 + 1] = u;
    terms6[k * 6 + 2] = v;
    terms6[k * 6 + 3] = u * u;
    terms6[k * 6 + 4] = v * v;
    terms6[k * 6 + 5] = u * v;
  }
  const cut = bright.slice().sort()[Math.floor(0.4 * count)];
  // The samples each fit takes, in sample order: the first `kept` entries.
  const keep = new Int32Array(count);
  let kept = 0;
  for (let k = 0; k < count; k++) if (bright[k] >= cut) keep[kept++] = k;
  const coefficients = [new Float64Array(6), new Float64Array(6), new Float64Array(6)] as const;
  const model: PaperModel = { coefficients };
  const normal = new Float64Array(36);
  for (let round = 0; round < 3; round++) {
    // The normal matrix is the same for the three channels, and symmetric: its lower half is copied.
    normal.fill(0);
    for (let q = 0; q < kept; q++) {
      const t = keep[q] * 6;
      for (let r = 0; r < 6; r++) {
        const tr = terms6[t + r];
        for (let c = r; c < 6; c++) normal[r * 6 + c] += tr * terms6[t + c];
      }
    }
    for (let r = 1; r < 6; r++) for (let c = 0; c < r; c++) normal[r * 6 + c] = normal[c * 6 + r];
    for (let ch = 0; ch < 3; ch++) {
      const data = planes[ch].data;
      const rhs = new Float64Array(6);
      for (let q = 0; q < kept; q++) {
        const k = keep[q];
        const v = data[at[k]];
        for (let r = 0; r < 6; r++) rhs[r] += terms6[k * 6 + r] * v;
      }
      const solved = solve6(Float64Array.from(normal), rhs);
      if (solved) coefficients[ch].set(solved);
      else coefficients[ch][0] = 255;
    }
    kept = 0;
    for (let k = 0; k < count; k++) {
      const white =
        (paperWhite(model, 0, px[k], py[k]) + paperWhite(model, 1, px[k], py[k]) + paperWhite(model, 2, px[k], py[k])) /
        3;
      if (bright[k] > 0.9 * white) keep[kept++] = k;
    }
    if (kept < 30) break;
  }
  return model;
}

/** A colour corrected at normalised page position (x, y): value / white x 255, clamped. */
export function correctInto(model: PaperModel, x: number, y: number, rgb: Float32Array, at: number): void {
  for (let ch = 0; ch < 3; ch++)
    rgb[at + ch] = Math.min(255, Math.max(0, (rgb[at + ch] / paperWhite(model, ch, x, y)) * 255));
}

/**
 * Corrects the whole page in place, each pixel at its own centre. The
 * model's terms that hang on x alone or on y alone are worked out once per
 * column or row and summed in the order `paperWhite` sums them, so the
 * whites are the same.
 */
export function correctPageInPlace(model: PaperModel, page: ColourPage): void {
  page.planes.forEach((p, ch) => correctPlane(model.coefficients[ch], p.data, page.width, page.height));
}

/** One channel of `correctPageInPlace` with that channel's coefficients. */
function correctPlane(k: Float64Array, data: Float32Array, width: number, height: number): void {
  const kx = new Float64Array(width);
  const kxx = new Float64Array(width);
  const kxy = new Float64Array(width);
  for (let x = 0; x < width; x++) {
    const u = (x + 0.5) / width;
    kx[x] = k[1] * u;
    kxx[x] = k[3] * u * u;
    kxy[x] = k[5] * u;
  }
  const k0 = k[0];
  for (let y = 0; y < height; y++) {
    const v = (y + 0.5) / height;
    const ky = k[2] * v;
    const kyy = k[4] * v * v;
    for (let x = 0, i = y * width; x < width; x++, i++) {
      const white = Math.max(8, k0 + kx[x] + ky + kxx[x] + kyy + kxy[x] * v);
      data[i] = Math.min(255, Math.max(0, (data[i] / white) * 255));
    }
  }
}
