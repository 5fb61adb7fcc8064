// Pictures drawn at another size: scaled into a fractional rectangle, and
// halved by 2 × 2 boxes. Colours are averaged weighted by alpha, so a
// transparent pixel's colour never bleeds into its neighbours.
import { blendPixel, toByte, type RgbaPicture } from "./picture";

/** A source picture as sprites carry theirs. */
export interface RgbaSource {
  readonly width: number;
  readonly height: number;
  readonly rgba: Uint8ClampedArray;
}

/** At most this many samples a pixel along each axis when shrinking. */
const MAX_SAMPLES = 8;

/**
 * Draws the source into the rectangle (x, y, w, h), which may be fractional.
 * Each destination pixel takes n × m bilinear samples (more when shrinking, up
 * to 8 each way), averages their alpha and their alpha-weighted colour, and
 * is blended with that alpha × alpha × the share of the pixel the rectangle
 * covers, so fractional edges fade instead of snapping.
 */
export function drawPictureScaled(
  picture: RgbaPicture,
  source: RgbaSource,
  x: number,
  y: number,
  w: number,
  h: number,
  alpha = 1,
): void {
  if (!(w > 0 && h > 0) || !Number.isFinite(x + y + w + h)) return;
  const n = Math.min(MAX_SAMPLES, Math.max(1, Math.ceil(source.width / w)));
  const m = Math.min(MAX_SAMPLES, Math.max(1, Math.ceil(source.height / h)));
  const colX0 = Math.max(0, Math.floor(x));
  const colX1 = Math.min(picture.width, Math.ceil(x + w));
  const rowY0 = Math.max(0, Math.floor(y));
  const rowY1 = Math.min(picture.height, Math.ceil(y + h));
  const sample = bilinearSampler(source);
  const sum = [0, 0, 0, 0];
  for (let py = rowY0; py < rowY1; py++) {
    const edgeY = Math.min(py + 1, y + h) - Math.max(py, y);
    for (let px = colX0; px < colX1; px++) {
      const edge = edgeY * (Math.min(px + 1, x + w) - Math.max(px, x));
      sum.fill(0);
      for (let j = 0; j < m; j++) {
        const sy = ((py + (j + 0.5) / m - y) / h) * source.height - 0.5;
        for (let i = 0; i < n; i++) sample(((px + (i + 0.5) / n - x) / w) * source.width - 0.5, sy, sum);
      }
      const meanAlpha = sum[3] / (n * m);
      if (meanAlpha <= 0.001) continue;
      const a = Math.min(1, meanAlpha * alpha * edge);
      blendPixel(picture.data, (py * picture.width + px) * 4, sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], a);
    }
  }
}

/**
 * A sampler adding the bilinear value at source position (u, v), clamped to
 * the source, into `sum` as alpha-weighted colour and alpha (0..1).
 */
function bilinearSampler(source: RgbaSource): (u: number, v: number, sum: number[]) => void {
  const { width, height, rgba } = source;
  return (u, v, sum) => {
    const cu = Math.min(width - 1, Math.max(0, u));
    const cv = Math.min(height - 1, Math.max(0, v));
    const x0 = Math.floor(cu);
    const y0 = Math.floor(cv);
    const fx = cu - x0;
    const fy = cv - y0;
    const x1 = Math.min(width - 1, x0 + 1);
    const y1 = Math.min(height - 1, y0 + 1);
    const corners = [
      [x0, y0, (1 - fx) * (1 - fy)],
      [x1, y0, fx * (1 - fy)],
      [x0, y1, (1 - fx) * fy],
      [x1, y1, fx * fy],
    ] as const;
    for (const [cx, cy, weight] of corners) {
      const at = (cy * width + cx) * 4;
      const a = (weight * rgba[at + 3]) / 255;
      sum[0] += a * rgba[at];
      sum[1] += a * rgba[at + 1];
      sum[2] += a * rgba[at + 2];
      sum[3] += a;
    }
  };
}

/** A rectangle of target pixels. */
export interface PixelRect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/**
 * Halves the source into the target: each target pixel (inside `rect`, else
 * all) is the alpha-weighted mean colour of the 2 × 2 source block at twice
 * its position, with alpha the mean of the four alphas. Pixels beyond the
 * source count as transparent.
 */
export function downsampleHalf(source: RgbaPicture, target: RgbaPicture, rect?: PixelRect): void {
  const x0 = Math.max(0, rect?.x ?? 0);
  const y0 = Math.max(0, rect?.y ?? 0);
  const x1 = Math.min(target.width, rect ? rect.x + rect.width : target.width);
  const y1 = Math.min(target.height, rect ? rect.y + rect.height : target.height);
  const src = source.data;
  for (let ty = y0; ty < y1; ty++) {
    for (let tx = x0; tx < x1; tx++) {
      let r = 0;
      let g = 0;
      let b = 0;
      let a = 0;
      for (let sy = 2 * ty; sy < Math.min(source.height, 2 * ty + 2); sy++) {
        for (let sx = 2 * tx; sx < Math.min(source.width, 2 * tx + 2); sx++) {
          const at = (sy * source.width + sx) * 4;
          const w = src[at + 3];
          r += src[at] * w;
          g += src[at + 1] * w;
          b += src[at + 2] * w;
          a += w;
        }
      }
      const out = (ty * target.width + tx) * 4;
      target.data[out] = a > 0 ? toByte(r / a) : 0;
      target.data[out + 1] = a > 0 ? toByte(g / a) : 0;
      target.data[out + 2] = a > 0 ? toByte(b / a) : 0;
      target.data[out + 3] = toByte(a / 4);
    }
  }
}
