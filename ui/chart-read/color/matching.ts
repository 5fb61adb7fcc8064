import { labDistance } from "./lab";

/** The palette of a colour chart: centres in OKLab x 100, the first `fromKey` seeded from the printed key. */
export interface ColourMatch {
  readonly labels: Int32Array;
  readonly centres: Float32Array;
  readonly fromKey: number;
  readonly counts: Int32Array;
  readonly confidence: Float32Array;
}

/**
 * Popular seeding: cells in order of their bucket's count (round(L / 4),
 * round(a / 3), round(b / 3); then cell order) become centres when farther
 * than `minDistance` from every centre taken so far, up to `limit`.
 */
export function popularSeeds(colors: Float32Array, cells: readonly number[], minDistance: number, limit: number) {
  const bucketOf = (i: number) =>
    `${Math.round(colors[i * 3] / 4)},${Math.round(colors[i * 3 + 1] / 3)},${Math.round(colors[i * 3 + 2] / 3)}`;
  const buckets = cells.map(bucketOf);
  const counts = new Map<string, number>();
  for (const b of buckets) counts.set(b, (counts.get(b) ?? 0) + 1);
  const order = cells.map((_, k) => k).sort((a, b) => counts.get(buckets[b])! - counts.get(buckets[a])! || a - b);
  const seeds: number[] = [];
  for (const k of order) {
    if (seeds.length / 3 >= limit) break;
    const i = cells[k] * 3;
    let far = true;
    for (let s = 0; s < seeds.length && far; s += 3) far = labDistance(colors, i, seeds, s) > minDistance;
    if (far) seeds.push(colors[i], colors[i + 1], colors[i + 2]);
  }
  return seeds;
}

/** Nearest centre of every cell (first on ties), with the nearest and second-nearest distances. */
function assign(colors: Float32Array, centres: number[], labels: Int32Array, d1?: Float32Array, d2?: Float32Array) {
  const n = labels.length;
  for (let i = 0; i < n; i++) {
    let best = -1;
    let bestD = Infinity;
    let second = Infinity;
    for (let c = 0; c < centres.length; c += 3) {
      const d = labDistance(colors, i * 3, centres, c);
      if (d < bestD) {
        second = bestD;
        bestD = d;
        best = c / 3;
      } else if (d < second) second = d;
    }
    labels[i] = best;
    if (d1 && d2) {
      d1[i] = bestD;
      d2[i] = second;
    }
  }
}

/** `runs` assignment runs; the first `locked` centres stay put in the first run. Answers the cells per centre. */
function assignmentRuns(colors: Float32Array, centres: number[], labels: Int32Array, runs: number, locked: number) {
  const k = centres.length / 3;
  let counts = new Int32Array(k);
  for (let run = 0; run < runs; run++) {
    assign(colors, centres, labels);
    const sums = new Float64Array(k * 3);
    counts = new Int32Array(k);
    labels.forEach((l, i) => {
      counts[l]++;
      for (let ch = 0; ch < 3; ch++) sums[l * 3 + ch] += colors[i * 3 + ch];
    });
    for (let c = run === 0 ? locked : 0; c < k; c++)
      if (counts[c]) for (let ch = 0; ch < 3; ch++) centres[c * 3 + ch] = sums[c * 3 + ch] / counts[c];
  }
  return counts;
}

/** Distance from p to the segment between a and b (the nearest point clamped to the ends). */
function segmentDistance(p: ArrayLike<number>, pi: number, a: ArrayLike<number>, ai: number, bi: number): number {
  let dot = 0;
  let len2 = 0;
  for (let ch = 0; ch < 3; ch++) {
    const ab = a[bi + ch] - a[ai + ch];
    dot += (p[pi + ch] - a[ai + ch]) * ab;
    len2 += ab * ab;
  }
  const t = len2 > 0 ? Math.min(1, Math.max(0, dot / len2)) : 0;
  let d2 = 0;
  for (let ch = 0; ch < 3; ch++) d2 += (p[pi + ch] - (a[ai + ch] + t * (a[bi + ch] - a[ai + ch]))) ** 2;
  return Math.sqrt(d2);
}

/**
 * How far apart the colours of a chart without a key must lie to be told
 * apart. A photo's colours spread with light and blur, so near shades are
 * one colour; a drawn page (a PDF's own print) fills every cell with its
 * colour exactly, so shades a few units apart (two tans, a beige and a
 * silver) stay apart, and a colour of a single cell is kept.
 */
export interface ColourTolerance {
  /** Seeds lie farther apart than this. */
  readonly seed: number;
  /** Centres nearer than this are one. */
  readonly merge: number;
  /** The fewest cells a colour not from the key keeps: this share of the cells, and at least `fewest`. */
  readonly share: number;
  readonly fewest: number;
}

export const PHOTO_COLOURS: ColourTolerance = { seed: 6.5, merge: 3.5, share: 0.0008, fewest: 2 };
export const DRAWN_COLOURS: ColourTolerance = { seed: 1.2, merge: 0.8, share: 0, fewest: 1 };

/**
 * Whether the cells' colours are a drawn page's: nearly every cell (97%)
 * falls into one of at most twice `maxColors` whole-unit boxes of OKLab x
 * 100. A scan's or a photo's cells spread over many more.
 */
export function drawnColours(colors: Float32Array, maxColors: number): boolean {
  const n = colors.length / 3;
  const counts = new Map<string, number>();
  for (let i = 0; i < n; i++) {
    const box = `${Math.round(colors[i * 3])},${Math.round(colors[i * 3 + 1])},${Math.round(colors[i * 3 + 2])}`;
    counts.set(box, (counts.get(box) ?? 0) + 1);
  }
  const top = [...counts.values()].sort((a, b) => b - a).slice(0, 2 * maxColors);
  return top.reduce((sum, c) => sum + c, 0) >= 0.97 * n;
}

/**
 * Groups the cell colours into at most `maxColors` centres, seeded by the
 * key colours when there are at least two (they stay first, are never
 * dropped and are locked in the first assignment run), else by the cells
 * at the given tolerance; each cell's
 * confidence falls with how close its second-nearest centre is and with a
 * nearest distance over 9 (0 from 18).
 */
export function matchColours(
  colors: Float32Array,
  keyColors: Float32Array | null,
  maxColors = 64,
  tolerance: ColourTolerance = PHOTO_COLOURS,
): ColourMatch {
  const n = colors.length / 3;
  const all = Array.from({ length: n }, (_, i) => i);
  const labels = new Int32Array(n);
  let centres: number[];
  let fromKey = 0;
  if (keyColors && keyColors.length >= 6) {
    centres = Array.from(keyColors);
    fromKey = centres.length / 3;
    assignmentRuns(colors, centres, labels, 3, fromKey);
    const unmatched = all.filter((i) => {
      for (let c = 0; c < centres.length; c += 3) if (labDistance(colors, i * 3, centres, c) <= 9) return false;
      return true;
    });
    if (unmatched.length >= Math.max(3, 0.002 * n)) {
      const seeds = popularSeeds(colors, unmatched, 7.2, maxColors - fromKey);
      for (let s = 0; s < seeds.length; s += 3) {
        let far = true;
        for (let a = 0; a < fromKey && far; a++) {
          far = labDistance(seeds, s, centres, a * 3) > 5.4;
          for (let b = a + 1; b < fromKey && far; b++) far = segmentDistance(seeds, s, centres, a * 3, b * 3) > 5.4;
        }
        if (far) centres.push(seeds[s], seeds[s + 1], seeds[s + 2]);
      }
    }
  } else centres = popularSeeds(colors, all, tolerance.seed, maxColors);

  const minCells = Math.max(tolerance.fewest, Math.floor(tolerance.share * n));
  for (let time = 0; time < 4 && centres.length > 0; time++) {
    const counts = assignmentRuns(colors, centres, labels, 4, time === 0 ? fromKey : 0);
    const kept = Array.from({ length: centres.length / 3 }, (_, c) => c).filter(
      (c) => c < fromKey || counts[c] >= minCells,
    );
    let dropped = kept.length < centres.length / 3;
    const near = (c: number, o: number) => labDistance(centres, c * 3, centres, o * 3) < tolerance.merge;
    const merged = kept.findIndex(
      (c, k) => c >= fromKey && kept.some((o, ko) => o !== c && (o < fromKey || ko < k) && near(c, o)),
    );
    if (merged >= 0) {
      kept.splice(merged, 1);
      dropped = true;
    }
    centres = kept.flatMap((c) => [centres[c * 3], centres[c * 3 + 1], centres[c * 3 + 2]]);
    if (!dropped) break;
  }

  const d1 = new Float32Array(n);
  const d2 = new Float32Array(n);
  const confidence = new Float32Array(n);
  const counts = new Int32Array(centres.length / 3);
  if (centres.length === 0)
    return { labels: labels.fill(-1), centres: new Float32Array(0), fromKey, counts, confidence };
  assign(colors, centres, labels, d1, d2);
  for (let i = 0; i < n; i++) {
    counts[labels[i]]++;
    const split = centres.length > 3 ? Math.min(1, Math.max(0, (1.6 * (d2[i] - d1[i])) / (d2[i] + d1[i] + 1e-6))) : 1;
    confidence[i] = split * (d1[i] <= 9 ? 1 : Math.max(0, 1 - (d1[i] - 9) / 9));
  }
  return { labels, centres: Float32Array.from(centres), fromKey, counts, confidence };
}
