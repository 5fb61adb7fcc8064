// Grid lines in a scan or screenshot: per column (or row), how strongly its
// pixels stand out from their neighbours a few pixels away; the evenly
// spaced peaks of that profile are the grid, and the peaks that differ in
// every tenth place are the heavier lines.
import { decodeGridMark, lineResiduals, median, PICTURE_ACCEPTANCE, wholeCellPitch } from "./decode";
import { upright } from "./rectify";
import { NO_LINES, type AxisLines, type GrayPicture, type GridMarkResult, type PageGrid } from "./types";

/** Grey on white: a transparent pixel reads as paper. */
export function toGrayPicture(rgba: Uint8Array | Uint8ClampedArray, width: number, height: number): GrayPicture {
  const gray = new Uint8Array(width * height);
  for (let i = 0, p = 0; i < gray.length; i++, p += 4) {
    const alpha = rgba[p + 3] / 255;
    const light = 0.299 * rgba[p] + 0.587 * rgba[p + 1] + 0.114 * rgba[p + 2];
    gray[i] = Math.round(light * alpha + 255 * (1 - alpha));
  }
  return { width, height, gray };
}

/** Per column ("v") or row ("h"): the summed contrast of its pixels and how many stand out clearly. */
export interface LineProfile {
  readonly sums: Float64Array;
  readonly counts: Uint32Array;
}

const contrast = (p: number, a: number, b: number) =>
  a > p && b > p ? Math.min(a - p, b - p) : a < p && b < p ? Math.min(p - a, p - b) : 0;

/** The contrast at which a pixel counts as clearly part of a line. */
const CLEAR = 12;
/** The same for a blurred picture, tried when the clear contrast finds no grid. */
const FAINT = 5;

export function lineProfile(picture: GrayPicture, axis: "v" | "h", clear = CLEAR): LineProfile {
  const { width, height, gray } = picture;
  const d = Math.max(2, Math.round(Math.min(width, height) / 800));
  const length = axis === "v" ? width : height;
  const sums = new Float64Array(length);
  const counts = new Uint32Array(length);
  if (axis === "v") {
    for (let y = 0; y < height; y++) {
      const row = y * width;
      for (let x = d; x < width - d; x++) {
        const c = contrast(gray[row + x], gray[row + x - d], gray[row + x + d]);
        if (c > 0) sums[x] += c;
        if (c > clear) counts[x]++;
      }
    }
  } else {
    const step = d * width;
    for (let y = d; y < height - d; y++) {
      const row = y * width;
      let sum = 0;
      let count = 0;
      for (let x = 0; x < width; x++) {
        const c = contrast(gray[row + x], gray[row + x - step], gray[row + x + step]);
        if (c > 0) sum += c;
        if (c > clear) count++;
      }
      sums[y] = sum;
      counts[y] = count;
    }
  }
  return { sums, counts };
}

export interface ProfilePeak {
  readonly pos: number;
  readonly height: number;
  readonly width: number;
}

/** The peak topped at `top`: widened while the sums stay above half its height, centred by the weight above that half. */
function peakAt(sums: Float64Array, top: number): ProfilePeak {
  const n = sums.length;
  const half = sums[top] / 2;
  let lo = top;
  let hi = top;
  while (lo > 0 && sums[lo - 1] > half) lo--;
  while (hi < n - 1 && sums[hi + 1] > half) hi++;
  const left = lo > 0 ? (sums[lo] - half) / (sums[lo] - sums[lo - 1] || 1) : 0;
  const right = hi < n - 1 ? (sums[hi] - half) / (sums[hi] - sums[hi + 1] || 1) : 0;
  let weight = 0;
  let moment = 0;
  for (let k = lo; k <= hi; k++) {
    weight += sums[k] - half;
    moment += k * (sums[k] - half);
  }
  return { pos: weight > 0 ? moment / weight : top, height: sums[top], width: hi - lo + left + right };
}

/** The profile's peaks: runs above a threshold set by the seventh highest local maximum, each centred by its half-height weight. */
export function profilePeaks({ sums, counts }: LineProfile): ProfilePeak[] {
  const n = counts.length;
  let most = 0;
  for (const c of counts) most = Math.max(most, c);
  if (most === 0) return [];
  const maxima: number[] = [];
  for (let i = 1; i < n - 1; i++)
    if (counts[i] > 0.1 * most && counts[i] >= counts[i - 1] && counts[i] >= counts[i + 1]) maxima.push(counts[i]);
  maxima.sort((a, b) => b - a);
  const threshold = 0.55 * (maxima.length === 0 ? most : maxima[Math.min(6, maxima.length - 1)]);

  const peaks: ProfilePeak[] = [];
  for (let i = 1; i < n - 1; i++) {
    if (counts[i] < threshold) continue;
    let top = i;
    let end = i;
    while (end < n - 1 && counts[end] >= threshold) {
      if (sums[end] > sums[top]) top = end;
      end++;
    }
    peaks.push(peakAt(sums, top));
    i = end;
  }
  return peaks;
}

const MIN_CHAIN = 12;
/** The widest gap, in cells, a chain of peaks bridges: dark or busy cells can hide several minor lines in a row. */
const MAX_GAP = 10;

/**
 * The line spacing the peaks sit on. The median spacing is wrong once many
 * minor lines are too faint to pass the threshold (thin lines scaled down,
 * lines snapped to pixels, dark cells), while the heavier lines always pass:
 * so the spacing is the largest one, taken from single gaps and their halves
 * and thirds, on whose multiples nearly as many gaps fall as on the best.
 */
export function peakPitch(peaks: readonly ProfilePeak[]): number | undefined {
  const gaps = peaks.slice(1).map((p, i) => p.pos - peaks[i].pos);
  const fit = (pitch: number) => wholeCellPitch(gaps, pitch, 0.15, MAX_GAP);
  const candidates = gaps.flatMap((gap) => [gap, gap / 2, gap / 3]).filter((p) => p > 2);
  const fits = candidates.map((p) => fit(fit(p).pitch));
  const best = Math.max(0, ...fits.map((f) => f.gaps));
  if (best === 0) return undefined;
  return Math.max(...fits.filter((f) => f.gaps >= 0.9 * best).map((f) => f.pitch));
}

/** How much farther the heavier lines stand apart on twice the spacing when the spacing found is half the true one. */
const HALF_SPACING_SEPARATION = 1.5;

type ChainMember = { readonly peak: ProfilePeak; readonly index: number };

/** The longest run of peaks whole spacings of `pitch` apart (the first longest), each with its line index. */
function longestChain(peaks: readonly ProfilePeak[], pitch: number): ChainMember[] {
  let chain: ChainMember[] = [];
  for (let start = 0; start < peaks.length && chain.length <= peaks.length - start; start++) {
    const members = [{ peak: peaks[start], index: 0 }];
    for (let j = start + 1; j < peaks.length; j++) {
      const last = members[members.length - 1];
      const ratio = (peaks[j].pos - last.peak.pos) / pitch;
      const k = Math.round(ratio);
      if (k > MAX_GAP) break;
      if (k >= 1 && Math.abs(ratio - k) < 0.2) members.push({ peak: peaks[j], index: last.index + k });
    }
    if (members.length > chain.length) chain = members;
  }
  return chain;
}

/**
 * The class of line indices (mod 10) that holds the heavier lines: the one
 * whose mean (log height, width) stands farthest from the other classes',
 * each measure in units of its spread over the inner members; with how far.
 */
function tenthClass(inner: readonly (ChainMember & { x: number; y: number })[]): { tenth?: number; distance: number } {
  const deviation = (values: number[]) => {
    const mean = values.reduce((a, b) => a + b, 0) / values.length;
    return Math.sqrt(values.reduce((a, b) => a + (b - mean) ** 2, 0) / values.length) || 1;
  };
  const [sx, sy] = [deviation(inner.map((m) => m.x)), deviation(inner.map((m) => m.y))];
  const classes = new Map<number, { x: number; y: number; n: number }>();
  for (const m of inner) {
    const c = classes.get(m.index % 10) ?? { x: 0, y: 0, n: 0 };
    classes.set(m.index % 10, { x: c.x + m.x, y: c.y + m.y, n: c.n + 1 });
  }
  const means = [...classes].map(([key, c]) => ({ key, x: c.x / c.n, y: c.y / c.n }));
  let tenth: number | undefined;
  let distance = 0;
  for (const c of means) {
    const others = means.filter((o) => o !== c);
    if (others.length === 0) continue;
    const ox = others.reduce((a, o) => a + o.x, 0) / others.length;
    const oy = others.reduce((a, o) => a + o.y, 0) / others.length;
    const d = Math.hypot((c.x - ox) / sx, (c.y - oy) / sy);
    if (d > distance) [tenth, distance] = [c.key, d];
  }
  return { tenth, distance };
}

/** A chain of peaks on one spacing, its inner members described for the class search, and its heavier class. */
function classifiedChain(peaks: readonly ProfilePeak[], pitch: number) {
  const chain = longestChain(peaks, pitch);
  const inner = chain.slice(1, -1).map((m) => ({ ...m, x: Math.log(Math.max(1, m.peak.height)), y: m.peak.width }));
  return { chain, inner, ...tenthClass(inner) };
}

/** The longest run of peaks whole spacings apart, split into its heavier (every tenth, and the ends) and minor lines. */
export function classifyPeaks(peaks: readonly ProfilePeak[], sums?: Float64Array): AxisLines {
  if (peaks.length < MIN_CHAIN) return NO_LINES;
  const pitch = peakPitch(peaks);
  if (!(pitch !== undefined && pitch > 2)) return NO_LINES;

  // A blurred picture's symbols stand out in the middle of their cells as
  // much as the faded lines around them, and then half the spacing fits the
  // most peaks. Its chain mixes symbols into every class of ten, while on
  // the true spacing the heavier lines stand clearly apart from the rest.
  // Measured on blurred pages: 1.5 to 1.9 times as far on twice a half
  // spacing, at most 1.4 times on twice a right one.
  let best = classifiedChain(peaks, pitch);
  const double = classifiedChain(peaks, 2 * pitch);
  if (double.chain.length >= MIN_CHAIN && double.distance > HALF_SPACING_SEPARATION * best.distance) best = double;
  const { chain, inner, tenth } = best;
  if (chain.length < MIN_CHAIN || tenth === undefined) return NO_LINES;
  const strong = [chain[0].peak.pos, chain[chain.length - 1].peak.pos];
  const minor: number[] = [];
  for (const m of inner) (m.index % 10 === tenth ? strong : minor).push(m.peak.pos);
  if (sums)
    minor.push(
      ...fainterLines(
        chain,
        tenth,
        sums,
        inner.filter((m) => m.index % 10 !== tenth),
      ),
    );
  return { strong: strong.sort((a, b) => a - b), minor: minor.sort((a, b) => a - b) };
}

/**
 * The minor lines the threshold missed, looked for in the sums where the
 * chain puts them: a local top of the sums within 0.15 cells of the place
 * between the nearest found lines (a mark moves a line by 0.03 cells at
 * most), taken when it stands at least a quarter as high as the found minor
 * lines' median.
 */
function fainterLines(
  chain: readonly ChainMember[],
  tenth: number,
  sums: Float64Array,
  found: readonly { peak: ProfilePeak }[],
): number[] {
  if (found.length === 0) return [];
  const floor = median(found.map((m) => m.peak.height)) / 4;
  const out: number[] = [];
  for (let c = 0; c + 1 < chain.length; c++) {
    const [a, b] = [chain[c], chain[c + 1]];
    const cell = (b.peak.pos - a.peak.pos) / (b.index - a.index);
    for (let index = a.index + 1; index < b.index; index++) {
      if (index % 10 === tenth) continue;
      const at = a.peak.pos + (index - a.index) * cell;
      const from = Math.max(1, Math.floor(at - 0.15 * cell));
      const to = Math.min(sums.length - 2, Math.ceil(at + 0.15 * cell));
      let top = from;
      for (let x = from; x <= to; x++) if (sums[x] > sums[top]) top = x;
      if (top > from && top < to && sums[top] >= floor) out.push(peakAt(sums, top).pos);
    }
  }
  return out;
}

/** A picture's grid lines on both axes. */
export function pictureGrid(picture: GrayPicture): PageGrid {
  const read = (axis: "v" | "h") => {
    const clear = lineProfile(picture, axis);
    const lines = classifyPeaks(profilePeaks(clear), clear.sums);
    // Heavier lines with no minor line measured between them are no grid yet.
    if ((lineResiduals(lines)?.offsets.length ?? 0) > 0) return lines;
    const faint = lineProfile(picture, axis, FAINT);
    return classifyPeaks(profilePeaks(faint), faint.sums);
  };
  return { v: read("v"), h: read("h") };
}

/**
 * The copy id the pictures' grids carry, or nothing. Each picture is turned
 * straight first and then, when its grid box shows a slant, rectified.
 */
export function readPictureGrid(pictures: readonly GrayPicture[]): GridMarkResult | undefined {
  return decodeGridMark(
    pictures.map((picture) => pictureGrid(upright(picture))),
    PICTURE_ACCEPTANCE,
  );
}
