// Counting stitches across and rows down a swatch box: the brightness along
// 31 parallel lines autocorrelated and averaged, its period, and ticks
// every period centred on the box.
import type { Point } from "../../base/page-geometry";
import type { CountFabric, CountReading, SwatchBox } from "../protocol";
import { toPhoto, type GreyPicture } from "./grey";
import {
  autocorrelation,
  detrend,
  findPeak,
  isLocalMax,
  lineProfile,
  phaseOf,
  refineAt,
  refineHarmonics,
} from "./profile";
import { COUNT_BAND, COUNT_LINES, PEAK_SHARE, type GaugeSettings } from "./settings";

const MARGIN = 0.08;

/** Where one count runs: the inner box in analysis pixels, and whether it runs across (stitches) or down (rows). */
interface CountFrame {
  readonly across: boolean;
  /** Start and length of the inner box along the count and across it. */
  readonly along0: number;
  readonly length: number;
  readonly side0: number;
  readonly side: number;
}

function countFrame(grey: GreyPicture, box: SwatchBox, across: boolean): CountFrame {
  const x = box.x * grey.scaleX;
  const y = box.y * grey.scaleY;
  const w = box.width * grey.scaleX;
  const h = box.height * grey.scaleY;
  const [a0, a, s0, s] = across ? [x, w, y, h] : [y, h, x, w];
  return {
    across,
    along0: a0 + MARGIN * a,
    length: (1 - 2 * MARGIN) * a,
    side0: s0 + MARGIN * s,
    side: (1 - 2 * MARGIN) * s,
  };
}

/** The analysis point `along` the count on the line `side` across it. */
const pointOf = (f: CountFrame, along: number, side: number): { x: number; y: number } =>
  f.across ? { x: along, y: side } : { x: side, y: along };

function countProfile(grey: GreyPicture, f: CountFrame, side: number, band: number): Float64Array {
  const start = pointOf(f, f.along0, side);
  return lineProfile(grey, { ...start, dx: f.across ? 1 : 0, dy: f.across ? 0 : 1, length: f.length }, band);
}

/** The period limits in analysis pixels: from the scale when there is one (2 mm across or 1.5 mm down to 15 mm). */
function limits(m: number, pxPerMm: number | null, across: boolean): [number, number] {
  if (pxPerMm === null) return [4, m / 4];
  return [Math.max(3, (across ? 2 : 1.5) * pxPerMm), Math.min(m / 3, 15 * pxPerMm)];
}

export interface CountRequest {
  readonly box: SwatchBox;
  /** Photo pixels per mm, or null. */
  readonly pxPerMm: number | null;
  readonly fabric: CountFabric;
  readonly settings: GaugeSettings;
}

/**
 * One count over the box: null when the inner box is shorter than 40
 * pixels, the limits leave no room, or the averaged autocorrelation has no
 * peak as strong as `minCountStrength`. `band` is the half-width of each
 * line's samples.
 */
function countOne(grey: GreyPicture, request: CountRequest, across: boolean, band: number): CountReading | null {
  const f = countFrame(grey, request.box, across);
  const m = f.length;
  if (!(m >= 40) || !(f.side > 0)) return null;
  const scale = request.pxPerMm !== null && request.pxPerMm > 0 ? request.pxPerMm * grey.scaleX : null;
  const [lo, hi] = limits(m, scale, across);
  if (!(hi > lo)) return null;
  const sums: number[] = [];
  const own: (number | null)[] = [];
  let middle: Float64Array | null = null;
  for (let k = 0; k < COUNT_LINES; k++) {
    const profile = countProfile(grey, f, f.side0 + ((k + 0.5) / COUNT_LINES) * f.side, band);
    if (k === COUNT_LINES >> 1) middle = profile;
    const ac = autocorrelation(detrend(profile, Math.max(8, 2 * hi)), 0.6 * profile.length);
    ac.forEach((v, i) => (sums[i] = (sums[i] ?? 0) + v));
    own.push(findPeak(ac, lo, hi, PEAK_SHARE)?.lag ?? null);
  }
  const mean = sums.map((s) => s / COUNT_LINES);
  const peak = findPeak(mean, lo, hi, PEAK_SHARE);
  if (!peak || peak.strength < request.settings.minCountStrength) return null;
  let period = refineHarmonics(mean, peak.lag, 12, m);
  if (!across && request.fabric === "crochet") {
    // Crochet rows show two bands a row: where the half period is a peak too, the row is read from it.
    const half = Math.round(period / 2);
    if (period / 2 >= lo && isLocalMax(mean, half) && mean[half] >= 0.4 * peak.strength)
      period = 2 * refineAt(mean, half);
  }
  const agreeing = own.filter((p) => p !== null && Math.abs(p - period) <= 0.1 * period).length;
  const confidence = Math.max(0, Math.min(1, peak.strength * (0.5 + (0.5 * agreeing) / COUNT_LINES)));
  const count = Math.max(1, Math.floor((0.85 * m) / period));
  const phase = phaseOf(middle!, period);
  const start = phase + Math.round(((m - 1 - count * period) / 2 - phase) / period) * period;
  const centre = f.side0 + f.side / 2;
  const ticks: Point[] = Array.from({ length: count + 1 }, (_, i) => {
    const p = pointOf(f, f.along0 + start + i * period, centre);
    return toPhoto(grey, p.x, p.y);
  });
  return {
    a: ticks[0],
    b: ticks[count],
    count,
    period: period / (across ? grey.scaleX : grey.scaleY),
    ticks,
    confidence,
    lowConfidence: confidence < request.settings.lowConfidenceStrength || scale === null,
  };
}

/** Stitches across the box, then rows down it sampled over half the stitch period. */
export function countSwatch(
  grey: GreyPicture,
  request: CountRequest,
): { readonly stitches: CountReading | null; readonly rows: CountReading | null } {
  const stitches = countOne(grey, request, true, COUNT_BAND);
  const band = stitches ? (stitches.period * grey.scaleX) / 2 : COUNT_BAND;
  return { stitches, rows: countOne(grey, request, false, band) };
}
