import { normaliser } from "../geometry/select";
import { peakIn } from "./profiles";

/** A bent line set: shift d0, stretch dL and bow e of n + 1 lines from f to l. */
export interface Bend {
  readonly d0: number;
  readonly dL: number;
  readonly e: number;
}

export const STRAIGHT: Bend = { d0: 0, dL: 0, e: 0 };

/** Position of line j of n under the bend. */
export function bentLine(f: number, l: number, n: number, j: number, bend: Bend): number {
  const t = j / n;
  return f + bend.d0 + t * (l - f + bend.dL) + bend.e * 4 * t * (1 - t);
}

/** The profile divided by its normaliser, capped at 1.5. */
export function normalised(profile: Float32Array): Float32Array {
  const norm = normaliser(profile);
  return profile.map((v) => Math.min(1.5, v / norm));
}

/** The largest of the three pixels nearest a position; 0 outside the profile. */
function score3(profile: Float32Array, pos: number): number {
  const c = Math.round(pos);
  let best = 0;
  for (let i = c - 1; i <= c + 1; i++) if (i >= 0 && i < profile.length && profile[i] > best) best = profile[i];
  return best;
}

export interface BendSearch {
  /** Radius and step of d0 and dL, then e's radius and step, for the first and second search. */
  readonly first: readonly [number, number, number, number];
  readonly second: readonly [number, number, number, number];
}

/** The coarse-then-fine search used to judge the fit of a count. */
export function qualitySearch(f: number, l: number, n: number): BendSearch {
  const R = Math.min((0.35 * (l - f)) / n, 0.02 * (l - f) + 2);
  return { first: [R, R / 3, R, R / 3], second: [R / 4, R / 12, R / 4, R / 12] };
}

/** The search used to place lines. */
export function placementSearch(f: number, l: number, n: number): BendSearch {
  const r = (0.35 * (l - f)) / n;
  return { first: [r, r / 4, r, r / 2], second: [r / 4, r / 16, r / 4, r / 8] };
}

const steps = (radius: number, step: number): number[] => {
  if (!(step > 0)) return [0];
  const out: number[] = [];
  const count = Math.floor(radius / step + 1e-9);
  for (let i = -count; i <= count; i++) out.push(i * step);
  return out;
};

/** The bend maximising the summed score of the lines on a normalised profile (first best wins). */
export function fitBend(profile: Float32Array, f: number, l: number, n: number, search: BendSearch): Bend {
  const run = (about: Bend, [r, s, re, se]: readonly [number, number, number, number]): Bend => {
    let best = about;
    let bestScore = -Infinity;
    for (const d0 of steps(r, s))
      for (const dL of steps(r, s))
        for (const e of steps(re, se)) {
          const bend = { d0: about.d0 + d0, dL: about.dL + dL, e: about.e + e };
          let sum = 0;
          for (let j = 0; j <= n; j++) sum += score3(profile, bentLine(f, l, n, j, bend));
          if (sum > bestScore) {
            bestScore = sum;
            best = bend;
          }
        }
    return best;
  };
  return run(run(STRAIGHT, search.first), search.second);
}

/** How well n bent lines fit each band: comb-style scores of the fitted lines, averaged over lines and bands. */
export function fitQuality(bands: readonly Float32Array[], f: number, l: number, n: number): number {
  const p = (l - f) / n;
  const t = Math.max(1, 0.12 * p);
  let total = 0;
  for (const band of bands) {
    const floor = Math.max(1, normaliser(band) / 2);
    const bend = fitBend(normalised(band), f, l, n, qualitySearch(f, l, n));
    let sum = 0;
    for (let j = 0; j <= n; j++) {
      const pos = bentLine(f, l, n, j, bend);
      const peak = peakIn(band, pos - t, pos + t).value;
      const gap = Math.max(peakIn(band, pos - p, pos - t - 1).value, peakIn(band, pos + t + 1, pos + p).value);
      sum += Math.min(1, Math.max(0, (peak - gap) / Math.max(peak, floor)));
    }
    total += sum / (n + 1);
  }
  return bands.length ? total / bands.length : 0;
}
