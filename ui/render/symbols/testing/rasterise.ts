import { parsePath } from "../path-data";

type Pt = [number, number];

/** Points along an SVG arc (endpoint parameterisation, circular or elliptical without rotation). */
function arcPoints(
  x0: number,
  y0: number,
  rx: number,
  ry: number,
  large: number,
  sweep: number,
  x1: number,
  y1: number,
): Pt[] {
  if (rx === 0 || ry === 0) return [[x1, y1]];
  const dx = (x0 - x1) / 2;
  const dy = (y0 - y1) / 2;
  const lambda = (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry);
  if (lambda > 1) {
    rx *= Math.sqrt(lambda);
    ry *= Math.sqrt(lambda);
  }
  const num = rx * rx * ry * ry - rx * rx * dy * dy - ry * ry * dx * dx;
  const den = rx * rx * dy * dy + ry * ry * dx * dx;
  let k = Math.sqrt(Math.max(0, num / den));
  if (large === sweep) k = -k;
  const cxp = (k * rx * dy) / ry;
  const cyp = (-k * ry * dx) / rx;
  const cx = cxp + (x0 + x1) / 2;
  const cy = cyp + (y0 + y1) / 2;
  const angle = (ux: number, uy: number): number => Math.atan2(uy, ux);
  const t0 = angle((dx - cxp) / rx, (dy - cyp) / ry);
  let dt = angle((-dx - cxp) / rx, (-dy - cyp) / ry) - t0;
  if (sweep && dt < 0) dt += 2 * Math.PI;
  if (!sweep && dt > 0) dt -= 2 * Math.PI;
  const steps = Math.max(8, Math.ceil(Math.abs(dt) * 40));
  const out: Pt[] = [];
  for (let i = 1; i <= steps; i++) {
    const t = t0 + (dt * i) / steps;
    out.push([cx + rx * Math.cos(t), cy + ry * Math.sin(t)]);
  }
  return out;
}

/** The path as closed polygons of flattened points. */
export function flattenPath(d: string): Pt[][] {
  const rings: Pt[][] = [];
  let current: Pt[] = [];
  let x = 0;
  let y = 0;
  for (const c of parsePath(d)) {
    if (c.op === "Z") {
      if (current.length) {
        [x, y] = current[0];
        rings.push(current);
      }
      current = [];
      continue;
    }
    if (c.op === "M") {
      if (current.length) rings.push(current);
      current = [[c.x, c.y]];
    } else if (c.op === "L") current.push([c.x, c.y]);
    else if (c.op === "A") current.push(...arcPoints(x, y, c.rx, c.ry, c.large, c.sweep, c.x, c.y));
    x = c.x;
    y = c.y;
  }
  if (current.length) rings.push(current);
  return rings;
}

export interface Raster {
  readonly n: number;
  /** 1 where the sample lies inside under the even-odd rule. */
  readonly inside: Uint8Array;
  /** Share of the 100 × 100 box covered. */
  readonly density: number;
  /** Extent of the flattened outline. */
  readonly bounds: { minX: number; minY: number; maxX: number; maxY: number };
}

/** Samples the path on an n × n grid of the 100-unit box with the even-odd rule. */
export function rasterisePath(d: string, n = 200): Raster {
  const rings = flattenPath(d);
  const inside = new Uint8Array(n * n);
  const bounds = { minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity };
  for (const ring of rings) {
    for (const [px, py] of ring) {
      bounds.minX = Math.min(bounds.minX, px);
      bounds.maxX = Math.max(bounds.maxX, px);
      bounds.minY = Math.min(bounds.minY, py);
      bounds.maxY = Math.max(bounds.maxY, py);
    }
  }
  let count = 0;
  for (let j = 0; j < n; j++) {
    const sy = ((j + 0.5) * 100) / n;
    const xs: number[] = [];
    for (const ring of rings) {
      for (let i = 0; i < ring.length; i++) {
        const [ax, ay] = ring[i];
        const [bx, by] = ring[(i + 1) % ring.length];
        if (ay <= sy !== by <= sy) xs.push(ax + ((sy - ay) * (bx - ax)) / (by - ay));
      }
    }
    xs.sort((a, b) => a - b);
    for (let k = 0; k + 1 < xs.length; k += 2) {
      const i0 = Math.max(0, Math.ceil((xs[k] * n) / 100 - 0.5));
      const i1 = Math.min(n - 1, Math.floor((xs[k + 1] * n) / 100 - 0.5));
      for (let i = i0; i <= i1; i++) {
        inside[j * n + i] = 1;
        count++;
      }
    }
  }
  return { n, inside, density: count / (n * n), bounds };
}
