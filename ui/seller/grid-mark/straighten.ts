// A page photographed or scanned a few degrees askew: its grid lines cross
// many columns, so the line profile smears them. The angle at which the
// line pixels stack up most sharply is the page's turn; the picture is
// resampled straight before it is profiled.
import type { GrayPicture } from "./types";

/** The largest turn looked for, in degrees. */
const MAX_TURN = 5;
/** Below this turn (in degrees) the lines smear by under a pixel over a page and the picture is read as it is. */
const NEGLIGIBLE_TURN = 0.05;
/** A pixel counts as part of a line when it is this much darker than both neighbours a few pixels away. */
const LINE_CONTRAST = 12;

/** Pixels darker than both neighbours along one axis, sampled every few rows (or columns) across the other. */
function linePixels(picture: GrayPicture, axis: "v" | "h"): { along: Int32Array; across: Int32Array } {
  const { width, height, gray } = picture;
  const d = Math.max(2, Math.round(Math.min(width, height) / 800));
  const stride = Math.max(1, Math.round(Math.max(width, height) / 1000));
  const along: number[] = [];
  const across: number[] = [];
  const [outer, inner] = axis === "v" ? [height, width] : [width, height];
  for (let o = 0; o < outer; o += stride) {
    for (let i = d; i < inner - d; i++) {
      const at = (i: number) => (axis === "v" ? gray[o * width + i] : gray[i * width + o]);
      const p = at(i);
      if (at(i - d) - p > LINE_CONTRAST && at(i + d) - p > LINE_CONTRAST) {
        across.push(i);
        along.push(o);
      }
    }
  }
  return { along: Int32Array.from(along), across: Int32Array.from(across) };
}

/** How sharply the pixels stack into lines when sheared by `slope`: the sum of squared bin counts. */
function sharpness(
  pixels: { along: Int32Array; across: Int32Array },
  slope: number,
  bins: Float64Array,
  side: number,
): number {
  bins.fill(0);
  const offset = Math.ceil(Math.abs(slope) * side);
  for (let k = 0; k < pixels.across.length; k++) {
    const at = Math.round(pixels.across[k] + slope * pixels.along[k]) + offset;
    if (at >= 0 && at < bins.length) bins[at]++;
  }
  let sum = 0;
  for (const b of bins) sum += b * b;
  return sum;
}

/**
 * The picture's clockwise turn in radians, within ±5°: the angle whose shear
 * stacks the vertical lines' pixels (x + y tan φ) and the horizontal lines'
 * pixels (y − x tan φ) most sharply, searched in quarter degrees and then in
 * hundredths around the best.
 */
export function gridTurn(picture: GrayPicture): number {
  const v = linePixels(picture, "v");
  const h = linePixels(picture, "h");
  const side = Math.max(picture.width, picture.height);
  const bins = new Float64Array(Math.ceil(side * (1 + 2 * Math.tan((MAX_TURN * Math.PI) / 180))) + 2);
  const score = (degrees: number) => {
    const t = Math.tan((degrees * Math.PI) / 180);
    return sharpness(v, t, bins, side) + sharpness(h, -t, bins, side);
  };
  const best = (from: number, to: number, step: number) => {
    let [top, topScore] = [0, -1];
    for (let a = from; a <= to + step / 2; a += step) {
      const s = score(a);
      if (s > topScore) [top, topScore] = [a, s];
    }
    return top;
  };
  const coarse = best(-MAX_TURN, MAX_TURN, 0.25);
  return (best(coarse - 0.25, coarse + 0.25, 0.01) * Math.PI) / 180;
}

/** The picture turned back by `turn` (clockwise radians) about its centre, bilinearly; outside reads as paper. */
export function turnBack(picture: GrayPicture, turn: number): GrayPicture {
  const { width, height, gray } = picture;
  const out = new Uint8Array(width * height);
  const [cos, sin] = [Math.cos(turn), Math.sin(turn)];
  const [cx, cy] = [(width - 1) / 2, (height - 1) / 2];
  for (let y = 0; y < height; y++) {
    const dy = y - cy;
    for (let x = 0; x < width; x++) {
      const dx = x - cx;
      const sx = cx + dx * cos - dy * sin;
      const sy = cy + dx * sin + dy * cos;
      const [x0, y0] = [Math.floor(sx), Math.floor(sy)];
      if (x0 < 0 || y0 < 0 || x0 + 1 >= width || y0 + 1 >= height) {
        out[y * width + x] = 255;
        continue;
      }
      const [fx, fy] = [sx - x0, sy - y0];
      const i = y0 * width + x0;
      const top = gray[i] + (gray[i + 1] - gray[i]) * fx;
      const bottom = gray[i + width] + (gray[i + width + 1] - gray[i + width]) * fx;
      out[y * width + x] = Math.round(top + (bottom - top) * fy);
    }
  }
  return { width, height, gray: out };
}

/** The picture resampled straight when it is turned by more than a twentieth of a degree. */
export function straighten(picture: GrayPicture): GrayPicture {
  const turn = gridTurn(picture);
  return Math.abs(turn) < (NEGLIGIBLE_TURN * Math.PI) / 180 ? picture : turnBack(picture, turn);
}
