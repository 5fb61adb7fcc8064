import type { Point } from "./types";
import type { BitPlane } from "./threshold";

export interface Component {
  readonly label: number;
  readonly area: number;
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
  readonly cx: number;
  readonly cy: number;
}

export interface Components {
  /** Per pixel its label (1.. in raster order), 0 for background. */
  readonly labels: Int32Array;
  /** By area descending, then label ascending. */
  readonly list: readonly Component[];
}

/** 8-connected components of the set pixels by union-find (path halving, the smaller label wins). */
export function connectedComponents(bits: BitPlane): Components {
  const { width: w, height: h, data } = bits;
  const labels = new Int32Array(w * h);
  const parent: number[] = [0];
  const find = (a: number): number => {
    while (parent[a] !== a) {
      parent[a] = parent[parent[a]];
      a = parent[a];
    }
    return a;
  };
  const union = (a: number, b: number): number => {
    const ra = find(a);
    const rb = find(b);
    if (ra === rb) return ra;
    const lo = Math.min(ra, rb);
    parent[Math.max(ra, rb)] = lo;
    return lo;
  };
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const i = y * w + x;
      if (!data[i]) continue;
      let label = 0;
      const west = x > 0 ? labels[i - 1] : 0;
      const northWest = x > 0 && y > 0 ? labels[i - w - 1] : 0;
      const north = y > 0 ? labels[i - w] : 0;
      const northEast = y > 0 && x < w - 1 ? labels[i - w + 1] : 0;
      if (west) label = west;
      if (northWest) label = label ? union(label, northWest) : northWest;
      if (north) label = label ? union(label, north) : north;
      if (northEast) label = label ? union(label, northEast) : northEast;
      if (!label) {
        label = parent.length;
        parent.push(label);
      }
      labels[i] = label;
    }
  }
  const renumber = new Int32Array(parent.length);
  const stats: { area: number; x0: number; y0: number; x1: number; y1: number; sx: number; sy: number }[] = [];
  for (let i = 0; i < labels.length; i++) {
    if (!labels[i]) continue;
    const root = find(labels[i]);
    if (!renumber[root]) {
      stats.push({ area: 0, x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity, sx: 0, sy: 0 });
      renumber[root] = stats.length;
    }
    const label = renumber[root];
    labels[i] = label;
    const s = stats[label - 1];
    const x = i % w;
    const y = (i - x) / w;
    s.area++;
    s.sx += x;
    s.sy += y;
    if (x < s.x0) s.x0 = x;
    if (x > s.x1) s.x1 = x;
    if (y < s.y0) s.y0 = y;
    if (y > s.y1) s.y1 = y;
  }
  const list = stats
    .map((s, i) => ({
      label: i + 1,
      area: s.area,
      x0: s.x0,
      y0: s.y0,
      x1: s.x1,
      y1: s.y1,
      cx: s.sx / s.area,
      cy: s.sy / s.area,
    }))
    .sort((a, b) => b.area - a.area || a.label - b.label);
  return { labels, list };
}

/** Centres of the component's pixels on the plane's edge or beside another label (4-neighbours). */
export function boundaryPixels(components: Components, width: number, height: number, c: Component): Point[] {
  const { labels } = components;
  const out: Point[] = [];
  for (let y = c.y0; y <= c.y1; y++) {
    for (let x = c.x0; x <= c.x1; x++) {
      const i = y * width + x;
      if (labels[i] !== c.label) continue;
      const edge =
        x === 0 ||
        y === 0 ||
        x === width - 1 ||
        y === height - 1 ||
        labels[i - 1] !== c.label ||
        labels[i + 1] !== c.label ||
        labels[i - width] !== c.label ||
        labels[i + width] !== c.label;
      if (edge) out.push({ x: x + 0.5, y: y + 0.5 });
    }
  }
  return out;
}
