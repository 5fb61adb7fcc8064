// A chart wrapped round a ring: columns go round the hole's centre, rows
// run outwards from the hole to the outline.
import type { LayContext } from "./lay";
import { LaidChart, naturalOrientation, usedLines } from "./orientation";
import { rayCrossing } from "./outline";
import type { Fraction } from "./types";

/** The arc a ring's columns run over when its region names none: a whole turn from the bottom. */
export const FULL_ARC: Fraction = [-Math.PI / 2, (3 * Math.PI) / 2];

const MIN_DEPTH = 0.001;

export function layRing(context: LayContext, arc: Fraction): void {
  const { chart, sink, rings } = context;
  const [outline, hole] = rings;
  const laid = new LaidChart(chart, naturalOrientation(chart));
  const {
    columns: [u, d],
    rows: [v, y],
  } = usedLines(laid, context.slice, context.depthSlice);
  if (u >= d || v >= y) return;
  const count = hole.length / 2;
  let cx = 0;
  let cy = 0;
  for (let i = 0; i < count; i++) {
    cx += hole[2 * i] / count;
    cy += hole[2 * i + 1] / count;
  }

  // Per column boundary: its direction and how far the hole and the outline lie along it.
  const m = d - u;
  const [start, end] = arc;
  const boundaries = new Float64Array((m + 1) * 4);
  let inner = 0.5;
  let outer = 1;
  for (let e = 0; e <= m; e++) {
    const angle = start + ((end - start) * e) / m;
    const dx = Math.cos(angle);
    const dy = Math.sin(angle);
    inner = rayCrossing(hole, cx, cy, dx, dy, "nearest") ?? inner;
    outer = Math.max(rayCrossing(outline, cx, cy, dx, dy, "farthest") ?? outer, inner + MIN_DEPTH);
    boundaries.set([dx, dy, inner, outer], e * 4);
  }

  const corners = new Float64Array(8);
  const point = (e: number, share: number, out: number) => {
    const [dx, dy, near, far] = boundaries.subarray(e * 4, e * 4 + 4);
    const r = near + share * (far - near);
    corners[out] = cx + r * dx;
    corners[out + 1] = cy + r * dy;
  };
  for (let row = v; row < y; row++) {
    const f0 = (row - v) / (y - v);
    const f1 = (row + 1 - v) / (y - v);
    for (let a = 0; a < m; a++) {
      if (!laid.stitched(u + a, row)) continue;
      point(a, f0, 0);
      point(a + 1, f0, 2);
      point(a + 1, f1, 4);
      point(a, f1, 6);
      sink.add(laid.cellAt(u + a, row), corners);
    }
  }
}
