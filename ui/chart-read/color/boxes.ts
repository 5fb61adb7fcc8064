import type { Plane, Quad } from "../types";
import { columnsInside, enlargeQuadByDistance, pointInQuad, readingOrder } from "../../base/page-geometry/quad";
import { connectedComponents, type Component } from "../../base/page-geometry/components";
import { adaptiveThreshold, type BitPlane } from "../../base/page-geometry/threshold";
import { alignedMembers, type Swatch } from "./swatches";

const oddWindow = (w: number) => (Math.round(w) % 2 ? Math.round(w) : Math.round(w) + 1);

/** The adaptive-threshold ink of a plane with everything inside the quad cleared. */
export function inkOutside(plane: Plane, window: number, offset: number, quad: Quad): BitPlane {
  const ink = adaptiveThreshold(plane, oddWindow(window), offset, columnsInside(quad, plane.width));
  const { width, height, data } = ink;
  const xs = quad.map((p) => p.x);
  const ys = quad.map((p) => p.y);
  const x0 = Math.max(0, Math.floor(Math.min(...xs)));
  const x1 = Math.min(width - 1, Math.ceil(Math.max(...xs)));
  const y0 = Math.max(0, Math.floor(Math.min(...ys)));
  const y1 = Math.min(height - 1, Math.ceil(Math.max(...ys)));
  for (let y = y0; y <= y1; y++)
    for (let x = x0; x <= x1; x++)
      if (data[y * width + x] && pointInQuad(quad, { x: x + 0.5, y: y + 0.5 })) data[y * width + x] = 0;
  return ink;
}

/** Whether a component outlines its box: 30% of it near the edges and each side covered along 82%. */
function outlines(labels: Int32Array, width: number, c: Component): boolean {
  const w = c.x1 - c.x0 + 1;
  const h = c.y1 - c.y0 + 1;
  const band = Math.max(1, Math.round(0.08 * Math.min(w, h)));
  const top = new Uint8Array(w);
  const bottom = new Uint8Array(w);
  const left = new Uint8Array(h);
  const right = new Uint8Array(h);
  let near = 0;
  for (let y = c.y0; y <= c.y1; y++)
    for (let x = c.x0; x <= c.x1; x++) {
      if (labels[y * width + x] !== c.label) continue;
      const dx = x - c.x0;
      const dy = y - c.y0;
      const inTop = dy < band;
      const inBottom = c.y1 - y < band;
      const inLeft = dx < band;
      const inRight = c.x1 - x < band;
      if (inTop || inBottom || inLeft || inRight) near++;
      if (inTop) top[dx] = 1;
      if (inBottom) bottom[dx] = 1;
      if (inLeft) left[dy] = 1;
      if (inRight) right[dy] = 1;
    }
  const covered = (line: Uint8Array) => line.reduce((s, v) => s + v, 0) >= 0.82 * line.length;
  return near >= 0.3 * c.area && covered(top) && covered(bottom) && covered(left) && covered(right);
}

/** Whether ink of any component fills the box shrunk by 22% a side (at least max(3, 6%) of that inside). */
function filledInside(ink: BitPlane, c: Component): boolean {
  const w = c.x1 - c.x0 + 1;
  const h = c.y1 - c.y0 + 1;
  const xa = Math.round(c.x0 + 0.22 * w);
  const xb = Math.round(c.x1 + 1 - 0.22 * w);
  const ya = Math.round(c.y0 + 0.22 * h);
  const yb = Math.round(c.y1 + 1 - 0.22 * h);
  let count = 0;
  for (let y = ya; y < yb; y++) for (let x = xa; x < xb; x++) count += ink.data[y * ink.width + x];
  return count >= Math.max(3, 0.06 * Math.max(0, xb - xa) * Math.max(0, yb - ya));
}

/**
 * Outlined key boxes on a grey page: square outlines of a cell's size or
 * more outside the grid (enlarged by 2.5 cell pitches), the group of like
 * sizes with the most filled members (at least two), lined up, without
 * boxes drawn inside bigger ones. Reading order; none below two. Ink is
 * taken against the mean of a window `pitches` cell pitches wide.
 */
export function outlinedBoxes(plane: Plane, gridQuad: Quad, pitch: number, pitches = 4): Swatch[] {
  const ink = inkOutside(plane, Math.max(15, pitches * pitch), 5, enlargeQuadByDistance(gridQuad, 2.5 * pitch));
  const { labels, list } = connectedComponents(ink);
  const lo = Math.max(7, 0.4 * pitch);
  const hi = Math.max(5 * pitch, 0.06 * Math.min(plane.width, plane.height));
  const boxes: Swatch[] = [];
  for (const c of list) {
    const w = c.x1 - c.x0 + 1;
    const h = c.y1 - c.y0 + 1;
    if (w < lo || h < lo || w > hi || h > hi || w / h < 0.85 || w / h > 1.18) continue;
    if (!outlines(labels, plane.width, c)) continue;
    boxes.push({ x: (c.x0 + c.x1 + 1) / 2, y: (c.y0 + c.y1 + 1) / 2, side: (w + h) / 2, filled: filledInside(ink, c) });
  }
  let best: Swatch[] = [];
  let bestFilled = -1;
  for (const b of boxes) {
    const group = boxes.filter((o) => Math.abs(o.side - b.side) <= 0.1 * b.side);
    const filled = group.filter((o) => o.filled).length;
    if (filled > bestFilled || (filled === bestFilled && group.length > best.length)) {
      best = group;
      bestFilled = filled;
    }
  }
  if (bestFilled < 2) return [];
  const lined = alignedMembers(best, 0.3);
  const kept = lined.filter(
    (b) =>
      !lined.some(
        (o) => o.side > 1.05 * b.side && Math.abs(o.x - b.x) < o.side / 2 && Math.abs(o.y - b.y) < o.side / 2,
      ),
  );
  return kept.length < 2 ? [] : readingOrder(kept);
}
