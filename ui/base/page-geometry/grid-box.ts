import type { Plane, Quad } from "./types";
import { adaptiveThreshold, dilate, type BitPlane } from "./threshold";
import { boundaryPixels, connectedComponents } from "./components";
import { convexHull, quadFromHull, refineEdges } from "./quad";

export interface GridBox {
  readonly quad: Quad;
  /** Share of points along the edges with a long-line pixel nearby. */
  readonly support: number;
}

/**
 * Marks the ink pixels of runs along rows (across = false) or columns that
 * are at least `minLength` long in the dilated ink, bridging gaps of 2.
 */
function markLongRuns(ink: BitPlane, dilated: BitPlane, minLength: number, alongColumns: boolean, out: Uint8Array) {
  const { width: w, height: h } = ink;
  const lines = alongColumns ? w : h;
  const length = alongColumns ? h : w;
  const at = alongColumns ? (line: number, i: number) => i * w + line : (line: number, i: number) => line * w + i;
  for (let line = 0; line < lines; line++) {
    let i = 0;
    while (i < length) {
      if (!dilated.data[at(line, i)]) {
        i++;
        continue;
      }
      const start = i;
      let end = i;
      let j = i + 1;
      while (j < length && j - end <= 3) {
        if (dilated.data[at(line, j)]) end = j;
        j++;
      }
      if (end - start + 1 >= minLength)
        for (let p = start; p <= end; p++) if (ink.data[at(line, p)]) out[at(line, p)] = 1;
      i = end + 1;
    }
  }
}

/**
 * The chart's grid on a straightened grey page: long ink lines, grouped,
 * and the quad of the group with the largest box at least a ninth of the
 * page's smaller side across both ways. Null when there is none.
 */
export function findGridBox(page: Plane): GridBox | null {
  const { width: w, height: h } = page;
  const minSide = Math.min(w, h);
  let window = Math.max(15, Math.round(minSide / 30));
  if (window % 2 === 0) window++;
  const ink = adaptiveThreshold(page, window, 10);
  const bx = Math.ceil(0.02 * w);
  const by = Math.ceil(0.02 * h);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) if (x < bx || x >= w - bx || y < by || y >= h - by) ink.data[y * w + x] = 0;
  const L = Math.round(minSide / 9);
  const lineData = new Uint8Array(w * h);
  markLongRuns(ink, dilate(ink, 0, 1), L, false, lineData);
  markLongRuns(ink, dilate(ink, 1, 0), L, true, lineData);
  const lines = { width: w, height: h, data: lineData };
  const components = connectedComponents(dilate(lines, 2, 2));
  let best = null;
  for (const c of components.list.slice(0, 30)) {
    const bw = c.x1 - c.x0 + 1;
    const bh = c.y1 - c.y0 + 1;
    if (bw < L || bh < L) continue;
    if (!best || bw * bh > (best.x1 - best.x0 + 1) * (best.y1 - best.y0 + 1)) best = c;
  }
  if (!best) return null;
  const boundary = boundaryPixels(components, w, h, best);
  const quad = quadFromHull(convexHull(boundary));
  if (!quad) return null;
  const refined = refineEdges(quad, boundary, Math.max(3, 0.006 * minSide));
  return { quad: refined, support: edgeSupport(refined, lines) };
}

/** Along each edge at 49 interior points, the share with a line pixel within 3 pixels both ways. */
function edgeSupport(quad: Quad, lines: BitPlane): number {
  const { width: w, height: h, data } = lines;
  let hits = 0;
  for (let e = 0; e < 4; e++) {
    const a = quad[e];
    const b = quad[(e + 1) % 4];
    for (let i = 1; i <= 49; i++) {
      const x = Math.floor(a.x + ((b.x - a.x) * i) / 50);
      const y = Math.floor(a.y + ((b.y - a.y) * i) / 50);
      let near = false;
      for (let dy = -3; dy <= 3 && !near; dy++)
        for (let dx = -3; dx <= 3 && !near; dx++) {
          const px = x + dx;
          const py = y + dy;
          near = px >= 0 && py >= 0 && px < w && py < h && data[py * w + px] === 1;
        }
      if (near) hits++;
    }
  }
  return hits / 196;
}
