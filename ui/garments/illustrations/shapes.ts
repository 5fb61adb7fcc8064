// The drawing helpers every builder shares: bounds, mirrored copies, a
// sleeve's own frame hanging from the shoulder, and bands between curves.
import { cosOfAngle, sinOfAngle, type Point } from "../maths";
import type { Bounds } from "./types";

/** The box over every point of the polygons given. */
export function boundsOf(polygons: Iterable<readonly Point[]>): Bounds {
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const polygon of polygons) {
    for (const [x, y] of polygon) {
      minX = Math.min(minX, x);
      minY = Math.min(minY, y);
      maxX = Math.max(maxX, x);
      maxY = Math.max(maxY, y);
    }
  }
  return { minX, minY, maxX, maxY };
}

export const mirrorX = (points: readonly Point[]): Point[] => points.map(([x, y]): Point => [-x, y]);
export const raised = (points: readonly Point[], dy: number): Point[] => points.map(([x, y]): Point => [x, y + dy]);
export const shifted = (points: readonly Point[], dx: number, dy = 0): Point[] =>
  points.map(([x, y]): Point => [x + dx, y + dy]);

/**
 * A sleeve's frame at the shoulder point of the right side (x > 0): `along` points down the sleeve at
 * `degrees` below the horizontal, `across` at right angles to it, towards the body.
 */
export interface SleeveFrame {
  readonly origin: Point;
  readonly along: Point;
  readonly across: Point;
}

export function sleeveFrame(origin: Point, degreesBelowHorizontal: number): SleeveFrame {
  const angle = degreesBelowHorizontal * (Math.PI / 180);
  const c = cosOfAngle(angle);
  const s = sinOfAngle(angle);
  return { origin, along: [c, -s], across: [-s, -c] };
}

/** The frame of a sleeve hanging at 45 degrees, its vectors exactly (√½, −√½) and (−√½, −√½). */
export function sleeveFrame45(origin: Point): SleeveFrame {
  const h = Math.sqrt(0.5);
  return { origin, along: [h, -h], across: [-h, -h] };
}

/** The point (a along, b across) of a sleeve frame. */
export function inFrame(frame: SleeveFrame, a: number, b: number): Point {
  const { origin, along, across } = frame;
  return [origin[0] + a * along[0] + b * across[0], origin[1] + a * along[1] + b * across[1]];
}

/** The rectangle of a frame from `a0` to `a1` along and `b0` to `b1` across. */
export function frameRectangle(frame: SleeveFrame, a0: number, a1: number, b0: number, b1: number): Point[] {
  return [inFrame(frame, a0, b0), inFrame(frame, a1, b0), inFrame(frame, a1, b1), inFrame(frame, a0, b1)];
}

/** The band between two polylines running the same way: the first forward, the second back. */
export const bandBetween = (first: readonly Point[], second: readonly Point[]): Point[] => [
  ...first,
  ...[...second].reverse(),
];

/** The polyline between `a` and `b` at share t of the way. */
export const between = (a: readonly Point[], b: readonly Point[], t: number): Point[] =>
  a.map(([x, y], i): Point => [x + (b[i][0] - x) * t, y + (b[i][1] - y) * t]);

const lerp = (p: Point, q: Point, t: number): Point => [p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t];

/** How a band's columns run: a cuff's along a→b and d→c, a waistband's along a→d and b→c. */
export type StripeDirection = "cuff" | "waistband";

/** A column's strip of a four-corner band (a, b, c, d), between shares t0 and t1 of its columns. */
export function bandStrip(corners: readonly Point[], t0: number, t1: number, direction: StripeDirection): Point[] {
  const [a, b, c, d] = corners;
  return direction === "cuff"
    ? [lerp(a, b, t0), lerp(a, b, t1), lerp(d, c, t1), lerp(d, c, t0)]
    : [lerp(a, d, t0), lerp(b, c, t0), lerp(b, c, t1), lerp(a, d, t1)];
}

export interface StripePart {
  readonly id: string;
  readonly section: string;
  readonly polygon: Point[];
}

/**
 * The stripes of a band: every column whose section differs from the band's own becomes a strip named
 * after the band, `_stripe_` and the column.
 */
export function stripeParts(
  id: string,
  corners: readonly Point[],
  columns: readonly string[],
  own: string,
  direction: StripeDirection,
): StripePart[] {
  const n = columns.length;
  return columns.flatMap((section, k) =>
    section === own
      ? []
      : [{ id: `${id}_stripe_${k}`, section, polygon: bandStrip(corners, k / n, (k + 1) / n, direction) }],
  );
}

/** The stripes of a curved band `height` high over `curve`: one strip per column of another section. */
export function curvedStripeParts(
  id: string,
  curve: readonly Point[],
  height: number,
  columns: readonly string[],
  own: string,
): StripePart[] {
  const n = columns.length;
  const top = raised(curve, height);
  return columns.flatMap((section, k) =>
    section === own
      ? []
      : [
          {
            id: `${id}_stripe_${k}`,
            section,
            polygon: bandBetween(between(curve, top, k / n), between(curve, top, (k + 1) / n)),
          },
        ],
  );
}

/** A neckline from one high shoulder point to the other, from its quarter ((0, −depth) to the side) set at `top`. */
export function neckAcross(quarter: readonly Point[], top: number): Point[] {
  const right = raised(quarter, top);
  return [...mirrorX(right).reverse(), ...right.slice(1)];
}

/** The rectangle from (x0, y0) to (x1, y1), counter-clockwise from its lower left corner. */
export const rectangle = (x0: number, y0: number, x1: number, y1: number): Point[] => [
  [x0, y0],
  [x1, y0],
  [x1, y1],
  [x0, y1],
];

/**
 * A polyline moved `by` along the left normal of its direction at every point (from the previous to the
 * next neighbour, the ends clamped); a negative `by` moves it to the right.
 */
export function offsetLine(points: readonly Point[], by: number): Point[] {
  const last = points.length - 1;
  return points.map(([x, y], i): Point => {
    const [x0, y0] = points[Math.max(0, i - 1)];
    const [x1, y1] = points[Math.min(last, i + 1)];
    const length = Math.sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) || 1;
    return [x - ((y1 - y0) / length) * by, y + ((x1 - x0) / length) * by];
  });
}

/** A band region's outline along `line`, `width` to its left, with the two rails it runs between. */
export function offsetBand(
  line: readonly Point[],
  width: number,
): { outline: Point[]; rails: [readonly Point[], readonly Point[]] } {
  const inner = offsetLine(line, width);
  return { outline: bandBetween(line, inner), rails: [[...line], inner] };
}

/** The bounds over the outlines and holes of regions. */
export const regionBounds = (
  regions: readonly { outline: readonly Point[]; holes?: readonly (readonly Point[])[] }[],
) => boundsOf(regions.flatMap((region) => [region.outline, ...(region.holes ?? [])]));
