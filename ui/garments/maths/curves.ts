// Curves and their measures, in inches: a point is [x, y], a polyline or a
// polygon a list of points.
import { seriesCos, seriesSin } from "./trig";

export type Point = readonly [x: number, y: number];

/** The distance between two points, as a square root (never the platform's hypot). */
export function distance(a: Point, b: Point): number {
  const dx = b[0] - a[0];
  const dy = b[1] - a[1];
  return Math.sqrt(dx * dx + dy * dy);
}

/** n + 1 points of a quarter ellipse, from (0, −b) to (a, 0): (a sin θ, −b cos θ) for θ = (π / 2) i / n. */
export function quarterEllipse(a: number, b: number, n = 60): Point[] {
  const points: Point[] = [];
  for (let i = 0; i <= n; i++) {
    const theta = ((Math.PI / 2) * i) / n;
    points.push([a * seriesSin(theta), -b * seriesCos(theta)]);
  }
  return points;
}

/** The sum of a polyline's segment lengths. */
export function polylineLength(points: readonly Point[]): number {
  let length = 0;
  for (let i = 1; i < points.length; i++) length += distance(points[i - 1], points[i]);
  return length;
}

/**
 * The point at arc length d along a polyline: on the first segment whose end reaches d, interpolated
 * linearly (a zero-length segment gives its start, a d before the start the first point); past the end,
 * the last point.
 */
export function pointAlong(points: readonly Point[], d: number): Point {
  if (points.length === 0) throw new RangeError("pointAlong needs at least one point");
  let run = 0;
  for (let i = 1; i < points.length; i++) {
    const [from, to] = [points[i - 1], points[i]];
    const segment = distance(from, to);
    if (run + segment >= d) {
      if (segment === 0) return from;
      const t = Math.max(0, (d - run) / segment);
      return [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
    }
    run += segment;
  }
  return points[points.length - 1];
}

/** The area of a simple polygon: the shoelace sum, halved, without its sign. */
export function polygonArea(points: readonly Point[]): number {
  let sum = 0;
  for (let i = 0; i < points.length; i++) {
    const [a, b] = [points[i], points[(i + 1) % points.length]];
    sum += a[0] * b[1] - b[0] * a[1];
  }
  return Math.abs(sum) / 2;
}
