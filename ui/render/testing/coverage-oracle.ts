// Two independent measures of a polygon inside one pixel square, for tests.
//
// `windingArea` clips the polygon to the square (Sutherland–Hodgman) and
// takes the signed shoelace area of what is left. Clipping against a
// half-plane replaces each run outside it by a piece of its boundary line;
// both lie in the closed outer half-plane, so the winding number of every
// point inside is unchanged, and the signed area of the clipped polygon is
// the integral of the winding number over the square even when the polygon
// crosses itself.
//
// `regionCoverage` measures the area where the fill rule holds, region by
// region. The square is cut into horizontal bands at every height where
// something happens: a vertex, a crossing of two edges, an edge meeting the
// square's left or right side, and the square's top and bottom. Inside a band
// no two edges cross and no edge crosses a side of the square, so the edges
// through it are ordered left to right by their midpoints; the winding number
// between two neighbours is the running sum of their directions, and the
// area between them inside the square is a trapezoid (each edge's x, clamped
// to the square, is linear over the band). Summing the trapezoids whose
// winding passes the rule gives the exact covered area. It also tells
// whether the square is simple: every region's winding is 0 or the same
// ±1, the case where the integral of the winding is itself the area.
import type { FillRule, Polygon } from "../raster/coverage";

type Edge = readonly [number, number, number, number];

const edgesOf = (p: Polygon): Edge[] => {
  const n = p.length >> 1;
  return Array.from({ length: n }, (_, k) => {
    const j = (k + 1) % n;
    return [p[2 * k], p[2 * k + 1], p[2 * j], p[2 * j + 1]] as const;
  });
};

/** Signed area of the polygon clipped to [px, px + 1] × [py, py + 1]. */
export function windingArea(polygon: Polygon, px: number, py: number): number {
  let pts: [number, number][] = [];
  for (let i = 0; i < polygon.length; i += 2) pts.push([polygon[i], polygon[i + 1]]);
  // Each half-plane as "inside" measure: positive inside.
  const planes: ((q: readonly [number, number]) => number)[] = [
    (q) => q[0] - px,
    (q) => px + 1 - q[0],
    (q) => q[1] - py,
    (q) => py + 1 - q[1],
  ];
  for (const inside of planes) {
    const out: [number, number][] = [];
    pts.forEach((cur, k) => {
      const prev = pts[(k + pts.length - 1) % pts.length];
      const a = inside(prev);
      const b = inside(cur);
      if (a >= 0 !== b >= 0) {
        const t = a / (a - b);
        out.push([prev[0] + (cur[0] - prev[0]) * t, prev[1] + (cur[1] - prev[1]) * t]);
      }
      if (b >= 0) out.push(cur);
    });
    pts = out;
    if (pts.length === 0) return 0;
  }
  let twice = 0;
  pts.forEach((q, k) => {
    const r = pts[(k + 1) % pts.length];
    twice += q[0] * r[1] - r[0] * q[1];
  });
  // The sign follows the polygon's orientation; the fill rules look at the size.
  return twice / 2;
}

const fills = (w: number, rule: FillRule): boolean => (rule === "nonzero" ? w !== 0 : w % 2 !== 0);

/** The area of the square where the rule holds, and whether the square is simple. */
export function regionCoverage(
  polygon: Polygon,
  px: number,
  py: number,
  rule: FillRule,
): { area: number; simple: boolean } {
  const edges = edgesOf(polygon).filter((e) => e[1] !== e[3]);
  const cuts = new Set<number>([py, py + 1]);
  const keep = (y: number) => y > py && y < py + 1 && cuts.add(y);
  for (const [x0, y0, x1, y1] of edges) {
    keep(y0);
    for (const side of [px, px + 1])
      if ((x0 - side) * (x1 - side) < 0) keep(y0 + ((side - x0) / (x1 - x0)) * (y1 - y0));
  }
  edges.forEach(([ax, ay, bx, by], i) => {
    for (const [cx, cy, dx, dy] of edges.slice(i + 1)) {
      const den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
      if (den === 0) continue;
      const t = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / den;
      const u = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / den;
      if (t > 0 && t < 1 && u > 0 && u < 1) keep(ay + t * (by - ay));
    }
  });
  const ys = [...cuts].sort((a, b) => a - b);
  const clamp = (x: number) => Math.min(px + 1, Math.max(px, x));
  let area = 0;
  let sign = 0;
  let simple = true;
  for (let k = 0; k + 1 < ys.length; k++) {
    const [top, bottom] = [ys[k], ys[k + 1]];
    const mid = (top + bottom) / 2;
    const xAt = ([x0, y0, x1, y1]: Edge, y: number) => x0 + ((y - y0) / (y1 - y0)) * (x1 - x0);
    const through = edges
      .filter(([, y0, , y1]) => Math.min(y0, y1) <= top && Math.max(y0, y1) >= bottom)
      .map((e) => ({
        dir: e[3] > e[1] ? 1 : -1,
        top: clamp(xAt(e, top)),
        bottom: clamp(xAt(e, bottom)),
        mid: xAt(e, mid),
      }))
      .sort((a, b) => a.mid - b.mid);
    let w = 0;
    through.forEach((left, i) => {
      w += left.dir;
      const right = through[i + 1];
      if (!right || w === 0) return;
      const part = ((right.top - left.top + right.bottom - left.bottom) / 2) * (bottom - top);
      // Slivers left by rounding at cut heights say nothing about the pixel.
      if (part > 1e-12) {
        if (Math.abs(w) > 1 || (sign !== 0 && Math.sign(w) !== sign)) simple = false;
        sign = Math.sign(w);
      }
      if (fills(w, rule)) area += part;
    });
  }
  return { area, simple };
}
