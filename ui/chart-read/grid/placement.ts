import { median } from "../geometry/select";
import type { AxisProfiles } from "./profiles";
import { peakIn, refinePeak } from "./profiles";
import { bentLine, fitBend, normalised, placementSearch, type Bend } from "./bent";

/** Where each of the n + 1 lines of an axis runs: per band, the line's position along the axis. */
export interface PlacedLines {
  readonly n: number;
  /** positions[band][line] in frame pixels (pixel i spans [i, i + 1)); the band's centre across. */
  readonly positions: readonly Float64Array[];
  readonly centres: readonly number[];
  readonly anchors: readonly number[];
  readonly bends: readonly Bend[];
}

/** Heavy lines close to a line index 1..n-1 of the uniform grid: those indices. */
export function anchorIndices(heavy: readonly number[], f: number, l: number, n: number): number[] {
  const p = (l - f) / n;
  const out: number[] = [];
  for (const h of heavy) {
    const i = Math.round((h - f) / p);
    if (i >= 1 && i <= n - 1 && Math.abs(h - (f + i * p)) <= 0.3 * p && !out.includes(i)) out.push(i);
  }
  return out.sort((a, b) => a - b);
}

/** The line positions of an axis with n cells between the outer lines f and l. */
export function placeLines(
  profiles: AxisProfiles,
  f: number,
  l: number,
  n: number,
  heavy: readonly number[],
): PlacedLines {
  const B = profiles.both.length;
  const centres = profiles.bandStart.map((s, b) => (s + profiles.bandEnd[b] - 1) / 2);
  const anchors = anchorIndices(heavy, f, l, n);
  const medians = profiles.both.map((band) => median(band));
  if (anchors.length > 0) {
    return { n, positions: anchoredLines(profiles, f, l, n, anchors, medians), centres, anchors, bends: [] };
  }
  const { positions, bends } = bentLines(profiles, f, l, n, medians);
  smoothOffsets(positions, f, (l - f) / n, B, n);
  return { n, positions, centres, anchors, bends };
}

function anchoredLines(
  profiles: AxisProfiles,
  f: number,
  l: number,
  n: number,
  anchors: readonly number[],
  medians: readonly number[],
): Float64Array[] {
  const p = (l - f) / n;
  const B = profiles.both.length;
  const keys = [0, ...anchors, n];
  const darkTops = profiles.dark.map((band) => peakIn(band, f - 2, l + 2).value);
  const found: (number | null)[][] = profiles.dark.map((band, b) =>
    keys.map((i) => {
      const pk = peakIn(band, f + i * p - 0.35 * p, f + i * p + 0.35 * p);
      return pk.pos >= 0 && pk.value > 0 && pk.value >= 0.3 * darkTops[b] ? refinePeak(band, pk.pos) : null;
    }),
  );
  const keyPos = keys.map((i, k) => {
    const all = found.map((row) => row[k]).filter((v): v is number => v !== null);
    return Array.from({ length: B }, (_, b) => {
      const near = found
        .filter((_, o) => o !== b && Math.abs(o - b) <= 2)
        .map((row) => row[k])
        .filter((v): v is number => v !== null);
      const m = near.length ? median(near) : all.length ? median(all) : f + i * p;
      const own = found[b][k];
      return own === null || Math.abs(own - m) > 0.25 * p ? m : own;
    });
  });
  return profiles.both.map((band, b) => {
    const out = new Float64Array(n + 1);
    for (let k = 0; k + 1 < keys.length; k++) {
      const i0 = keys[k];
      const i1 = keys[k + 1];
      const a = keyPos[k][b];
      const z = keyPos[k + 1][b];
      out[i0] = a;
      out[i1] = z;
      for (let i = i0 + 1; i < i1; i++) {
        const guess = a + ((z - a) * (i - i0)) / (i1 - i0);
        const pk = peakIn(band, guess - 0.12 * p, guess + 0.12 * p);
        out[i] = pk.pos >= 0 && pk.value >= 3 * medians[b] + 2 ? refinePeak(band, pk.pos) : guess;
      }
    }
    return out;
  });
}

function bentLines(
  profiles: AxisProfiles,
  f: number,
  l: number,
  n: number,
  medians: readonly number[],
): { positions: Float64Array[]; bends: Bend[] } {
  const p = (l - f) / n;
  const search = placementSearch(f, l, n);
  let bends = profiles.both.map((band) => fitBend(normalised(band), f, l, n, search));
  const clear = profiles.both.map((band, b) => {
    let hits = 0;
    for (let j = 0; j <= n; j++) {
      const pos = bentLine(f, l, n, j, bends[b]);
      if (peakIn(band, pos - 1, pos + 1).value >= 3 * medians[b] + 1) hits++;
    }
    return hits >= 0.6 * (n + 1);
  });
  if (clear.some(Boolean)) {
    bends = bends.map((bend, b) => (clear[b] ? bend : interpolateBend(bends, clear, b)));
  } else {
    bends = profiles.both.map((band, b) => {
      const grad = normalised(profiles.gradBanded[b]);
      const mixed = normalised(band).map((v, i) => v + 0.5 * grad[i]);
      return fitBend(mixed, f, l, n, search);
    });
  }
  const positions = profiles.both.map((band, b) => {
    const fitted = Array.from({ length: n + 1 }, (_, j) => bentLine(f, l, n, j, bends[b]));
    const peaks = fitted.map((pos) => peakIn(band, pos - 0.15 * p, pos + 0.15 * p));
    const atLeast = Math.max(3 * medians[b] + 1, 0.3 * median(peaks.map((pk) => pk.value)));
    return Float64Array.from(fitted, (pos, j) =>
      peaks[j].pos >= 0 && peaks[j].value >= atLeast ? refinePeak(band, peaks[j].pos) : pos,
    );
  });
  return { positions, bends };
}

function interpolateBend(bends: readonly Bend[], clear: readonly boolean[], b: number): Bend {
  let before = -1;
  let after = -1;
  for (let o = b - 1; o >= 0; o--)
    if (clear[o]) {
      before = o;
      break;
    }
  for (let o = b + 1; o < clear.length; o++)
    if (clear[o]) {
      after = o;
      break;
    }
  if (before < 0) return bends[after];
  if (after < 0) return bends[before];
  const t = (b - before) / (after - before);
  const mix = (k: keyof Bend) => bends[before][k] + (bends[after][k] - bends[before][k]) * t;
  return { d0: mix("d0"), dL: mix("dL"), e: mix("e") };
}

/** Offsets from the uniform grid more than 0.15 pitch from their neighbourhood's median take that median. */
function smoothOffsets(positions: Float64Array[], f: number, p: number, B: number, n: number): void {
  const offsets = positions.map((row) => row.map((v, j) => v - (f + j * p)));
  for (let b = 0; b < B; b++)
    for (let j = 0; j <= n; j++) {
      const near: number[] = [];
      for (let o = Math.max(0, b - 1); o <= Math.min(B - 1, b + 1); o++)
        for (let k = Math.max(0, j - 2); k <= Math.min(n, j + 2); k++) near.push(offsets[o][k]);
      const m = median(near);
      if (Math.abs(offsets[b][j] - m) > 0.15 * p) positions[b][j] = f + j * p + m;
    }
}

/** Line j's position at a point across the axis, between the two band centres around it. */
export function lineAt(lines: PlacedLines, j: number, across: number): number {
  const { centres, positions } = lines;
  if (across <= centres[0]) return positions[0][j];
  const last = centres.length - 1;
  if (across >= centres[last]) return positions[last][j];
  let b = 0;
  while (centres[b + 1] < across) b++;
  const t = (across - centres[b]) / (centres[b + 1] - centres[b]);
  return positions[b][j] + (positions[b + 1][j] - positions[b][j]) * t;
}
