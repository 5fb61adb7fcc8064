// A dress drawn as smooth outlines and then cut into rows: the rounded
// circumferences, the bodice from waist to shoulder with its curved armhole
// and round neck, the skirt from hem to waist (straight, or the bell of
// revision 2), and the scanline rasteriser that turns an outline into the
// stitch intervals of each row. Widths are quarter circumferences, x centred
// on 0; y is up from the waist on the bodice and from the hem on the skirt.
import {
  cubicBezier,
  polylineLength,
  roundHalfEven,
  seriesLog,
  seriesPower,
  smoothstep,
  type Interval,
  type Point,
} from "../../maths";
import type { DressBodyField, DressStyle } from "./table";

export type DressMeasurements = Readonly<Record<DressBodyField, number>>;

export interface DressBlock {
  /** The circumferences, in whole groups of 4 stitches. */
  readonly bust: number;
  readonly waist: number;
  readonly hip: number;
  readonly hem: number;
  readonly bodiceRows: number;
  readonly skirtRows: number;
  readonly bodiceHeight: number;
  readonly skirtHeight: number;
  /** The bands' depth: whole rounds. */
  readonly band: number;
  readonly halfShoulder: number;
  readonly halfNeck: number;
  readonly underarm: number;
  readonly bustLine: number;
  /** The armhole from the underarm to the shoulder point: 61 points. */
  readonly armhole: readonly Point[];
  readonly frontNeck: readonly Point[];
  readonly backNeck: readonly Point[];
  readonly frontOutline: readonly Point[];
  readonly backOutline: readonly Point[];
  readonly skirtOutline: readonly Point[];
}

/** The first row is sampled just above its lower edge, the others at mid-row. */
const FIRST_ROW_HEIGHT = 1e-7;
const SIDE_POINTS = 60;
const ARMHOLE_POINTS = 60;
const NECK_POINTS = 40;
const BELL_POINTS = 128;
/** The armhole's first control point rises this far above the underarm; its second is 1 in below the shoulder. */
const ARMHOLE_RISE = 0.5;
const NECK_BULGE = 1.33;

const mirrored = (points: readonly Point[]): Point[] => points.map(([x, y]): Point => [-x, y]);

/** A polygon of the right side's points, then `top` across, then the left side down. */
const symmetric = (side: readonly Point[], top: readonly Point[] = []): Point[] => [
  ...side,
  ...top,
  ...mirrored(side).reverse(),
];

/** The x of a curve rising through its points at height y, straight between them. */
function curveX(curve: readonly Point[], y: number): number {
  for (let i = 1; i < curve.length; i++) {
    const [[x0, y0], [x1, y1]] = [curve[i - 1], curve[i]];
    if (y <= y1) return y1 === y0 ? x1 : x0 + ((x1 - x0) * (y - y0)) / (y1 - y0);
  }
  return curve[curve.length - 1][0];
}

/**
 * The bell skirt's quarter width at depth t below the waist: the quadratic through waist, hip and hem, or
 * a power curve when the quadratic's straight term is negative, or (when the quadratic would curve inward,
 * or cannot be solved) waist to hip and hip to hem eased by smoothstep.
 */
export function bellWidth(
  block: Pick<DressBlock, "waist" | "hip" | "hem" | "skirtHeight">,
  hipDepth: number,
): (t: number) => number {
  const [w, h, m] = [block.waist / 4, block.hip / 4, block.hem / 4];
  const H = block.skirtHeight;
  const n = hipDepth / H;
  const r = m - w;
  const i = h - w;
  const a = (i - r * n) / (n * n - n);
  const o = r - a;
  if (!Number.isFinite(a) || !Number.isFinite(o) || 2 * a + o < 0) {
    return (t) =>
      t <= hipDepth
        ? w + (h - w) * smoothstep(t / hipDepth)
        : h + (m - h) * smoothstep((t - hipDepth) / (H - hipDepth));
  }
  if (o < 0) {
    if (0 < i && i < r) {
      const power = seriesLog(i / r) / seriesLog(n);
      return (t) => w + r * seriesPower(t / H, power);
    }
    return (t) => {
      const past = Math.max(0, (t / H - n) / (1 - n));
      return w + r * past * past;
    };
  }
  return (t) => {
    const e = t / H;
    return w + a * e * e + o * e;
  };
}

/**
 * The stitch intervals of each row of an outline: row i sampled at height 1e-7 for the first and
 * (i + 0.5) / rpi for the others; the x of every edge with exactly one end at or below that height,
 * sorted and paired, each pair [round(x1 × spi), round(x2 × spi)) kept when it holds a stitch.
 */
export function rasterise(outline: readonly Point[], rows: number, spi: number, rpi: number): Interval[][] {
  const out: Interval[][] = [];
  for (let i = 0; i < rows; i++) {
    const y = i === 0 ? FIRST_ROW_HEIGHT : (i + 0.5) / rpi;
    const xs: number[] = [];
    outline.forEach((p, k) => {
      const q = outline[(k + 1) % outline.length];
      if (p[1] <= y !== q[1] <= y) xs.push(p[0] + ((y - p[1]) * (q[0] - p[0])) / (q[1] - p[1]));
    });
    xs.sort((a, b) => a - b);
    const row: Interval[] = [];
    for (let j = 0; j + 1 < xs.length; j += 2) {
      const [start, end] = [roundHalfEven(xs[j] * spi), roundHalfEven(xs[j + 1] * spi)];
      if (end > start) row.push([start, end]);
    }
    out.push(row);
  }
  return out;
}

/** The block of a dress: its measurements at the gauge, the style's eases and flares, straight or bell. */
export function dressBlock(
  m: DressMeasurements,
  style: DressStyle,
  spi: number,
  rpi: number,
  bell: boolean,
): DressBlock {
  // Whole groups of 4 stitches, at least 8.
  const circumference = (x: number) => (4 * Math.max(2, roundHalfEven((x * spi) / 4))) / spi;
  const flare = bell ? style.bellHemFlare : style.hemFlare;
  const bust = circumference(m.bust + style.bustEase);
  const waist = circumference(m.waist + style.waistEase);
  const hip = circumference(Math.max(m.hips + style.hipEase, waist));
  const hem = circumference(Math.max(hip + flare, waist + flare));
  const bodiceRows = roundHalfEven((m.backWaistLength + style.backNeckDepth) * rpi);
  const skirtRows = roundHalfEven(m.skirtLength * rpi);
  const height = bodiceRows / rpi;
  const skirtHeight = skirtRows / rpi;
  const band = Math.max(1, roundHalfEven(style.bandWidth * rpi)) / rpi;
  const halfShoulder = m.crossBack / 2;
  const halfNeck = (m.crossBack * style.neckWidthFraction) / 2;
  const underarm = height - m.armholeDepth;
  const bustLine = underarm - Math.min(1, underarm / 4);
  const shoulder = height - style.shoulderSlope;
  const armhole = cubicBezier(
    [bust / 4, underarm],
    [halfShoulder - style.armholeInset, underarm + ARMHOLE_RISE],
    [halfShoulder - style.armholeInset, shoulder - 1],
    [halfShoulder, shoulder],
    ARMHOLE_POINTS,
  );
  const side = (y: number) => {
    if (y < bustLine) return waist / 4 + (bust / 4 - waist / 4) * smoothstep(y / bustLine);
    if (y <= underarm) return bust / 4;
    if (y <= shoulder) return curveX(armhole, y);
    return halfShoulder;
  };
  const neck = (depth: number) =>
    cubicBezier(
      [-halfNeck, height],
      [-0.75 * halfNeck, height - NECK_BULGE * depth],
      [0.75 * halfNeck, height - NECK_BULGE * depth],
      [halfNeck, height],
      NECK_POINTS,
    );
  const frontNeck = neck(style.frontNeckDepth);
  const backNeck = neck(style.backNeckDepth);
  const sidePoints = Array.from({ length: SIDE_POINTS + 1 }, (_, t): Point => {
    const y = (shoulder * t) / SIDE_POINTS;
    return [side(y), y];
  });
  const bodice = (curve: readonly Point[]) => symmetric(sidePoints, [...curve].reverse());

  const width = bellWidth({ waist, hip, hem, skirtHeight }, m.hipDepth);
  const skirtSide: Point[] = bell
    ? Array.from({ length: BELL_POINTS + 1 }, (_, k): Point => {
        const y = (skirtHeight * k) / BELL_POINTS;
        return [width(skirtHeight - y), y];
      })
    : [
        [hem / 4, 0],
        [hip / 4, skirtHeight - m.hipDepth],
        [waist / 4, skirtHeight],
      ];
  return {
    bust,
    waist,
    hip,
    hem,
    bodiceRows,
    skirtRows,
    bodiceHeight: height,
    skirtHeight,
    band,
    halfShoulder,
    halfNeck,
    underarm,
    bustLine,
    armhole,
    frontNeck,
    backNeck,
    frontOutline: bodice(frontNeck),
    backOutline: bodice(backNeck),
    skirtOutline: symmetric(skirtSide),
  };
}

/** The neckband's length: the front and back neck curves. */
export const neckLength = (block: DressBlock) => polylineLength(block.frontNeck) + polylineLength(block.backNeck);
