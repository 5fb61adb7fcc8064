// From line positions to a copy id: how far each minor line sits from even
// spacing between two heavier lines, voted into the 41 grid bits under each
// of the eight ways a page can be mirrored or turned.
import { copyIdFromBits } from "../buyer-mark/copy-id";
import { GRID_BITS, gridBitFor } from "../../print";
import type { AxisLines, GridMarkResult, PageGrid } from "./types";

/** One minor line's offset from even spacing, in cells, and its line index from the chain's first heavy line. */
export interface LineOffset {
  readonly index: number;
  readonly r: number;
}

export const median = (values: readonly number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/**
 * A rough line spacing refined over the gaps that span a whole number of
 * it (1 to `maxCells`, within `tolerance` of a cell): their total length
 * over their total cells, and how many gaps took part.
 */
export function wholeCellPitch(
  gaps: readonly number[],
  rough: number,
  tolerance: number,
  maxCells: number,
): { pitch: number; gaps: number } {
  let span = 0;
  let cells = 0;
  let count = 0;
  for (const gap of gaps) {
    const k = Math.round(gap / rough);
    if (k < 1 || k > maxCells || Math.abs(gap / rough - k) >= tolerance) continue;
    span += gap;
    cells += k;
    count++;
  }
  return { pitch: cells > 0 ? span / cells : rough, gaps: count };
}

/**
 * The spacing refined over the heavier lines: in a picture, lines snap to
 * whole pixels, so the median of neighbouring spacings can be a pixel off,
 * while the distance between heavier lines ten cells apart measures the
 * spacing to a tenth of a pixel. On a PDF page both agree.
 */
function heavyPitch(strong: readonly number[], rough: number): number {
  const sorted = [...strong].sort((a, b) => a - b);
  return wholeCellPitch(
    sorted.slice(1).map((x, i) => x - sorted[i]),
    rough,
    0.3,
    12,
  ).pitch;
}

/** The offsets of an axis's minor lines and the number of cells they were measured over. */
export function lineResiduals(lines: AxisLines): { offsets: LineOffset[]; cells: number } | undefined {
  if (lines.strong.length < 2 || lines.minor.length < 1) return undefined;
  const all = [...lines.strong, ...lines.minor].sort((a, b) => a - b);
  const gaps = all.slice(1).map((x, i) => x - all[i]);
  const positive = gaps.filter((g) => g > 1e-6);
  if (positive.length === 0) return undefined;
  const pitch = heavyPitch(lines.strong, median(positive));
  if (!(pitch > 0)) return undefined;
  const whole = (d: number) => {
    const k = Math.round(d / pitch);
    return k >= 1 && Math.abs(d / pitch - k) < 0.15;
  };

  const strong = [...lines.strong].sort((a, b) => a - b);
  const minor = [...lines.minor].sort((a, b) => a - b);
  const minorsBetween = (t: number, u: number) => minor.filter((x) => x > t && x < u).length;
  let chain: number[] | undefined;
  let chainMinors = -1;
  for (let i = 0; i < strong.length; i++) {
    const members = [strong[i]];
    for (let j = i + 1; j < strong.length; j++) {
      const d = strong[j] - members[members.length - 1];
      if (d > 12 * pitch) break;
      if (whole(d)) members.push(strong[j]);
    }
    if (members.length < 2) continue;
    const count = minorsBetween(members[0], members[members.length - 1]);
    if (count > chainMinors) [chain, chainMinors] = [members, count];
  }
  if (!chain) return undefined;
  // A picture also shows the page's other rules (a heading's line a couple
  // of cells above the chart): an end of the chain whose gap of two or more
  // cells holds no minor line is not the grid's border, and counting cells
  // from it would shift every index.
  const empty = (t: number, u: number) => Math.round((u - t) / pitch) >= 2 && minorsBetween(t, u) === 0;
  while (chain.length > 2 && empty(chain[0], chain[1])) chain = chain.slice(1);
  while (chain.length > 2 && empty(chain[chain.length - 2], chain[chain.length - 1])) chain = chain.slice(0, -1);

  const offsets: LineOffset[] = [];
  let before = 0;
  for (let p = 0; p + 1 < chain.length; p++) {
    const [t, u] = [chain[p], chain[p + 1]];
    const n = Math.round((u - t) / pitch);
    const e = (u - t) / n;
    for (const x of minor) {
      if (x <= t || x >= u) continue;
      const k = Math.round((x - t) / e);
      if (k < 1 || k >= n) continue;
      const r = (x - (t + k * e)) / e;
      if (Math.abs(r) <= 0.3) offsets.push({ index: before + k, r });
    }
    before += n;
  }
  return { offsets, cells: before };
}

const MIN_SAMPLES = 24;
const MAX_MISSING_BITS = 4;
const negated = (lines: AxisLines): AxisLines => ({
  strong: lines.strong.map((x) => -x).sort((a, b) => a - b),
  minor: lines.minor.map((x) => -x).sort((a, b) => a - b),
});

/** The eight ways to read the grids: axes kept or swapped, each axis's positions kept or negated. */
function orientations(grids: readonly PageGrid[]): PageGrid[][] {
  const out: PageGrid[][] = [];
  for (const swap of [false, true])
    for (const flipV of [false, true])
      for (const flipH of [false, true])
        out.push(
          grids.map((g) => {
            const [v, h] = swap ? [g.h, g.v] : [g.v, g.h];
            return { v: flipV ? negated(v) : v, h: flipH ? negated(h) : h };
          }),
        );
  return out;
}

/**
 * When a reading counts: how many lines must agree with its bits, how
 * unevenly sized their offsets may be, and how many of the most weakly voted
 * bits may also be tried both ways (within the four tries of unsampled bits).
 */
export interface GridAcceptance {
  readonly agreement: number;
  readonly spread: number;
  readonly weakBits: number;
  /**
   * Offsets above this many times the median offset are taken for lines
   * measured wrongly and left out: a mark moves every line by about as much.
   */
  readonly outlier: number;
}

/** Lines read from a PDF's drawing sit exactly where they were drawn. */
export const PAGE_ACCEPTANCE: GridAcceptance = { agreement: 0.8, spread: 0.55, weakBits: 0, outlier: Infinity };
/**
 * Lines found in pixels have offsets rounded to whole pixels, so their sizes
 * spread widely even on a clean scan, and a bit voted by two faint lines can
 * come out wrong; what keeps a noisy picture from naming a copy is that most
 * lines must agree with the bits, and that the check bits catch every
 * one- or two-bit change, so trying the two weakest bits both ways never
 * turns one copy's id into another's. A line found a few pixels from where
 * it was drawn (a JPEG block's edge, a smudge beside it) is no mark's doing
 * and is left out.
 */
export const PICTURE_ACCEPTANCE: GridAcceptance = { agreement: 0.85, spread: 0.8, weakBits: 2, outlier: 4 };

/** One orientation's reading: its copy id and how well the lines agree, or nothing. */
function readOrientation(grids: readonly PageGrid[], accept: GridAcceptance): GridMarkResult | undefined {
  const measured: { bit: number; r: number }[] = [];
  for (const grid of grids)
    for (const axis of ["v", "h"] as const)
      for (const { index, r } of lineResiduals(grid[axis])?.offsets ?? [])
        measured.push({ bit: gridBitFor(axis, index), r });
  const limit = measured.length > 0 ? accept.outlier * median(measured.map((m) => Math.abs(m.r))) : 0;
  const samples = measured.filter((m) => !(Math.abs(m.r) > limit));
  const sums = new Array<number>(GRID_BITS).fill(0);
  const counts = new Array<number>(GRID_BITS).fill(0);
  for (const { bit, r } of samples) {
    sums[bit] += Math.max(-0.1, Math.min(0.1, r));
    counts[bit]++;
  }
  const missing = counts.flatMap((c, bit) => (c === 0 ? [bit] : []));
  if (samples.length < MIN_SAMPLES || missing.length > MAX_MISSING_BITS) return undefined;

  const bits: number[] = sums.map((s) => (s > 0 ? 1 : 0));
  const weak = counts
    .flatMap((c, bit) => (c > 0 ? [bit] : []))
    .sort((a, b) => Math.abs(sums[a]) - Math.abs(sums[b]))
    .slice(0, Math.min(accept.weakBits, MAX_MISSING_BITS - missing.length));
  const unsure = [...missing, ...weak];
  let decoded: { id: string; bits: number[] } | undefined;
  let decodings = 0;
  for (let combination = 0; combination < 1 << unsure.length; combination++) {
    unsure.forEach((bit, i) => (bits[bit] = (combination >> i) & 1));
    const id = copyIdFromBits(bits);
    if (id !== undefined) [decoded, decodings] = [{ id, bits: [...bits] }, decodings + 1];
  }
  if (decodings !== 1 || !decoded) return undefined;

  const agreement = samples.filter((s) => (s.r > 0 ? 1 : 0) === decoded.bits[s.bit]).length / samples.length;
  const sizes = samples.map((s) => Math.abs(s.r));
  const mean = sizes.reduce((a, b) => a + b, 0) / sizes.length;
  const deviation = Math.sqrt(sizes.reduce((a, b) => a + (b - mean) ** 2, 0) / sizes.length);
  const spread = deviation / (mean === 0 ? 1 : mean);
  if (mean < 0.006 || agreement < accept.agreement || spread > accept.spread) return undefined;
  return { copyId: decoded.id, agreement, lines: samples.length };
}

/**
 * The best reading, unless another copy id reads almost as well: a wrong
 * copy id would name the wrong buyer, so a close call gives nothing.
 */
export function chooseReading(candidates: readonly GridMarkResult[]): GridMarkResult | undefined {
  const sorted = [...candidates].sort((a, b) => b.agreement - a.agreement);
  const best = sorted[0];
  if (!best) return undefined;
  if (sorted.some((c) => c.copyId !== best.copyId && best.agreement - c.agreement <= 0.02)) return undefined;
  return best;
}

/** The copy id the grids' minor lines carry, or nothing when no single reading stands out. */
export function decodeGridMark(
  grids: readonly PageGrid[],
  accept: GridAcceptance = PAGE_ACCEPTANCE,
): GridMarkResult | undefined {
  return chooseReading(orientations(grids).flatMap((grids) => readOrientation(grids, accept) ?? []));
}
