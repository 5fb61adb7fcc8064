// The curves and clipping the fit-and-flare dresses are drawn with, and the
// dress size lookup.
import type { Point } from "./curves";
import { cosOfAngle, sinOfAngle } from "./trig";

/** n + 1 points of a cubic Bézier curve at t = i / n, by the Bernstein form. */
export function cubicBezier(p0: Point, p1: Point, p2: Point, p3: Point, n = 16): Point[] {
  const points: Point[] = [];
  for (let i = 0; i <= n; i++) {
    const t = i / n;
    const s = 1 - t;
    const [w0, w1, w2, w3] = [s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t];
    points.push([w0 * p0[0] + w1 * p1[0] + w2 * p2[0] + w3 * p3[0], w0 * p0[1] + w1 * p1[1] + w2 * p2[1] + w3 * p3[1]]);
  }
  return points;
}

/** n + 1 points (cx + rx cos a, cy + ry sin a) of an elliptical arc, from angle a0 to a1 in equal steps. */
export function ellipticalArc(cx: number, cy: number, rx: number, ry: number, a0: number, a1: number, n = 16): Point[] {
  const points: Point[] = [];
  for (let i = 0; i <= n; i++) {
    const a = a0 + ((a1 - a0) * i) / n;
    points.push([cx + rx * cosOfAngle(a), cy + ry * sinOfAngle(a)]);
  }
  return points;
}

/**
 * A Catmull-Rom curve through the points: n samples of every segment (its outer neighbours clamped to
 * the ends), then the last point. Fewer than three points come back as they are.
 */
export function catmullRom(points: readonly Point[], n = 10): Point[] {
  if (points.length < 3) return [...points];
  const last = points.length - 1;
  const out: Point[] = [];
  for (let i = 0; i < last; i++) {
    const [p0, p1, p2, p3] = [points[Math.max(0, i - 1)], points[i], points[i + 1], points[Math.min(last, i + 2)]];
    for (let k = 0; k < n; k++) {
      const t = k / n;
      const [t2, t3] = [t * t, t * t * t];
      const along = (axis: 0 | 1) =>
        0.5 *
        (2 * p1[axis] +
          (-p0[axis] + p2[axis]) * t +
          (2 * p0[axis] - 5 * p1[axis] + 4 * p2[axis] - p3[axis]) * t2 +
          (-p0[axis] + 3 * p1[axis] - 3 * p2[axis] + p3[axis]) * t3);
      out.push([along(0), along(1)]);
    }
  }
  out.push(points[last]);
  return out;
}

/**
 * A band of the given width around a polyline: every point moved half the width each way along the unit
 * normal of the direction from its previous to its next neighbour (the ends clamped); the left side, then
 * the right side backwards.
 */
export function bandOutline(points: readonly Point[], width: number): Point[] {
  const last = points.length - 1;
  const left: Point[] = [];
  const right: Point[] = [];
  points.forEach((p, i) => {
    const [before, after] = [points[Math.max(0, i - 1)], points[Math.min(last, i + 1)]];
    const [dx, dy] = [after[0] - before[0], after[1] - before[1]];
    const length = Math.sqrt(dx * dx + dy * dy) || 1;
    const [nx, ny] = [(-dy / length) * (width / 2), (dx / length) * (width / 2)];
    left.push([p[0] + nx, p[1] + ny]);
    right.push([p[0] - nx, p[1] - ny]);
  });
  return [...left, ...right.reverse()];
}

export interface BoundingBox {
  readonly minX: number;
  readonly minY: number;
  readonly maxX: number;
  readonly maxY: number;
}

export function boundingBox(points: readonly Point[]): BoundingBox {
  let [minX, minY, maxX, maxY] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const [x, y] of points) {
    [minX, minY, maxX, maxY] = [Math.min(minX, x), Math.min(minY, y), Math.max(maxX, x), Math.max(maxY, y)];
  }
  return { minX, minY, maxX, maxY };
}

/**
 * A polygon cut by the line through a and b (Sutherland–Hodgman): the vertices on the side where
 * `keep` lies stay, a vertex on the line counting as kept, and every edge crossing the line gains its
 * crossing point.
 */
export function clipHalfPlane(polygon: readonly Point[], a: Point, b: Point, keep: Point): Point[] {
  const side = (p: Point) => (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]);
  const keptSide = Math.sign(side(keep));
  const out: Point[] = [];
  polygon.forEach((current, i) => {
    const previous = polygon[(i + polygon.length - 1) % polygon.length];
    const [sp, sc] = [side(previous) * keptSide, side(current) * keptSide];
    // A vertex on the line is kept as it is: only an edge from one side to the other gains a point.
    if ((sp > 0 && sc < 0) || (sp < 0 && sc > 0)) {
      const t = sp / (sp - sc);
      out.push([previous[0] + (current[0] - previous[0]) * t, previous[1] + (current[1] - previous[1]) * t]);
    }
    if (sc >= 0) out.push(current);
  });
  return out;
}

/** A copy of the body row of a size in a dress size table; an unknown size is a range error. */
export function dressSizeRow<Row extends object>(table: Readonly<Record<string, Row>>, size: string): Row {
  if (!Object.hasOwn(table, size)) throw new RangeError(`Unknown dress size ${size}`);
  return { ...table[size] };
}
