import { median } from "../geometry/select";

/**
 * Heavy lines: per band the local maxima of the dark profile reaching
 * `share` (40%) of the band's highest, more than 2% of the span inside the
 * outer lines, pooled and clustered; a cluster seen in at least
 * max(2, 0.4 B) bands is a heavy line at its median.
 */
export function heavyLines(dark: readonly Float32Array[], f: number, l: number, share = 0.4): number[] {
  const span = l - f;
  const pooled: number[] = [];
  for (const band of dark) {
    const lo = Math.max(1, Math.floor(f + 0.02 * span) + 1);
    const hi = Math.min(band.length - 2, Math.ceil(l - 0.02 * span) - 1);
    const maxima: number[] = [];
    for (let i = lo; i <= hi; i++) if (band[i] >= band[i - 1] && band[i] > band[i + 1]) maxima.push(i);
    const top = Math.max(0, ...maxima.map((i) => band[i]));
    if (top <= 0) continue;
    for (const i of maxima) if (band[i] >= share * top) pooled.push(i);
  }
  pooled.sort((a, b) => a - b);
  const gap = Math.max(2, 0.008 * span);
  const needed = Math.max(2, 0.4 * dark.length);
  const out: number[] = [];
  let cluster: number[] = [];
  const close = () => {
    if (cluster.length >= needed) out.push(median(cluster));
  };
  for (const p of pooled) {
    if (cluster.length && p - cluster[cluster.length - 1] > gap) {
      close();
      cluster = [];
    }
    cluster.push(p);
  }
  close();
  return out;
}

export interface LatticePoint {
  /** Lattice index. */
  readonly e: number;
  readonly pos: number;
}

export interface Lattice {
  readonly found: readonly LatticePoint[];
  readonly period: number;
}

/**
 * The evenly spaced lattice that the heavy lines (and faint dark peaks where
 * one is missing) fit best: found - 0.75 missed, over every pair of heavy
 * lines and 1 to 12 periods between them (at least `minPeriod`, 20 pixels).
 * `faint` lets a local maximum of the dark profile stand in for a missing
 * heavy line.
 */
export function heavyLattice(
  heavy: readonly number[],
  f: number,
  l: number,
  darkMean: Float32Array,
  minPeriod = 20,
  faint = true,
): Lattice | null {
  if (heavy.length < 2) return null;
  const span = l - f;
  const lo = f + 0.02 * span;
  const hi = l - 0.02 * span;
  const faintAt = faint ? 0.3 * median(heavy.map((h) => darkMean[Math.round(h)])) : Infinity;
  let best: { score: number; period: number; found: LatticePoint[] } | null = null;
  for (let a = 0; a < heavy.length; a++)
    for (let b = a + 1; b < heavy.length; b++)
      for (let r = 1; r <= 12; r++) {
        const P = (heavy[b] - heavy[a]) / r;
        if (P < minPeriod) continue;
        const origin = heavy[a];
        const tol = Math.max(2, 0.05 * P);
        const found: LatticePoint[] = [];
        let missed = 0;
        for (let e = Math.ceil((lo - origin) / P); e <= Math.floor((hi - origin) / P); e++) {
          const pos = origin + e * P;
          const hit = nearestHeavy(heavy, pos, tol) ?? localMaxNear(darkMean, pos, tol, faintAt);
          if (hit === null) missed++;
          else found.push({ e, pos: hit });
        }
        const score = found.length - 0.75 * missed;
        if (!best || score > best.score + 1e-9 || (Math.abs(score - best.score) <= 1e-9 && P > best.period))
          best = { score, period: P, found };
      }
  if (!best || best.found.length < 2 || best.score < 2) return null;
  const period = slope(best.found);
  return period === null ? null : { found: best.found, period };
}

function nearestHeavy(heavy: readonly number[], pos: number, tol: number): number | null {
  let best: number | null = null;
  for (const h of heavy)
    if (Math.abs(h - pos) <= tol && (best === null || Math.abs(h - pos) < Math.abs(best - pos))) best = h;
  return best;
}

function localMaxNear(profile: Float32Array, pos: number, tol: number, atLeast: number): number | null {
  let best: number | null = null;
  for (let i = Math.max(1, Math.ceil(pos - tol)); i <= Math.min(profile.length - 2, Math.floor(pos + tol)); i++) {
    const v = profile[i];
    if (v >= profile[i - 1] && v >= profile[i + 1] && v >= atLeast && (best === null || v > profile[best])) best = i;
  }
  return best;
}

/** Least-squares slope of positions against lattice indices; null when the indices do not vary. */
function slope(points: readonly LatticePoint[]): number | null {
  const n = points.length;
  const me = points.reduce((s, p) => s + p.e, 0) / n;
  const mp = points.reduce((s, p) => s + p.pos, 0) / n;
  let see = 0;
  let sep = 0;
  for (const p of points) {
    see += (p.e - me) ** 2;
    sep += (p.e - me) * (p.pos - mp);
  }
  return see > 0 ? sep / see : null;
}

export interface LatticeCount {
  readonly count: number;
  readonly pitch: number;
  readonly error: number;
}

/** The cell count if the lattice marks every b-th line; null when the ends do not fit or the result is unusable. */
export function countFromLattice(lattice: Lattice, f: number, l: number, b: number): LatticeCount | null {
  const pts = lattice.found;
  const first = pts[0];
  const second = pts[1];
  const last = pts[pts.length - 1];
  const beforeLast = pts[pts.length - 2];
  const startPitch = (second.pos - first.pos) / ((second.e - first.e) * b);
  const endPitch = (last.pos - beforeLast.pos) / ((last.e - beforeLast.e) * b);
  const c1 = (first.pos - f) / startPitch;
  const c2 = (l - last.pos) / endPitch;
  if (!(c1 >= 0.6 && c1 <= b + 0.4 && c2 >= 0.6 && c2 <= b + 0.4)) return null;
  const count = Math.round(c1) + (last.e - first.e) * b + Math.round(c2);
  const error = Math.max(Math.abs(c1 - Math.round(c1)), Math.abs(c2 - Math.round(c2)));
  const pitch = lattice.period / b;
  return count >= 2 && pitch >= 4 && error < 0.35 ? { count, pitch, error } : null;
}
