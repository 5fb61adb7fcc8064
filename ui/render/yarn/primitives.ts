// The shapes a stitch is built from: yarn tubes along sampled curves,
// superellipse beads and bevelled square drills, each with a material. Model
// coordinates are pixels of one cell, origin at its top-left, y down.

/** How a surface takes the light; the fibre constants apply to tubes only. */
export interface YarnMaterial {
  readonly amb: number;
  readonly diff: number;
  readonly wrap: number;
  readonly spec: number;
  readonly shin: number;
  readonly plies: number;
  readonly pitch: number;
  readonly twist: number;
  readonly strands: 1 | 2;
  readonly fuzz: number;
  readonly fibre: number;
  readonly shadow: number;
  readonly rim?: number;
}

type MaterialValues = [number, number, number, number, number, number, number, number, 1 | 2, number, number, number];

const material = ([
  amb,
  diff,
  wrap,
  spec,
  shin,
  plies,
  pitch,
  twist,
  strands,
  fuzz,
  fibre,
  shadow,
]: MaterialValues): YarnMaterial => ({
  amb,
  diff,
  wrap,
  spec,
  shin,
  plies,
  pitch,
  twist,
  strands,
  fuzz,
  fibre,
  shadow,
});

const yarn = material([0.34, 0.78, 0.35, 0.05, 7, 4, 0.95, 0.9, 1, 0.35, 0.1, 0.55]);
const rowYarn: YarnMaterial = { ...yarn, rim: 0.5, shadow: 0.62 };

/** The materials the stitch and edge models use. */
export const MATERIALS = {
  yarn,
  floss: material([0.36, 0.74, 0.25, 0.2, 16, 6, 0.55, 0.7, 2, 0.08, 0.06, 0.5]),
  glass: material([0.3, 0.72, 0.1, 1.15, 70, 0, 1, 0, 1, 0, 0, 0.45]),
  resin: material([0.34, 0.7, 0, 1.1, 90, 0, 1, 0, 1, 0, 0, 0.6]),
  rowYarn,
  rowTopBar: { ...rowYarn, shadow: 0.78 },
  carriedStrand: { ...rowYarn, shadow: 0.4, fuzz: 0.25 },
  fringeYarn: { ...yarn, fuzz: 0.5, fibre: 0.12, shadow: 0.42 },
  doubledC2c: { ...yarn, strands: 2, pitch: 1.25, twist: 1.1 },
  doubledFilet: { ...yarn, strands: 2, pitch: 1.3, twist: 1.1 },
  doubledGranny: { ...yarn, strands: 2, pitch: 1.3, twist: 1.1, fuzz: 0.25 },
  weft: { ...yarn, plies: 2, pitch: 1.5, twist: 1.2 },
} satisfies Record<string, YarnMaterial>;

/** Radius factor along a tube, given the arc fraction 0..1. */
export type Taper = (t: number) => number;

/** A yarn tube: a polyline as flat x, y pairs with a radius. */
export interface Tube {
  readonly kind: "tube";
  readonly points: readonly number[];
  readonly r: number;
  readonly material: YarnMaterial;
  readonly seed: number;
  readonly tone: number;
  readonly plyDir: 1 | -1;
  readonly taper?: Taper;
}

/** A superellipse bead, its hole along `axis`. */
export interface Bead {
  readonly kind: "bead";
  readonly cx: number;
  readonly cy: number;
  readonly hx: number;
  readonly hy: number;
  readonly axis: "h" | "v";
  readonly exp: number;
  readonly material: YarnMaterial;
  readonly tone: number;
}

/** A square resin drill with a bevelled rim; `glint` is a facet 0..7 that catches the light, or −1. */
export interface Drill {
  readonly kind: "drill";
  readonly cx: number;
  readonly cy: number;
  readonly half: number;
  readonly angle: number;
  readonly bevel: number;
  readonly glint: number;
  readonly material: YarnMaterial;
  readonly tone: number;
}

export type YarnPrimitive = Tube | Bead | Drill;

export type YarnPoint = readonly [number, number];

const clamp01 = (t: number): number => Math.min(1, Math.max(0, t));

/** Thin ends, full middle: m at both ends, 1 halfway. */
export const taperEnds =
  (m: number): Taper =>
  (t) =>
    m + (1 - m) * Math.sin(Math.PI * clamp01(t));

/** Quadratic Bézier sampled at n + 1 points. */
export function quadCurve(p0: YarnPoint, c: YarnPoint, p1: YarnPoint, n: number): number[] {
  const out: number[] = [];
  for (let i = 0; i <= n; i++) {
    const t = i / n;
    const u = 1 - t;
    out.push(u * u * p0[0] + 2 * u * t * c[0] + t * t * p1[0], u * u * p0[1] + 2 * u * t * c[1] + t * t * p1[1]);
  }
  return out;
}

/** Cubic Bézier sampled at n + 1 points. */
export function cubicCurve(p0: YarnPoint, p1: YarnPoint, p2: YarnPoint, p3: YarnPoint, n: number): number[] {
  const out: number[] = [];
  for (let i = 0; i <= n; i++) {
    const t = i / n;
    const u = 1 - t;
    const a = u * u * u;
    const b = 3 * u * u * t;
    const c = 3 * u * t * t;
    const d = t * t * t;
    out.push(a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]);
  }
  return out;
}

/** Straight line sampled at n + 1 points. */
export function straightLine(p0: YarnPoint, p1: YarnPoint, n = 4): number[] {
  const out: number[] = [];
  for (let i = 0; i <= n; i++) {
    const t = i / n;
    out.push(p0[0] + (p1[0] - p0[0]) * t, p0[1] + (p1[1] - p0[1]) * t);
  }
  return out;
}

/** The same tube with every point moved by `map`. */
export function mapTube(tube: Tube, map: (x: number, y: number) => YarnPoint): Tube {
  const points: number[] = [];
  for (let i = 0; i + 1 < tube.points.length; i += 2) points.push(...map(tube.points[i], tube.points[i + 1]));
  return { ...tube, points };
}

/** Jitter J(a) = (rng() − 0.5) × 2 × a and the seed draw, each consuming one number. */
export const jitter = (rng: () => number, a: number): number => (rng() - 0.5) * 2 * a;
export const drawSeed = (rng: () => number): number => Math.floor(rng() * 1e9);
