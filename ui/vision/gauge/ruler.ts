// Reading a ruler: the scan's best tick cluster over every angle, its angle
// refined, the tick spacing averaged over its lines, the major marks that
// tell centimetres from inches, and two points a whole number of units apart.
import type { RulerReading, RulerUnit } from "../protocol";
import { meanScale, toPhoto, type GreyPicture } from "./grey";
import {
  autocorrelation,
  detrend,
  findPeak,
  highestNear,
  isLocalMax,
  lineProfile,
  phaseOf,
  refineAt,
  refineHarmonics,
  skewness,
} from "./profile";
import {
  bestCluster,
  finerTicks,
  frameCoords,
  framePoint,
  lineSpan,
  linesAt,
  scanCells,
  scanFrame,
  scanLines,
  scanWork,
  type Cell,
  type Cluster,
  type ScanFrame,
  type ScanWork,
} from "./ruler-scan";
import { MM_PER_INCH, PEAK_SHARE, RULER_BAND, RULER_LINE_SPACING, RULER_WINDOW, type GaugeSettings } from "./settings";

/** The scan's angles: the families 0° and 90°, each tilted −12° to +12° by 3°. */
export const RULER_ANGLES: readonly { readonly family: 0 | 90; readonly angle: number }[] = [0, 90].flatMap((family) =>
  Array.from({ length: 9 }, (_, i) => ({ family: family as 0 | 90, angle: family - 12 + 3 * i })),
);

/** The windows the scan looks at in a picture of that size, counted before it starts. */
export function rulerScanWindows(width: number, height: number): number {
  let windows = 0;
  for (const { angle } of RULER_ANGLES)
    for (const line of scanLines(scanFrame(width, height, angle))) windows += line.last - line.first + 1;
  return windows;
}

/** What a ruler search did: the windows its scan looked at. */
export interface RulerStats {
  windows: number;
}

interface Candidate {
  readonly frame: ScanFrame;
  readonly family: 0 | 90;
  readonly group: Cluster;
}

const meanStrength = (cells: readonly Cell[]): number => cells.reduce((s, c) => s + c.strength, 0) / cells.length;

/** The best cluster of every angle, each moved to its finer ticks. */
function candidates(grey: GreyPicture, work: ScanWork): Candidate[] {
  const found: Candidate[] = [];
  for (const { family, angle } of RULER_ANGLES) {
    const frame = scanFrame(grey.width, grey.height, angle);
    const cells = scanCells(grey, frame, scanLines(frame), work);
    const best = bestCluster(cells);
    if (best) found.push({ frame, family, group: finerTicks(best, cells) });
  }
  return found;
}

/**
 * The best score's angle, or a neighbouring tilt (3°) of its family whose
 * period is smaller but close (15 %), with over 30 % of its score: lines
 * slanted across the ticks see them further apart. Tilts further off are
 * not taken for a smaller period: under perspective a short group on the
 * far part of a ruler has a smaller period at any angle.
 */
function chooseAngle(found: readonly Candidate[]): Candidate | null {
  if (found.length === 0) return null;
  const best = found.reduce((a, b) => (b.group.score > a.group.score ? b : a));
  let chosen = best;
  for (const c of found)
    if (
      c.family === best.family &&
      Math.abs(c.frame.angle - best.frame.angle) <= 3 &&
      Math.abs(c.group.period - best.group.period) <= 0.15 * best.group.period &&
      c.group.score > 0.3 * best.group.score &&
      c.group.period < chosen.group.period
    )
      chosen = c;
  return chosen;
}

/**
 * The angle turned by the drift of the group across its windows (the
 * least-squares slope of the strength-weighted line position against the
 * window position), and the lines around it scanned again; cells within
 * 15 % of the period stay. The candidate as it was when that cannot be done.
 */
function refineAngle(grey: GreyPicture, candidate: Candidate, work: ScanWork): Candidate {
  const { frame, group } = candidate;
  const byWindow = new Map<number, { w: number; wc: number; t: number }>();
  for (const cell of group.cells) {
    const entry = byWindow.get(cell.window) ?? { w: 0, wc: 0, t: cell.t + RULER_WINDOW / 2 };
    entry.w += cell.strength;
    entry.wc += cell.strength * cell.c;
    byWindow.set(cell.window, entry);
  }
  if (byWindow.size < 3) return candidate;
  const points = [...byWindow.values()].map((e) => ({ t: e.t, c: e.wc / e.w }));
  const mt = points.reduce((s, p) => s + p.t, 0) / points.length;
  const mc = points.reduce((s, p) => s + p.c, 0) / points.length;
  let stt = 0;
  let stc = 0;
  for (const p of points) {
    stt += (p.t - mt) ** 2;
    stc += (p.t - mt) * (p.c - mc);
  }
  if (!(stt > 0)) return candidate;
  const turned = scanFrame(grey.width, grey.height, frame.angle + (Math.atan(stc / stt) * 180) / Math.PI);
  const moved = group.cells.map((cell) => {
    const mid = framePoint(frame, cell.t + RULER_WINDOW / 2, cell.c);
    return frameCoords(turned, mid.x, mid.y);
  });
  const cLo = Math.min(...moved.map((m) => m.c)) - 2 * RULER_LINE_SPACING;
  const cHi = Math.max(...moved.map((m) => m.c)) + 2 * RULER_LINE_SPACING;
  const cs: number[] = [];
  for (let c = cLo; c <= cHi; c += RULER_LINE_SPACING) cs.push(c);
  const from = Math.min(...moved.map((m) => m.t)) - RULER_WINDOW;
  const to = Math.max(...moved.map((m) => m.t)) + RULER_WINDOW;
  const cells = scanCells(grey, turned, linesAt(turned, cs, from, to), work).filter(
    (cell) => Math.abs(cell.period - group.period) <= 0.15 * group.period,
  );
  if (cells.length < 4) return candidate;
  const period = [...cells.map((c) => c.period)].sort((a, b) => a - b)[cells.length >> 1];
  return { ...candidate, frame: turned, group: { cells, score: group.score, period } };
}

/** A group line's stretch over the group's windows, clipped to the picture. */
interface Stretch {
  readonly c: number;
  readonly t0: number;
  readonly length: number;
}

function stretchOf(frame: ScanFrame, c: number, from: number, to: number): Stretch | null {
  const span = lineSpan(frame, c);
  if (!span) return null;
  const t0 = Math.max(from, span.t0);
  const t1 = Math.min(to, span.t1);
  return t1 - t0 >= 1 ? { c, t0, length: t1 - t0 + 1 } : null;
}

function stretchProfile(grey: GreyPicture, frame: ScanFrame, s: Stretch, band: number): Float64Array {
  return lineProfile(grey, { ...framePoint(frame, s.t0, s.c), dx: frame.dx, dy: frame.dy, length: s.length }, band);
}

/**
 * The tick spacing: the autocorrelations of the group's lines averaged, its
 * peak near the median period sharpened by up to 80 harmonics, then moved to
 * a finer tick (a fifth, then halves) where the average shows one, sharpened
 * again there.
 */
function tickSpacing(grey: GreyPicture, frame: ScanFrame, stretches: readonly Stretch[], period: number): number {
  const sums: number[] = [];
  const counts: number[] = [];
  let longest = 0;
  for (const s of stretches) {
    if (s.length < 64) continue;
    const profile = detrend(stretchProfile(grey, frame, s, RULER_BAND), Math.max(24, 4 * period));
    const ac = autocorrelation(profile, 0.6 * profile.length);
    longest = Math.max(longest, profile.length);
    ac.forEach((v, k) => {
      sums[k] = (sums[k] ?? 0) + v;
      counts[k] = (counts[k] ?? 0) + 1;
    });
  }
  if (sums.length === 0) return period;
  const mean = sums.map((s, k) => s / counts[k]);
  const peak = findPeak(mean, 0.8 * period, 1.25 * period, PEAK_SHARE);
  let p = peak ? refineHarmonics(mean, peak.lag, 80, longest) : period;
  for (const divisor of [5, 2, 2]) {
    const q = Math.round(p / divisor);
    if (q >= 3 && mean[q] > 0.2 && isLocalMax(mean, q)) p = refineHarmonics(mean, refineAt(mean, q), 80, longest);
  }
  return p;
}

const MAJOR_MULTIPLES = [2, 4, 5, 8, 10, 16] as const;

interface MajorMark {
  readonly c: number;
  readonly multiple: number;
  readonly strength: number;
}

/**
 * Lines beside and across the group that see only the longer marks: the
 * first multiple of the tick period whose autocorrelation is above 0.5 while
 * the tick period's own is under 60 % of it.
 */
function majorMarks(
  grey: GreyPicture,
  frame: ScanFrame,
  from: number,
  to: number,
  lines: readonly number[],
  period: number,
): MajorMark[] {
  const reach = (lines.length + 14) * RULER_LINE_SPACING;
  const marks: MajorMark[] = [];
  for (let c = lines[0] - reach; c <= lines[lines.length - 1] + reach + 1e-9; c += RULER_LINE_SPACING) {
    const s = stretchOf(frame, c, from, to);
    if (!s || s.length < 24 * period) continue;
    const profile = detrend(stretchProfile(grey, frame, s, RULER_BAND), Math.max(24, 40 * period));
    const ac = autocorrelation(profile, Math.round(16 * period) + 2);
    const base = highestNear(ac, Math.round(period)).value;
    for (const multiple of MAJOR_MULTIPLES) {
      const v = highestNear(ac, Math.round(multiple * period)).value;
      if (v > 0.5 && base < 0.6 * v) {
        marks.push({ c, multiple, strength: v });
        break;
      }
    }
  }
  return marks;
}

/**
 * The unit the major marks tell (the preferred one when they do not, `told`
 * false) and the minor tick in millimetres.
 */
function unitOf(marks: readonly MajorMark[], preferred: RulerUnit): { unit: RulerUnit; tickMm: number; told: boolean } {
  const seen = new Set(marks.map((m) => m.multiple));
  const metric = seen.has(5) || seen.has(10);
  const imperial = seen.has(4) || seen.has(8) || seen.has(16);
  const told = metric !== imperial;
  const unit = told ? (metric ? "cm" : "in") : preferred;
  if (unit === "cm") return { unit, tickMm: 1, told };
  return { unit, tickMm: MM_PER_INCH / (seen.has(16) ? 16 : seen.has(8) ? 8 : 16), told };
}

/**
 * Finds a ruler in the picture: two points on it a whole number of
 * centimetres (10, 5, 2, 1) or inches (4, 2, 1) apart, in photo pixels.
 * Null when no tick group is long, strong and large enough. The confidence
 * is the group's mean strength, halved when the marks did not tell the unit
 * and the preferred one was taken.
 */
export function readRuler(
  grey: GreyPicture,
  preferred: RulerUnit,
  settings: GaugeSettings,
  stats: RulerStats = { windows: 0 },
): RulerReading | null {
  const work = scanWork();
  const chosen = chooseAngle(candidates(grey, work));
  stats.windows += work.windows;
  if (!chosen || chosen.group.cells.length < 4 || meanStrength(chosen.group.cells) < settings.minRulerStrength)
    return null;
  const refined = refineAngle(grey, refineAngle(grey, chosen, work), work);
  const { frame, group } = refined;
  const from = Math.min(...group.cells.map((c) => c.t));
  const to = Math.max(...group.cells.map((c) => c.t)) + RULER_WINDOW - 1;
  const lines = [...new Set(group.cells.map((c) => c.c))].sort((a, b) => a - b);
  const stretches = lines.map((c) => stretchOf(frame, c, from, to)).filter((s): s is Stretch => s !== null);
  if (stretches.length === 0) return null;
  const period = tickSpacing(grey, frame, stretches, group.period);
  const marks = majorMarks(grey, frame, from, to, lines, period);
  const { unit, tickMm, told } = unitOf(marks, preferred);
  const pxPerMm = period / tickMm;
  const major = pxPerMm * (unit === "cm" ? 10 : MM_PER_INCH);
  const wanted = Math.round(major / period);
  const anchor = marks
    .filter((m) => m.multiple === wanted)
    .reduce<MajorMark | null>((a, b) => (a && a.strength >= b.strength ? a : b), null);
  const middle = stretches[stretches.length >> 1];
  const dark = skewness(detrend(stretchProfile(grey, frame, middle, RULER_BAND), Math.max(24, 4 * period))) < 0;
  const line = (anchor && stretchOf(frame, anchor.c, from, to)) || middle;
  const spacing = anchor ? major : period;
  const profile = detrend(stretchProfile(grey, frame, line, 1), 2 * spacing);
  const phase = phaseOf(profile, spacing, !dark);
  const distance =
    (unit === "cm" ? [10, 5, 2, 1] : [4, 2, 1]).find((d) => phase + d * major + period <= line.length - 1) ?? 1;
  const a = framePoint(frame, line.t0 + phase, line.c);
  const b = framePoint(frame, line.t0 + phase + distance * major, line.c);
  return {
    a: toPhoto(grey, a.x, a.y),
    b: toPhoto(grey, b.x, b.y),
    distance,
    unit,
    pxPerMm: pxPerMm / meanScale(grey),
    confidence: told ? meanStrength(group.cells) : meanStrength(group.cells) / 2,
    angle: frame.angle,
  };
}
