// Paths to polygons: straight pieces for cubic and quadratic curves, and the
// rounded rectangle. Points with a non-finite coordinate are left out, so a
// broken path loses a point instead of poisoning a whole fill.
import type { OutlineCommand } from "../../base/outline";
import type { Matrix } from "../viewport/geometry";
import type { Polygon } from "./coverage";

export const IDENTITY_TRANSFORM: Matrix = { a: 1, b: 0, c: 0, d: 1, e: 0, f: 0 };

/** Straight pieces for a curve whose control polygon is `length` long: more for longer curves, 2 to 32. */
export const curvePieces = (length: number): number => Math.min(32, Math.max(2, Math.ceil(Math.sqrt(length) * 1.4)));

type Point = readonly [number, number];

/** Collects subpaths' points; subpaths of fewer than three points are dropped. */
class Subpaths {
  readonly polygons: number[][] = [];
  private points: number[] = [];
  current: Point | null = null;
  start: Point | null = null;

  constructor(private readonly t: Matrix) {}

  map(x: number, y: number): Point | null {
    const t = this.t;
    const p: Point = [t.a * x + t.c * y + t.e, t.b * x + t.d * y + t.f];
    return Number.isFinite(p[0]) && Number.isFinite(p[1]) ? p : null;
  }

  moveTo(p: Point | null): void {
    this.end();
    this.start = p;
    this.current = p;
    if (p) this.points.push(p[0], p[1]);
  }

  lineTo(p: Point | null): void {
    if (!p) return;
    if (!this.current) this.start = p;
    this.points.push(p[0], p[1]);
    this.current = p;
  }

  /** The Bernstein curve through the current point and `controls`, in `curvePieces` pieces. */
  curveTo(controls: readonly (Point | null)[]): void {
    const from = this.current;
    if (!from || controls.some((p) => !p)) return;
    const pts = [from, ...(controls as Point[])];
    let length = 0;
    for (let k = 1; k < pts.length; k++) length += Math.hypot(pts[k][0] - pts[k - 1][0], pts[k][1] - pts[k - 1][1]);
    const n = curvePieces(length);
    for (let i = 1; i <= n; i++) this.lineTo(bernstein(pts, i / n));
  }

  end(): void {
    if (this.points.length >= 6) this.polygons.push(this.points);
    this.points = [];
  }
}

/** De Casteljau evaluation at t. */
function bernstein(points: readonly Point[], t: number): Point {
  let level = points.map((p) => [p[0], p[1]]);
  while (level.length > 1) {
    level = level
      .slice(1)
      .map((p, k) => [level[k][0] + (p[0] - level[k][0]) * t, level[k][1] + (p[1] - level[k][1]) * t]);
  }
  return [level[0][0], level[0][1]];
}

/**
 * Polygons from M, L, C and Z commands under the transform. Z closes the
 * subpath by adding its start point and ends it; the current point returns to
 * the start.
 */
export function flattenPath(commands: readonly OutlineCommand[], transform = IDENTITY_TRANSFORM): Polygon[] {
  const out = new Subpaths(transform);
  for (const cmd of commands) {
    if (cmd.c === "M") out.moveTo(out.map(cmd.x, cmd.y));
    else if (cmd.c === "L") out.lineTo(out.map(cmd.x, cmd.y));
    else if (cmd.c === "C") out.curveTo([out.map(cmd.x1, cmd.y1), out.map(cmd.x2, cmd.y2), out.map(cmd.x, cmd.y)]);
    else if (cmd.c === "Z") {
      const start = out.start;
      out.lineTo(start);
      out.moveTo(start);
    }
  }
  out.end();
  return out.polygons;
}

/**
 * Polygons from the M, L and Q commands of a font outline under the
 * transform; any other command ends the subpath.
 */
export function flattenQuadraticPath(commands: readonly OutlineCommand[], transform = IDENTITY_TRANSFORM): Polygon[] {
  const out = new Subpaths(transform);
  for (const cmd of commands) {
    if (cmd.c === "M") out.moveTo(out.map(cmd.x, cmd.y));
    else if (cmd.c === "L") out.lineTo(out.map(cmd.x, cmd.y));
    else if (cmd.c === "Q") out.curveTo([out.map(cmd.x1, cmd.y1), out.map(cmd.x, cmd.y)]);
    else out.end();
  }
  out.end();
  return out.polygons;
}

/**
 * A rounded rectangle as one polygon, from the top-right corner clockwise.
 * The radius is clamped to [0, min(w, h) / 2], so a larger one makes a
 * stadium; each corner arc has max(2, ceil(r / 2)) pieces.
 */
export function roundedRectPolygon(x: number, y: number, w: number, h: number, r: number): number[] {
  const radius = Math.min(Math.max(0, r), Math.min(w, h) / 2);
  const pieces = Math.max(2, Math.ceil(radius / 2));
  const corners: readonly (readonly [number, number])[] = [
    [x + w - radius, y + radius],
    [x + w - radius, y + h - radius],
    [x + radius, y + h - radius],
    [x + radius, y + radius],
  ];
  const out: number[] = [];
  corners.forEach(([cx, cy], corner) => {
    for (let i = 0; i <= pieces; i++) {
      const angle = ((corner - 1 + i / pieces) * Math.PI) / 2;
      out.push(cx + radius * Math.cos(angle), cy + radius * Math.sin(angle));
    }
  });
  return out;
}

/**
 * The share [t0, t1] of the segment from (x0, y0) to (x1, y1) that lies in
 * the box [left, right] × [top, bottom], or null when none of it does
 * (parametric clipping); a segment that only touches an edge is kept.
 */
export function segmentShareInBox(
  x0: number,
  y0: number,
  x1: number,
  y1: number,
  left: number,
  top: number,
  right: number,
  bottom: number,
): [number, number] | null {
  const dx = x1 - x0;
  const dy = y1 - y0;
  let t0 = 0;
  let t1 = 1;
  const edges: readonly (readonly [number, number])[] = [
    [-dx, x0 - left],
    [dx, right - x0],
    [-dy, y0 - top],
    [dy, bottom - y0],
  ];
  for (const [p, q] of edges) {
    if (p === 0) {
      if (q < 0) return null;
      continue;
    }
    const t = q / p;
    if (p < 0) t0 = Math.max(t0, t);
    else t1 = Math.min(t1, t);
    if (t0 > t1) return null;
  }
  return [t0, t1];
}
