import type { Point, Quad } from "./types";

const cross = (o: Point, a: Point, b: Point): number => (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);

/** Twice the signed (shoelace) area of a polygon. */
function doubledArea(points: readonly Point[]): number {
  let s = 0;
  for (let i = 0; i < points.length; i++) {
    const a = points[i];
    const b = points[(i + 1) % points.length];
    s += a.x * b.y - b.x * a.y;
  }
  return s;
}

/** Monotone-chain hull without collinear points, with a positive signed area. */
export function convexHull(points: readonly Point[]): Point[] {
  const sorted = [...points].sort((a, b) => a.x - b.x || a.y - b.y);
  if (sorted.length < 3) return sorted;
  const chain = (list: Point[]): Point[] => {
    const out: Point[] = [];
    for (const p of list) {
      while (out.length >= 2 && cross(out[out.length - 2], out[out.length - 1], p) <= 0) out.pop();
      out.push(p);
    }
    out.pop();
    return out;
  };
  return [...chain(sorted), ...chain(sorted.reverse())];
}

/** Four corners ordered top-left, top-right, bottom-right, bottom-left. */
export function orderCorners(points: readonly Point[]): Quad {
  const cx = points.reduce((s, p) => s + p.x, 0) / points.length;
  const cy = points.reduce((s, p) => s + p.y, 0) / points.length;
  const byAngle = [...points].sort((a, b) => Math.atan2(a.y - cy, a.x - cx) - Math.atan2(b.y - cy, b.x - cx));
  let start = 0;
  for (let i = 1; i < 4; i++)
    if (byAngle[i].x - cx + (byAngle[i].y - cy) < byAngle[start].x - cx + (byAngle[start].y - cy)) start = i;
  return [0, 1, 2, 3].map((i) => byAngle[(start + i) % 4]) as unknown as Quad;
}

/**
 * The largest quad on a hull: thinned to 40 points by dropping the point of
 * the smallest triangle with its neighbours, then the best 4 of those.
 */
export function quadFromHull(hull: readonly Point[]): Quad | null {
  if (hull.length < 4) return null;
  const pts = [...hull];
  while (pts.length > 40) {
    let worst = 0;
    let worstArea = Infinity;
    for (let i = 0; i < pts.length; i++) {
      const a = Math.abs(cross(pts[(i + pts.length - 1) % pts.length], pts[i], pts[(i + 1) % pts.length]));
      if (a < worstArea) {
        worstArea = a;
        worst = i;
      }
    }
    pts.splice(worst, 1);
  }
  const n = pts.length;
  let best: Point[] | null = null;
  let bestArea = -Infinity;
  for (let a = 0; a < n; a++)
    for (let b = a + 1; b < n; b++)
      for (let c = b + 1; c < n; c++)
        for (let d = c + 1; d < n; d++) {
          const area = Math.abs(doubledArea([pts[a], pts[b], pts[c], pts[d]]));
          if (area > bestArea) {
            bestArea = area;
            best = [pts[a], pts[b], pts[c], pts[d]];
          }
        }
  return best ? orderCorners(best) : null;
}

interface Line {
  readonly px: number;
  readonly py: number;
  readonly dx: number;
  readonly dy: number;
}

function intersect(a: Line, b: Line): Point | null {
  const den = a.dx * b.dy - a.dy * b.dx;
  if (Math.abs(den) < 1e-9) return null;
  const t = ((b.px - a.px) * b.dy - (b.py - a.py) * b.dx) / den;
  return { x: a.px + t * a.dx, y: a.py + t * a.dy };
}

/**
 * Each edge refitted to the boundary points near its middle 80% (within
 * `tolerance`, at least 8 of them) along their principal axis; the old quad
 * when an edge is shorter than 1, two lines are parallel or a corner would
 * move more than 4 x the tolerance.
 */
export function refineEdges(quad: Quad, boundary: readonly Point[], tolerance: number): Quad {
  const lines: Line[] = [];
  for (let e = 0; e < 4; e++) {
    const a = quad[e];
    const b = quad[(e + 1) % 4];
    const len = Math.hypot(b.x - a.x, b.y - a.y);
    if (len < 1) return quad;
    const ux = (b.x - a.x) / len;
    const uy = (b.y - a.y) / len;
    let n = 0;
    let sx = 0;
    let sy = 0;
    const near: Point[] = [];
    for (const p of boundary) {
      const t = (p.x - a.x) * ux + (p.y - a.y) * uy;
      if (t < 0.1 * len || t > 0.9 * len) continue;
      if (Math.abs((p.x - a.x) * uy - (p.y - a.y) * ux) > tolerance) continue;
      near.push(p);
      n++;
      sx += p.x;
      sy += p.y;
    }
    if (n < 8) {
      lines.push({ px: a.x, py: a.y, dx: ux, dy: uy });
      continue;
    }
    const mx = sx / n;
    const my = sy / n;
    let sxx = 0;
    let syy = 0;
    let sxy = 0;
    for (const p of near) {
      sxx += (p.x - mx) ** 2;
      syy += (p.y - my) ** 2;
      sxy += (p.x - mx) * (p.y - my);
    }
    const angle = 0.5 * Math.atan2(2 * sxy, sxx - syy);
    lines.push({ px: mx, py: my, dx: Math.cos(angle), dy: Math.sin(angle) });
  }
  const corners: Point[] = [];
  for (let i = 0; i < 4; i++) {
    const c = intersect(lines[(i + 3) % 4], lines[i]);
    if (!c || Math.hypot(c.x - quad[i].x, c.y - quad[i].y) > 4 * tolerance) return quad;
    corners.push(c);
  }
  return corners as unknown as Quad;
}

/** The signs of the four edge cross products agree (zeros ignored). */
export function pointInQuad(quad: Quad, p: Point): boolean {
  let pos = false;
  let neg = false;
  for (let i = 0; i < 4; i++) {
    const c = cross(quad[i], quad[(i + 1) % 4], p);
    if (c > 0) pos = true;
    if (c < 0) neg = true;
  }
  return !(pos && neg);
}

/**
 * Per row y, the columns [from, to) of a plane `width` wide whose pixel
 * centres lie at least a pixel inside every side's line (all on one side of
 * them): far enough from the sides for `pointInQuad` to hold for each
 * without asking it. None when a side is shorter than a pixel or not finite.
 */
export function columnsInside(quad: Quad, width: number): (y: number) => [from: number, to: number] {
  const lengths = quad.map((a, i) => Math.hypot(quad[(i + 1) % 4].x - a.x, quad[(i + 1) % 4].y - a.y));
  if (!lengths.every((l) => l >= 1 && Number.isFinite(l))) return () => [0, 0];
  return (y) => {
    const py = y + 0.5;
    for (const s of [1, -1]) {
      let lo = -Infinity;
      let hi = Infinity;
      for (let i = 0; i < 4 && lo <= hi; i++) {
        const a = quad[i];
        const b = quad[(i + 1) % 4];
        // The side's cross product at (x, py) is alpha x + beta; it has to reach the side's length.
        const alpha = -s * (b.y - a.y);
        const beta = s * ((b.x - a.x) * (py - a.y) + (b.y - a.y) * a.x);
        const need = lengths[i] - beta;
        if (alpha > 0) lo = Math.max(lo, need / alpha);
        else if (alpha < 0) hi = Math.min(hi, need / alpha);
        else if (need > 0) hi = -Infinity;
      }
      const from = Math.max(0, Math.ceil(lo - 0.5));
      const to = Math.min(width, Math.floor(hi - 0.5) + 1);
      if (from < to) return [from, to];
    }
    return [0, 0];
  };
}

const centroid = (q: Quad): Point => ({
  x: (q[0].x + q[1].x + q[2].x + q[3].x) / 4,
  y: (q[0].y + q[1].y + q[2].y + q[3].y) / 4,
});

/** Each corner moved away from the centroid by the factor 1 + f. */
export function enlargeQuadBy(q: Quad, f: number): Quad {
  const c = centroid(q);
  return q.map((p) => ({ x: c.x + (p.x - c.x) * (1 + f), y: c.y + (p.y - c.y) * (1 + f) })) as unknown as Quad;
}

/** Grown by about `d` pixels on every side, scaled about the centroid. */
export function enlargeQuadByDistance(q: Quad, d: number): Quad {
  const c = centroid(q);
  const hw = Math.max(1, (Math.abs(q[1].x - q[0].x) + Math.abs(q[2].x - q[3].x)) / 4);
  const hh = Math.max(1, (Math.abs(q[3].y - q[0].y) + Math.abs(q[2].y - q[1].y)) / 4);
  return q.map((p) => ({
    x: c.x + (p.x - c.x) * (1 + d / hw),
    y: c.y + (p.y - c.y) * (1 + d / hh),
  })) as unknown as Quad;
}

/** Width: the longer of top and bottom; height: the longer of left and right. */
export function quadSize(q: Quad): { width: number; height: number } {
  const d = (a: Point, b: Point) => Math.hypot(b.x - a.x, b.y - a.y);
  return { width: Math.max(d(q[0], q[1]), d(q[3], q[2])), height: Math.max(d(q[0], q[3]), d(q[1], q[2])) };
}

/** Items in rows (by y, joined within half the item's size of the row's first) and each row by x. */
export function readingOrder<T extends { readonly x: number; readonly y: number; readonly side: number }>(
  items: readonly T[],
): T[] {
  const byY = [...items].sort((a, b) => a.y - b.y);
  const rows: T[][] = [];
  for (const item of byY) {
    const row = rows[rows.length - 1];
    if (row && Math.abs(item.y - row[0].y) <= item.side / 2) row.push(item);
    else rows.push([item]);
  }
  return rows.flatMap((row) => row.sort((a, b) => a.x - b.x));
}
