// The overalls' draft: every length quantised to whole stitches or rows,
// the panel outline (straight legs, a quarter-round crotch of 24 points and
// a side curve of 16 up to the waist), the panels' rows read off the
// outline, the side opening's entry and the assembled view's ellipses.
import {
  cosOfAngle,
  distance,
  polylineLength,
  roundHalfEven,
  seriesCos,
  seriesSin,
  sinOfAngle,
  smoothstep,
  type Point,
} from "../../maths";
import type { GarmentGauge } from "../../sizes";
import { OVERALLS_TABLE, type OverallsBody, type OverallsRange } from "./table";

/** Inputs that validated, with their quantised lengths. */
export interface CheckedOverallsInputs {
  readonly range: OverallsRange;
  readonly size: string;
  readonly measurements: OverallsBody;
  readonly gauge: GarmentGauge;
  readonly ribGauge: GarmentGauge;
  readonly spi: number;
  readonly rpi: number;
  readonly lengths: OverallsLengths;
}

/** x quantised to whole units of a gauge g (per inch): never less than one. */
export const quantise = (x: number, g: number) => Math.max(1, roundHalfEven(x * g)) / g;

/** The quantised lengths of the draft, in inches. */
export interface OverallsLengths {
  readonly hip: number;
  readonly waist: number;
  readonly band: number;
  readonly cuff: number;
  readonly leg: number;
  readonly inseam: number;
  /** The body rise below the band, and the rise with it. */
  readonly bodyRise: number;
  readonly rise: number;
  readonly waistLine: number;
  readonly hipLine: number;
  readonly backLift: number;
  readonly frontFork: number;
  readonly backFork: number;
  readonly legCircumference: number;
  readonly bibWidth: number;
  readonly bibHeight: number;
  readonly strapWidth: number;
  readonly strapLength: number;
  readonly sideOpening: number;
  readonly bibPocket: readonly [number, number];
  readonly hipPocket: readonly [number, number];
}

export function overallsLengths(range: OverallsRange, m: OverallsBody, spi: number, rpi: number): OverallsLengths {
  const k = OVERALLS_TABLE.ranges[range].constants;
  const hip = 4 * quantise((m.hip + k.hipEase) / 4, spi);
  const waist = Math.max(hip, 4 * quantise((m.waist + k.waistEase) / 4, spi));
  const band = quantise(k.waistbandHeight, spi);
  const cuff = quantise(k.cuffDepth, spi);
  const leg = quantise(m.inseam - cuff, rpi);
  const bodyRise = quantise(m.rise + k.riseEase - band, rpi);
  const rise = bodyRise + band;
  const bibWidth = quantise(k.bibWidthRatio * hip, spi);
  const bibHeight = quantise(k.bibHeightRatio * rise, rpi);
  return {
    hip,
    waist,
    band,
    cuff,
    leg,
    inseam: leg + cuff,
    bodyRise,
    rise,
    waistLine: leg + bodyRise,
    hipLine: leg + 0.35 * bodyRise,
    backLift: quantise(k.backLift, rpi),
    frontFork: quantise(hip * k.frontFork, spi),
    backFork: quantise(hip * k.backFork, spi),
    legCircumference: hip / 2,
    bibWidth,
    bibHeight,
    strapWidth: quantise(k.strapWidth, spi),
    strapLength: quantise(2 * bibHeight + k.shoulderTravel, rpi),
    sideOpening: Math.min(quantise(k.sideOpeningDepth, rpi), 0.65 * bodyRise),
    bibPocket: [quantise(0.68 * bibWidth, spi), quantise(0.52 * bibHeight, rpi)],
    hipPocket: [quantise(hip / 8, spi), quantise(0.65 * bodyRise, rpi)],
  };
}

const CROTCH_POINTS = 24;
const SIDE_POINTS = 16;

/** A panel's outline, from the side seam (x 0) to the centre, closed back to where it started. */
export function panelOutline(g: OverallsLengths, back: boolean): Point[] {
  const quarter = g.hip / 4;
  const fork = back ? g.backFork : g.frontFork;
  const top = quarter - g.waist / 4;
  const points: Point[] = [
    [0, 0],
    [quarter, 0],
    [quarter, g.leg],
    [quarter + fork, g.leg],
  ];
  for (let k = 1; k <= CROTCH_POINTS; k++) {
    const angle = (k / CROTCH_POINTS) * (Math.PI / 2);
    points.push([quarter + fork * (1 - seriesSin(angle)), g.leg + (g.hipLine - g.leg) * (1 - seriesCos(angle))]);
  }
  points.push([quarter, g.waistLine + (back ? g.backLift : 0)], [top, g.waistLine]);
  for (let k = 1; k <= SIDE_POINTS; k++) {
    points.push([top * (1 - smoothstep(k / SIDE_POINTS)), g.waistLine - ((g.waistLine - g.hipLine) * k) / SIDE_POINTS]);
  }
  points.push([0, g.leg]);
  return points;
}

/** A panel's rows read off its outline: each row's span of the edges it crosses at its middle height. */
export function panelRows(outline: readonly Point[], height: number, spi: number, rpi: number): [number, number][] {
  const rows: [number, number][] = [];
  const count = roundHalfEven(height * rpi);
  for (let r = 0; r < count; r++) {
    const y = (r + 0.5) / rpi;
    let lo = Infinity;
    let hi = -Infinity;
    for (let i = 0; i < outline.length; i++) {
      const [x0, y0] = outline[i];
      const [x1, y1] = outline[(i + 1) % outline.length];
      if (Math.min(y0, y1) <= y && y < Math.max(y0, y1)) {
        const x = x0 + ((x1 - x0) * (y - y0)) / (y1 - y0);
        lo = Math.min(lo, x);
        hi = Math.max(hi, x);
      }
    }
    const start = roundHalfEven(lo * spi);
    rows.push([start, Math.max(start + 1, roundHalfEven(hi * spi))]);
  }
  return rows;
}

const OPENING_POINTS = 65;

/** The side opening's edge length, and the entry it opens: the waist and four such edges. */
export function openEntry(g: OverallsLengths): number {
  const top = g.hip / 4 - g.waist / 4;
  const curve = g.waistLine - g.hipLine;
  const edge: Point[] = [];
  for (let i = 0; i < OPENING_POINTS; i++) {
    const d = (g.sideOpening * i) / (OPENING_POINTS - 1);
    edge.push([top * (1 - smoothstep(Math.min(1, d / curve))), g.waistLine - d]);
  }
  return g.waist + 4 * polylineLength(edge);
}

const ELLIPSE_POINTS = 128;

/** A closed 128-point ellipse with axes 1 : `ratio`, scaled so that its perimeter is `perimeter`; centred at 0. */
export function viewEllipse(perimeter: number, ratio: number): Point[] {
  const unit = Array.from({ length: ELLIPSE_POINTS }, (_, i): Point => {
    const angle = (2 * Math.PI * i) / ELLIPSE_POINTS;
    return [cosOfAngle(angle), ratio * sinOfAngle(angle)];
  });
  const around = polylineLength(unit) + distance(unit[ELLIPSE_POINTS - 1], unit[0]);
  const scale = perimeter / around;
  return unit.map(([x, y]): Point => [x * scale, y * scale]);
}

/** The assembled view: the waist, hip and leg as ellipses of their circumferences. */
export interface OverallsView {
  readonly waist: readonly Point[];
  readonly hip: readonly Point[];
  readonly leg: readonly Point[];
}

export function overallsView(range: OverallsRange, g: OverallsLengths): OverallsView {
  const ratio = OVERALLS_TABLE.ranges[range].constants.seatDepthRatio;
  return {
    waist: viewEllipse(g.waist, ratio),
    hip: viewEllipse(g.hip, ratio),
    leg: viewEllipse(g.legCircumference, ratio),
  };
}
