// Area-averaging resampling of a picture into part of another, for views of
// a large picture at any scale. Rows are filtered across first and kept only
// while the target rows still need them.
import type { Rgb } from "../../base/vocabulary";
import { blendPixel, toByte, type RgbaPicture } from "./picture";

/** Source pixels along one axis and their normalised weights for one target pixel. */
interface Taps {
  readonly first: number;
  readonly weights: readonly number[];
}

/**
 * The source pixels overlapping [start, start + span) and how much of it each
 * covers; pixels outside [0, size) weigh nothing, the rest sum to 1.
 */
function taps(start: number, span: number, size: number): Taps {
  const end = start + span;
  const first = Math.max(0, Math.floor(start));
  const last = Math.min(size, Math.ceil(end));
  const weights: number[] = [];
  for (let i = first; i < last; i++) weights.push(Math.max(0, Math.min(i + 1, end) - Math.max(i, start)));
  const total = weights.reduce((s, w) => s + w, 0);
  return { first, weights: total > 0 ? weights.map((w) => w / total) : [] };
}

/**
 * Fills target pixels [x0, x1) × [y0, y1) from the source by area averaging.
 * Target pixel x covers the source span [scale × (x − offX) + originX, + scale),
 * likewise y; colours are averaged weighted by alpha. With background "clear"
 * the result replaces the target pixel; with a colour it is composited over
 * that colour and opaque; without one it is composited over the target pixel.
 */
export function resampleInto(
  source: RgbaPicture,
  target: RgbaPicture,
  x0: number,
  y0: number,
  x1: number,
  y1: number,
  offX: number,
  offY: number,
  scale: number,
  originX: number,
  originY: number,
  background?: "clear" | Rgb,
): void {
  const left = Math.max(0, Math.round(x0));
  const right = Math.min(target.width, Math.round(x1));
  const top = Math.max(0, Math.round(y0));
  const bottom = Math.min(target.height, Math.round(y1));
  if (!(scale > 0) || right <= left || bottom <= top) return;
  const columns: Taps[] = [];
  for (let x = left; x < right; x++) columns.push(taps(scale * (x - offX) + originX, scale, source.width));
  const filtered = new Map<number, Float64Array>();
  const out = [0, 0, 0, 0];
  for (let y = top; y < bottom; y++) {
    const rows = taps(scale * (y - offY) + originY, scale, source.height);
    for (const row of filtered.keys()) if (row < rows.first) filtered.delete(row);
    for (let x = left; x < right; x++) {
      out.fill(0);
      rows.weights.forEach((wy, k) => {
        const line = filteredRow(filtered, source, rows.first + k, columns);
        const at = (x - left) * 4;
        for (let c = 0; c < 4; c++) out[c] += wy * line[at + c];
      });
      writeResampled(target, (y * target.width + x) * 4, out, background);
    }
  }
}

/** The source row filtered across into premultiplied (r, g, b, alpha 0..1) per target column, cached. */
function filteredRow(
  cache: Map<number, Float64Array>,
  source: RgbaPicture,
  row: number,
  columns: readonly Taps[],
): Float64Array {
  const known = cache.get(row);
  if (known) return known;
  const line = new Float64Array(columns.length * 4);
  const src = source.data;
  columns.forEach(({ first, weights }, k) => {
    weights.forEach((w, i) => {
      const at = (row * source.width + first + i) * 4;
      const a = (w * src[at + 3]) / 255;
      line[4 * k] += a * src[at];
      line[4 * k + 1] += a * src[at + 1];
      line[4 * k + 2] += a * src[at + 2];
      line[4 * k + 3] += a;
    });
  });
  cache.set(row, line);
  return line;
}

/** Writes one premultiplied result (colour × alpha, alpha 0..1) as the background asks. */
function writeResampled(target: RgbaPicture, at: number, sum: readonly number[], background?: "clear" | Rgb): void {
  const a = sum[3];
  const d = target.data;
  if (background === "clear") {
    for (let c = 0; c < 3; c++) d[at + c] = a > 0 ? toByte(sum[c] / a) : 0;
    d[at + 3] = toByte(a * 255);
  } else if (background) {
    d[at] = toByte(sum[0] + background.r * (1 - a));
    d[at + 1] = toByte(sum[1] + background.g * (1 - a));
    d[at + 2] = toByte(sum[2] + background.b * (1 - a));
    d[at + 3] = 255;
  } else if (a > 0) {
    blendPixel(d, at, sum[0] / a, sum[1] / a, sum[2] / a, a);
  }
}
