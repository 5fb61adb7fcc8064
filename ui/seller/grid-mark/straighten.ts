// A page photographed or scanned a few degrees askew: its grid lines cross
// many columns, so the line profile smears them. The angle at which the
// line pixels stack up most sharply is the page's turn; the picture is
// resampled straight before it is profiled.
import type { Homography } from "../../base/page-geometry";
import { resample } from "./resample";
import type { GrayPicture } from "./types";

/** The largest turn looked for, in degrees. */
const MAX_TURN = 5;
/** Below this turn (in degrees) the lines smear by under a pixel over a page and the picture is read as it is. */
const NEGLIGIBLE_TURN = 0.05;
/** A pixel counts as part of a line when it is this much darker than both neighbours a few pixels away. */
const LINE_CONTRAST = 12;
/**
 * How many line pixels an axis's score counts in the coarse and the fine
 * search. A busy photo gives millions; an even sample of them stacks just
 * as sharply at the true angle and keeps the search quick.
 */
const COARSE_PIXELS = 40_000;
const FINE_PIXELS = 160_000;

interface LinePixels {
  readonly along: Int32Array;
  readonly across: Int32Array;
}

/** Pixels darker than both neighbours along one axis, sampled every few rows (or columns) across the other. */
function linePixels(picture: GrayPicture, axis: "v" | "h"): LinePixels {
  const { width, height, gray } = picture;
  const d = Math.max(2, Math.round(Math.min(width, height) / 800));
  const stride = Math.max(1, Math.round(Math.max(width, height) / 1000));
  const along: number[] = [];
  const across: number[] = [];
  // Pixel (o, i) of the scan is gray[o * outerStep + i * innerStep].
  const [outer, inner, outerStep, innerStep] = axis === "v" ? [height, width, width, 1] : [width, height, 1, width];
  const reach = d * innerStep;
  for (let o = 0; o < outer; o += stride) {
    for (let i = d, at = o * outerStep + d * innerStep; i < inner - d; i++, at += innerStep) {
      const p = gray[at];
      if (gray[at - reach] - p > LINE_CONTRAST && gray[at + reach] - p > LINE_CONTRAST) {
        across.push(i);
        along.push(o);
      }
    }
  }
  return { along: Int32Array.from(along), across: Int32Array.from(across) };
}

/** Every k-th of the pixels, so that at most `cap` are left. */
function thinned(pixels: LinePixels, cap: number): LinePixels {
  const k = Math.ceil(pixels.across.length / cap);
  if (k <= 1) return pixels;
  const pick = (values: Int32Array) =>
    Int32Array.from({ length: Math.ceil(values.length / k) }, (_, j) => values[j * k]);
  return { along: pick(pixels.along), across: pick(pixels.across) };
}

/** How sharply the pixels stack into lines when sheared by `slope`: the sum of squared bin counts. */
function sharpness(pixels: LinePixels, slope: number, bins: Float64Array, side: number): number {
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
  // With no line pixels every angle scores alike: the picture stays as it is.
  if (v.across.length + h.across.length === 0) return 0;
  const side = Math.max(picture.width, picture.height);
  const bins = new Float64Array(Math.ceil(side * (1 + 2 * Math.tan((MAX_TURN * Math.PI) / 180))) + 2);
  const best = (from: number, to: number, step: number, cap: number) => {
    const [sv, sh] = [thinned(v, cap), thinned(h, cap)];
    let [top, topScore] = [0, -1];
    for (let a = from; a <= to + step / 2; a += step) {
      const t = Math.tan((a * Math.PI) / 180);
      const s = sharpness(sv, t, bins, side) + sharpness(sh, -t, bins, side);
      if (s > topScore) [top, topScore] = [a, s];
    }
    return top;
  };
  const coarse = best(-MAX_TURN, MAX_TURN, 0.25, COARSE_PIXELS);
  return (best(coarse - 0.25, coarse + 0.25, 0.01, FINE_PIXELS) * Math.PI) / 180;
}

/** The map from the picture turned back by `turn` (clockwise radians) about its centre to the picture as it is. */
export function turningMap(picture: GrayPicture, turn: number): Homography {
  const [cos, sin] = [Math.cos(turn), Math.sin(turn)];
  const [cx, cy] = [(picture.width - 1) / 2, (picture.height - 1) / 2];
  return [cos, -sin, cx - cx * cos + cy * sin, sin, cos, cy - cx * sin - cy * cos, 0, 0, 1];
}

/** The picture turned back by `turn` (clockwise radians) about its centre, bilinearly; outside reads as paper. */
export function turnBack(picture: GrayPicture, turn: number): GrayPicture {
  return resample(picture, turningMap(picture, turn));
}

/** The map that turns the picture straight, or nothing when it is turned by less than a twentieth of a degree. */
export function straightening(picture: GrayPicture): Homography | undefined {
  const turn = gridTurn(picture);
  return Math.abs(turn) < (NEGLIGIBLE_TURN * Math.PI) / 180 ? undefined : turningMap(picture, turn);
}

/** The picture resampled straight when it is turned by more than a twentieth of a degree. */
export function straighten(picture: GrayPicture): GrayPicture {
  const map = straightening(picture);
  return map ? resample(picture, map) : picture;
}
