// Questions asked of an outline and its holes in frame coordinates: where a
// level line lies inside it, whether a point does (both even-odd, so a hole
// is simply one more ring), and how far a ray goes before it crosses a ring.

/** Closed rings as x, y pairs: the outline first, then its holes. */
export type Rings = readonly Float64Array[];

/** Where the line at height y crosses the rings' edges, in no order. */
function crossingsAt(rings: Rings, y: number): number[] {
  const xs: number[] = [];
  for (const ring of rings) {
    const count = ring.length / 2;
    for (let i = 0, j = count - 1; i < count; j = i++) {
      const y0 = ring[2 * j + 1];
      const y1 = ring[2 * i + 1];
      if (y0 > y === y1 > y) continue;
      const x0 = ring[2 * j];
      xs.push(x0 + ((y - y0) * (ring[2 * i] - x0)) / (y1 - y0));
    }
  }
  return xs;
}

/** The stretches [x0, x1] of the line at height y that lie inside the rings, left to right, as flat pairs. */
export function spansAt(rings: Rings, y: number): number[] {
  // Closed rings cross a line an even number of times.
  return crossingsAt(rings, y).sort((a, b) => a - b);
}

/** Whether the point lies inside the rings, even-odd. */
export function insideRings(rings: Rings, x: number, y: number): boolean {
  return crossingsAt(rings, y).filter((at) => x < at).length % 2 === 1;
}

/**
 * How far the ray from (ox, oy) along (dx, dy), a unit direction, goes to
 * its nearest or farthest crossing of the ring; undefined when it misses.
 */
export function rayCrossing(
  ring: Float64Array,
  ox: number,
  oy: number,
  dx: number,
  dy: number,
  which: "nearest" | "farthest",
): number | undefined {
  let found: number | undefined;
  const count = ring.length / 2;
  for (let i = 0, j = count - 1; i < count; j = i++) {
    const px = ring[2 * j] - ox;
    const py = ring[2 * j + 1] - oy;
    const ex = ring[2 * i] - ring[2 * j];
    const ey = ring[2 * i + 1] - ring[2 * j + 1];
    const denominator = dx * ey - dy * ex;
    if (denominator === 0) continue;
    const t = (px * ey - py * ex) / denominator;
    const s = (px * dy - py * dx) / denominator;
    if (!(t > 0 && s >= 0 && s <= 1)) continue;
    if (found === undefined || (which === "nearest" ? t < found : t > found)) found = t;
  }
  return found;
}
