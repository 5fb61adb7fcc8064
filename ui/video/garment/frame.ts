// A placement's frame: the rectangle, turned by an angle, that the chart is
// laid into. Usually the smallest-area rectangle around the outline, but a
// near tie goes to the smaller angle, so that a shape drawn almost upright
// is not turned by a hair.
import { convexHull } from "../../base/page-geometry";
import type { ScenePoint } from "./types";

export interface Frame {
  readonly theta: number;
  /** The frame's centre in garment units. */
  readonly fx: number;
  readonly fy: number;
  readonly w: number;
  readonly h: number;
  /** The box centre in the turned coordinates, which frame coordinates are relative to. */
  readonly cx: number;
  readonly cy: number;
}

/** The frame of a region without a usable outline: upright, 0..1 by 0..1. */
export const UNIT_FRAME: Frame = { theta: 0, fx: 0.5, fy: 0.5, w: 1, h: 1, cx: 0.5, cy: 0.5 };

const QUARTER = Math.PI / 2;
const EIGHTH = Math.PI / 4;
const BETTER_AREA = 0.995;
const TIED_AREA = 1.005;
const SMALLER_ANGLE = 1e-9;

/** An angle brought into [−45°, 45°) by quarter turns: a rectangle at a and at a + 90° is the same rectangle. */
const foldAngle = (a: number): number => a - QUARTER * Math.floor((a + EIGHTH) / QUARTER);

interface Box {
  readonly minX: number;
  readonly maxX: number;
  readonly minY: number;
  readonly maxY: number;
}

/** The bounding box of the points, x, y pairs, turned by −theta. */
function turnedBox(points: Float64Array, theta: number): Box {
  const cos = Math.cos(theta);
  const sin = Math.sin(theta);
  let minX = Infinity;
  let maxX = -Infinity;
  let minY = Infinity;
  let maxY = -Infinity;
  for (let i = 0; i < points.length; i += 2) {
    const u = points[i] * cos + points[i + 1] * sin;
    const v = points[i + 1] * cos - points[i] * sin;
    if (u < minX) minX = u;
    if (u > maxX) maxX = u;
    if (v < minY) minY = v;
    if (v > maxY) maxY = v;
  }
  return { minX, maxX, minY, maxY };
}

const flat = (points: readonly ScenePoint[]): Float64Array => Float64Array.from(points.flat());

function frameOf(theta: number, box: Box): Frame {
  const cx = (box.minX + box.maxX) / 2;
  const cy = (box.minY + box.maxY) / 2;
  const cos = Math.cos(theta);
  const sin = Math.sin(theta);
  return {
    theta,
    fx: cx * cos - cy * sin,
    fy: cy * cos + cx * sin,
    w: box.maxX - box.minX,
    h: box.maxY - box.minY,
    cx,
    cy,
  };
}

/** The frame at a given angle: the outline's box turned by minus that angle. */
export const frameAt = (points: readonly ScenePoint[], theta: number): Frame =>
  points.length === 0 ? UNIT_FRAME : frameOf(theta, turnedBox(flat(points), theta));

/** The smallest-area rectangle around the points, a near tie going to the smaller angle. */
export function minimumAreaFrame(points: readonly ScenePoint[]): Frame {
  const hull = convexHull(points.map(([x, y]) => ({ x, y })));
  if (hull.length === 0) return UNIT_FRAME;
  const corners = Float64Array.from(hull.flatMap(({ x, y }) => [x, y]));
  const angles = [0];
  for (let i = 0; i < hull.length; i++) {
    const { x: x0, y: y0 } = hull[i];
    const { x: x1, y: y1 } = hull[(i + 1) % hull.length];
    if (x0 !== x1 || y0 !== y1) angles.push(foldAngle(Math.atan2(y1 - y0, x1 - x0)));
  }
  const areaOf = (box: Box) => (box.maxX - box.minX) * (box.maxY - box.minY);
  const upright = turnedBox(corners, 0);
  let best = { theta: 0, box: upright, area: areaOf(upright) };
  for (const theta of angles.slice(1)) {
    const box = turnedBox(corners, theta);
    const area = areaOf(box);
    const smaller = area < BETTER_AREA * best.area;
    const tiedSmallerAngle = area <= TIED_AREA * best.area && Math.abs(theta) < Math.abs(best.theta) - SMALLER_ANGLE;
    if (smaller || tiedSmallerAngle) best = { theta, box, area };
  }
  return frameOf(best.theta, best.box);
}

/** Points turned into the frame and made relative to its centre, as x, y pairs. */
export function intoFrame(points: readonly ScenePoint[], frame: Frame): Float64Array {
  const cos = Math.cos(frame.theta);
  const sin = Math.sin(frame.theta);
  const out = new Float64Array(points.length * 2);
  points.forEach(([x, y], i) => {
    out[2 * i] = x * cos + y * sin - frame.cx;
    out[2 * i + 1] = y * cos - x * sin - frame.cy;
  });
  return out;
}
