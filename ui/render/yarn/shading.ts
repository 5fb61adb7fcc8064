// Per-pixel shading of the primitives under one fixed light from the upper
// left. Each shader answers coverage, light, specular and the cast shadow its
// primitive throws down and to the right; the mask rasteriser blends them.
import { smoothstep, valueNoise } from "../raster/random";
import type { Bead, Drill, Tube } from "./primitives";

const unit = (x: number, y: number, z: number): [number, number, number] => {
  const n = Math.hypot(x, y, z);
  return [x / n, y / n, z / n];
};

/** The light (x right, y down, z toward the viewer). */
export const LIGHT = unit(-0.46, -0.6, 0.66);
/** Half-vector of the light and the viewer. */
export const HALF = unit(LIGHT[0], LIGHT[1], LIGHT[2] + 1);
/** A second highlight that glass catches from the lower right. */
export const HALF2 = unit(0.55, 0.62, 1.6);

const [Lx, Ly, Lz] = LIGHT;
const [Hx, Hy, Hz] = HALF;
const [H2x, H2y, H2z] = HALF2;
const L_PLANAR = Math.hypot(Lx, Ly);

/** One shaded point; `a` 0 means the primitive does not cover it (its shadow may still fall there). */
export interface Shade {
  a: number;
  light: number;
  spec: number;
  shadow: number;
}

export const newShade = (): Shade => ({ a: 0, light: 0, spec: 0, shadow: 0 });

const clamp01 = (t: number): number => Math.min(1, Math.max(0, t));
const sqrt0 = (t: number): number => Math.sqrt(Math.max(0, t));

/** A tube's polyline with its segment lengths, measured once per primitive. */
export interface TubeShape {
  readonly tube: Tube;
  readonly cumulative: Float64Array;
  readonly total: number;
}

export function measureTube(tube: Tube): TubeShape {
  const count = tube.points.length / 2;
  const cumulative = new Float64Array(Math.max(1, count));
  for (let i = 1; i < count; i++) {
    const p = tube.points;
    cumulative[i] = cumulative[i - 1] + Math.hypot(p[2 * i] - p[2 * i - 2], p[2 * i + 1] - p[2 * i - 1]);
  }
  return { tube, cumulative, total: cumulative[count - 1] };
}

/** Shades a point (x, y) of a tube at pixel size p into `out`. */
export function shadeTube(shape: TubeShape, x: number, y: number, p: number, out: Shade): void {
  const { tube, cumulative, total } = shape;
  const pts = tube.points;
  let best = Infinity;
  let arc = 0;
  let tx = 1;
  let ty = 0;
  let dx = 0;
  let dy = 0;
  for (let i = 0; i + 3 < pts.length; i += 2) {
    const ax = pts[i];
    const ay = pts[i + 1];
    const sx = pts[i + 2] - ax;
    const sy = pts[i + 3] - ay;
    const len2 = sx * sx + sy * sy;
    const t = len2 > 0 ? clamp01(((x - ax) * sx + (y - ay) * sy) / len2) : 0;
    const ox = x - (ax + sx * t);
    const oy = y - (ay + sy * t);
    const d2 = ox * ox + oy * oy;
    if (d2 < best) {
      best = d2;
      const len = Math.sqrt(len2);
      arc = cumulative[i / 2] + t * len;
      if (len > 0) {
        tx = sx / len;
        ty = sy / len;
      }
      dx = ox;
      dy = oy;
    }
  }
  const d = Math.sqrt(best);
  const h = tube.r * (tube.taper ? tube.taper(total > 0 ? arc / total : 0) : 1);
  out.a = 0;
  out.shadow = 0;
  if (!(h > 0)) return;
  const m = tube.material;
  out.shadow = m.shadow * (1 - smoothstep(0.55 * h, 1.7 * h, Math.sqrt((dx - 0.34 * h) ** 2 + (dy - 0.46 * h) ** 2)));

  // The fuzzy radius stays within h (1 ± 0.08 fuzz) and the halo within 0.32 h beyond it: farther out only the shadow falls.
  if (d >= h * (1.32 + 0.08 * m.fuzz)) return;
  const v = h * (1 + m.fuzz * 0.16 * (valueNoise(arc / (0.4 * h), 3.7, tube.seed) - 0.5));
  const depth = v - d;
  const a = clamp01(depth / p + 0.5);
  if (depth < 0 && m.fuzz > 0) {
    const halo =
      m.fuzz *
      0.42 *
      (1 - smoothstep(0, 0.32 * h, -depth)) *
      smoothstep(0.35, 0.85, valueNoise(1.6 * x, 1.6 * y, tube.seed + 17));
    if (halo > a) {
      out.a = halo;
      out.light = 0.92 * tube.tone;
      out.spec = 0;
      return;
    }
  }
  if (a <= 0) return;

  const across = Math.min(1, d / v) * (tx * dy - ty * dx >= 0 ? 1 : -1);
  let w = across;
  let strand = 1;
  if (m.strands === 2) {
    const e = across >= 0 ? 2 * across - 1 : 2 * across + 1;
    w = Math.min(0.97, Math.max(-0.97, 0.5 * across + 0.55 * e));
    strand = 0.58 + 0.42 * sqrt0(1 - e * e);
  }
  let ply = 0;
  let E = 0;
  let D = 1;
  if (m.plies > 0) {
    ply =
      (arc + tube.plyDir * across * h * m.twist) / (h * m.pitch) +
      0.35 * (valueNoise(arc / (2.2 * h), 1.3, tube.seed + 5) - 0.5);
    const q = (ply - Math.floor(ply)) * 2 - 1;
    E = 0.36 * q;
    D = 0.74 + 0.26 * sqrt0(1 - q * q);
  }
  let nx = w * -ty + E * tx;
  let ny = w * tx + E * ty;
  let nz = Math.sqrt(Math.max(0.03, 1 - w * w - E * E));
  const nl = Math.sqrt(nx * nx + ny * ny + nz * nz);
  nx /= nl;
  ny /= nl;
  nz /= nl;

  const diffuse = Math.max(0, (nx * Lx + ny * Ly + nz * Lz + m.wrap) / (1 + m.wrap));
  const norm = m.amb + (m.diff * (Lz + m.wrap)) / (1 + m.wrap);
  const fibre = 1 + m.fibre * 2 * (valueNoise(2.1 * ply + 0.5, 3.3 * across + 9, tube.seed) - 0.5);
  const round = sqrt0(1 - across * across);
  const rim = m.rim === undefined ? 0.78 + 0.22 * round : 1 - m.rim + m.rim * round;
  const nh = Math.max(0, nx * Hx + ny * Hy + nz * Hz);
  out.a = a;
  out.light = ((m.amb + m.diff * diffuse) / norm) * strand * D * rim * fibre * tube.tone;
  out.spec = m.spec * nh ** m.shin * (0.55 + 0.45 * D) * strand;
}

const superRadius = (u: number, v: number, k: number): number => (Math.abs(u) ** k + Math.abs(v) ** k) ** (1 / k);

/** Shades a point of a bead. */
export function shadeBead(b: Bead, x: number, y: number, p: number, out: Shade): void {
  const m = b.material;
  const k = b.exp;
  const u = (x - b.cx) / b.hx;
  const v = (y - b.cy) / b.hy;
  const d = superRadius(u, v, k);
  const f = Math.min(b.hx, b.hy);
  out.shadow =
    m.shadow * (1 - smoothstep(0.8, 1.32, superRadius((x - b.cx - 0.22 * f) / b.hx, (y - b.cy - 0.3 * f) / b.hy, k)));
  out.a = clamp01(((1 - d) * f) / p + 0.5);
  if (out.a <= 0) return;
  const horizontal = b.axis === "h";
  let nx = Math.sign(u) * Math.abs(u) ** (k - 1) * (horizontal ? 0.55 : 0.97);
  let ny = Math.sign(v) * Math.abs(v) ** (k - 1) * (horizontal ? 0.97 : 0.55);
  const len = Math.sqrt(nx * nx + ny * ny);
  if (len > 0.985) {
    nx *= 0.985 / len;
    ny *= 0.985 / len;
  }
  const nz = Math.sqrt(Math.max(0.0005, 1 - nx * nx - ny * ny));
  const glow =
    0.42 *
    smoothstep(0.15, 0.85, Math.max(0, -(nx * Lx + ny * Ly) / L_PLANAR)) *
    smoothstep(0.1, 0.6, Math.sqrt(nx * nx + ny * ny));
  const nl = nx * Lx + ny * Ly + nz * Lz;
  const nh = Math.max(0, nx * Hx + ny * Hy + nz * Hz);
  const nh2 = Math.max(0, nx * H2x + ny * H2y + nz * H2z);
  out.light =
    ((m.amb + m.diff * Math.max(0, nl)) / (m.amb + m.diff * Lz) + glow) *
    (0.7 + 0.3 * nz) *
    b.tone *
    (1 - 0.28 * smoothstep(0.78, 0.98, d));
  out.spec = m.spec * (nh ** m.shin + 0.12 * nh ** 6) + 0.4 * nh2 ** 90;
}

/** (|f|¹² + |g|¹²)^(1/12) by products, which are much cheaper than powers. */
function squircleRadius(f: number, g: number): number {
  const f2 = f * f;
  const g2 = g * g;
  const f4 = f2 * f2;
  const g4 = g2 * g2;
  return (f4 * f4 * f4 + g4 * g4 * g4) ** (1 / 12);
}

const BEVEL_LEAN = Math.sin(0.95);
const BEVEL_Z = Math.cos(0.95);
const TABLE_LEAN = 0.16;
const TABLE_Z = Math.sqrt(1 - TABLE_LEAN * TABLE_LEAN);

/** Shades a point of a drill. */
export function shadeDrill(r: Drill, x: number, y: number, p: number, out: Shade): void {
  const m = r.material;
  const cos = Math.cos(r.angle);
  const sin = Math.sin(r.angle);
  const ex = x - r.cx;
  const ey = y - r.cy;
  const f = (ex * cos + ey * sin) / r.half;
  const g = (-ex * sin + ey * cos) / r.half;
  // The shadow's point, (0.14, 0.2) half up and to the left, in the drill's own axes.
  const sx = 0.14 * r.half;
  const sy = 0.2 * r.half;
  const sf = f - (sx * cos + sy * sin) / r.half;
  const sg = g - (-sx * sin + sy * cos) / r.half;
  out.shadow = m.shadow * (1 - smoothstep(0.86, 1.3, squircleRadius(sf, sg)));
  const q = squircleRadius(f, g);
  const depth = (1 - q) * r.half;
  out.a = clamp01(depth / p + 0.5);
  if (out.a <= 0) return;

  const S = 1 - r.bevel;
  const af = Math.abs(f);
  const ag = Math.abs(g);
  const M = Math.max(af, ag);
  const axis = af >= ag ? (f >= 0 ? 0 : 2) : g >= 0 ? 1 : 3;
  const bevel = M > S;
  const lean = bevel ? BEVEL_LEAN : TABLE_LEAN;
  const facet = bevel ? axis : axis + 4;
  const diagonal = (Math.abs(af - ag) * r.half) / Math.SQRT2;
  const edge = Math.min((bevel ? M - S : S - M) * r.half, diagonal);
  const u = axis === 0 ? lean : axis === 2 ? -lean : 0;
  const v = axis === 1 ? lean : axis === 3 ? -lean : 0;
  const nx = u * cos - v * sin;
  const ny = u * sin + v * cos;
  const nz = bevel ? BEVEL_Z : TABLE_Z;
  const glint = facet === r.glint;
  const P = 1 - smoothstep(0, 0.9, edge);
  const nl = nx * Lx + ny * Ly + nz * Lz;
  const nh = Math.max(0, nx * Hx + ny * Hy + nz * Hz);
  out.light =
    ((m.amb + m.diff * Math.max(0, nl)) / (m.amb + m.diff * Lz)) *
    r.tone *
    (glint ? 1.1 : 1) *
    (1 + 0.16 * P) *
    (0.72 + 0.28 * smoothstep(0, 1.6, depth));
  out.spec = m.spec * nh ** m.shin + (glint ? 0.1 : 0) + (nl > 0.4 ? 0.12 * P : 0);
}
