import type { PathCommand } from "../core/target";

type Cubic = Extract<PathCommand, { c: "C" }>;

/** An elliptical arc from the current point, as SVG path data writes it. */
export interface ArcSpec {
  readonly rx: number;
  readonly ry: number;
  /** Rotation of the ellipse's x axis, degrees. */
  readonly rotation: number;
  readonly largeArc: boolean;
  readonly sweep: boolean;
  readonly x: number;
  readonly y: number;
}

const QUARTER = Math.PI / 2;

/**
 * The arc from (x0, y0) as cubic pieces of at most a quarter turn each, by
 * the endpoint-to-centre conversion of SVG: radii too small for the two
 * points grow until they span them, and the last piece ends exactly on the
 * given end point. An arc to its own start draws nothing; a zero radius is a
 * straight line.
 */
export function arcToCommands(x0: number, y0: number, arc: ArcSpec): PathCommand[] {
  const { x, y } = arc;
  if (x === x0 && y === y0) return [];
  let rx = Math.abs(arc.rx);
  let ry = Math.abs(arc.ry);
  if (rx === 0 || ry === 0) return [{ c: "L", x, y }];

  const phi = (arc.rotation * Math.PI) / 180;
  const cos = Math.cos(phi);
  const sin = Math.sin(phi);
  const dx = (x0 - x) / 2;
  const dy = (y0 - y) / 2;
  const x1p = cos * dx + sin * dy;
  const y1p = -sin * dx + cos * dy;

  const lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
  if (lambda > 1) {
    rx *= Math.sqrt(lambda);
    ry *= Math.sqrt(lambda);
  }
  const num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  let factor = Math.sqrt(Math.max(0, num / den));
  if (arc.largeArc === arc.sweep) factor = -factor;
  const cxp = (factor * rx * y1p) / ry;
  const cyp = (-factor * ry * x1p) / rx;
  const cx = cos * cxp - sin * cyp + (x0 + x) / 2;
  const cy = sin * cxp + cos * cyp + (y0 + y) / 2;

  const theta1 = angle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
  let delta = angle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
  if (!arc.sweep && delta > 0) delta -= 2 * Math.PI;
  else if (arc.sweep && delta < 0) delta += 2 * Math.PI;

  const pieces = Math.max(1, Math.ceil(Math.abs(delta) / QUARTER - 1e-9));
  const step = delta / pieces;
  const handle = (4 / 3) * Math.tan(step / 4);
  const point = (t: number): [number, number] => {
    const ex = rx * Math.cos(t);
    const ey = ry * Math.sin(t);
    return [cos * ex - sin * ey + cx, sin * ex + cos * ey + cy];
  };
  const tangent = (t: number): [number, number] => {
    const ex = -rx * Math.sin(t);
    const ey = ry * Math.cos(t);
    return [cos * ex - sin * ey, sin * ex + cos * ey];
  };

  const out: Cubic[] = [];
  let [px, py] = [x0, y0];
  for (let i = 0; i < pieces; i++) {
    const t1 = theta1 + i * step;
    const t2 = t1 + step;
    const [tx1, ty1] = tangent(t1);
    const [tx2, ty2] = tangent(t2);
    const [ex, ey] = i === pieces - 1 ? [x, y] : point(t2);
    out.push({
      c: "C",
      x1: px + handle * tx1,
      y1: py + handle * ty1,
      x2: ex - handle * tx2,
      y2: ey - handle * ty2,
      x: ex,
      y: ey,
    });
    [px, py] = [ex, ey];
  }
  return out;
}

/** The signed angle from vector u to vector v. */
function angle(ux: number, uy: number, vx: number, vy: number): number {
  const dot = ux * vx + uy * vy;
  const len = Math.hypot(ux, uy) * Math.hypot(vx, vy);
  const a = Math.acos(Math.min(1, Math.max(-1, dot / len)));
  return ux * vy - uy * vx < 0 ? -a : a;
}
