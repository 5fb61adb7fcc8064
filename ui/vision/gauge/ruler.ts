// Reading a ruler: the scan's best tick cluster over every angle, its angle
// refined, the tick spacing averaged over its lines, the major marks that
// tell centimetres from inches, and two points a whole number of units apart.
import type { RulerReading, RulerUnit } from "../protocol";
import { meanScale, toPhoto, type GreyPicture } from "./grey";
import {
  autocorrelation,
  autocorrelationNear,
  detrend,
  findPeak,
  highestNear,
  isLocalMax,
  phaseOf,
  profileAt,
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
import {
  MIN_CELL_STRENGTH,
  MM_PER_INCH,
  PEAK_SHARE,
  RULER_BAND,
  RULER_LINE_SPACING,
  RULER_WINDOW,
  RULER_WINDOW_STEP,
  type GaugeSettings,
} from "./settings";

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

/** The scan windows a group's cells lie in: the angle refinement needs three. */
const windowsOf = (group: Cluster): number => new Set(group.cells.map((c) => c.window)).size;

/** Whether a group can be a ruler: at least 4 cells, of a mean strength of at least `minRulerStrength`. */
const isRuler = (group: Cluster, settings: GaugeSettings): boolean =>
  group.cells.length >= 4 && meanStrength(group.cells) >= settings.minRulerStrength;

/**
 * The best score's angle, or a neighbouring tilt (3°) of its family whose
 * period is smaller but close (15 %), with over 30 % of its score: lines
 * slanted across the ticks see them further apart. Tilts further off are
 * not taken for a smaller period: under perspective a short group on the
 * far part of a ruler has a smaller period at any angle. Only groups that
 * can be a ruler take part: a slanted view's few finer cells keep the
 * score of the coarse group they came from, and taking them would lose a
 * ruler another angle sees whole. For the same reason, where some groups
 * lie in three scan windows or more, only those take part: a slanted view
 * whose few cells lie in one or two windows can outscore the ruler's own
 * angle, and its angle cannot be refined (from 6° off it stayed there).
 */
function chooseAngle(found: readonly Candidate[], settings: GaugeSettings): Candidate | null {
  const all = found.filter((c) => isRuler(c.group, settings));
  if (all.length === 0) return null;
  const turnable = all.filter((c) => windowsOf(c.group) >= 3);
  const rulers = turnable.length > 0 ? turnable : all;
  const best = rulers.reduce((a, b) => (b.group.score > a.group.score ? b : a));
  let chosen = best;
  for (const c of rulers)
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

/**
 * The angle refined at least twice, and again while a round still turns it
 * by 0.1° or more (six rounds at most): from a tilt 6° off, two rounds left
 * a ruler 1.6° off, each rescan finding only some of its windows.
 */
function settledAngle(grey: GreyPicture, candidate: Candidate, work: ScanWork): Candidate {
  let refined = refineAngle(grey, candidate, work);
  for (let round = 1; round < 6; round++) {
    const next = refineAngle(grey, refined, work);
    const turn = Math.abs(next.frame.angle - refined.frame.angle);
    refined = next;
    if (turn < 0.1) break;
  }
  return refined;
}

/**
 * How far apart the ticks are along the lines, relative to the middle of the
 * group: the step in picture pixels that is one pixel of a profile evened
 * out for perspective. A ruler photographed at a slant has its ticks closer
 * together on its far end; profiles sampled at these steps show them evenly
 * spaced, so the long lags the tick spacing and the major marks are read at
 * keep their peaks.
 */
type TickStep = (t: number) => number;

/**
 * A group line's stretch over the group's windows, clipped to the picture:
 * where along the line each sample lies. A slanted stretch leaves line `c`
 * by `slope` pixels across per pixel along, from the stretch's middle.
 */
interface Stretch {
  readonly c: number;
  readonly slope: number;
  readonly mid: number;
  readonly along: Float64Array;
}

function stretchOf(frame: ScanFrame, c: number, from: number, to: number, step: TickStep, slope = 0): Stretch | null {
  const span = lineSpan(frame, c);
  if (!span) return null;
  const t0 = Math.max(from, span.t0);
  const t1 = Math.min(to, span.t1);
  if (!(t1 - t0 >= 1)) return null;
  const along: number[] = [];
  for (let t = t0; t <= t1; t += step(t)) along.push(t);
  return along.length >= 2 ? { c, slope, mid: (t0 + t1) / 2, along: Float64Array.from(along) } : null;
}

/** The place along the line of a stretch's fractional sample index. */
function alongAt(s: Stretch, i: number): number {
  const k = Math.max(0, Math.min(s.along.length - 2, Math.floor(i)));
  return s.along[k] + (i - k) * (s.along[k + 1] - s.along[k]);
}

/** The picture point of a stretch's fractional sample index. */
function stretchPoint(frame: ScanFrame, s: Stretch, i: number): { x: number; y: number } {
  const t = alongAt(s, i);
  return framePoint(frame, t, s.c + s.slope * (t - s.mid));
}

function stretchProfile(grey: GreyPicture, frame: ScanFrame, s: Stretch, band: number): Float64Array {
  const line = {
    ...framePoint(frame, 0, s.c - s.slope * s.mid),
    dx: frame.dx - s.slope * frame.dy,
    dy: frame.dy + s.slope * frame.dx,
    length: 0,
  };
  return profileAt(grey, line, s.along, band);
}

/**
 * The tick step along the group: each group line's windows of 256 every 128
 * give a local period (the peak near the group's, sharpened by its
 * harmonics), and a strength-weighted straight line through them, fitted
 * again without the periods over 5 % off, gives the period anywhere along
 * the lines over the period at the group's middle. Even steps when fewer
 * than three windows tell.
 */
function tickStep(
  grey: GreyPicture,
  frame: ScanFrame,
  lines: readonly number[],
  from: number,
  to: number,
  period: number,
): TickStep {
  const even: TickStep = () => 1;
  const local: { t: number; p: number; w: number }[] = [];
  for (const c of lines) {
    const s = stretchOf(frame, c, from, to, even);
    if (!s) continue;
    const profile = stretchProfile(grey, frame, s, RULER_BAND);
    for (let i = 0; i + RULER_WINDOW <= profile.length; i += RULER_WINDOW_STEP) {
      const window = detrend(profile.subarray(i, i + RULER_WINDOW), Math.max(24, 4 * period));
      const ac = autocorrelation(window, 0.6 * RULER_WINDOW);
      const peak = findPeak(ac, 0.8 * period, 1.25 * period, PEAK_SHARE);
      if (peak && peak.strength >= MIN_CELL_STRENGTH)
        local.push({
          t: s.along[i] + RULER_WINDOW / 2,
          p: refineHarmonics(ac, peak.lag, 80, RULER_WINDOW),
          w: peak.strength,
        });
    }
  }
  const first = periodCurve(local);
  if (!first) return even;
  const curve = periodCurve(local.filter((q) => Math.abs(q.p / first.at(q.t) - 1) <= 0.05)) ?? first;
  const middle = curve.at(curve.mid);
  return (t) => Math.max(0.5, Math.min(2, curve.at(t) / middle));
}

/** The determinant of a 3 × 3 matrix given row by row. */
const det3 = (a: readonly number[]): number =>
  a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) + a[2] * (a[3] * a[7] - a[4] * a[6]);

/**
 * The local period along the lines: a strength-weighted least-squares
 * parabola through the windows' periods, a straight line with fewer than
 * five windows. Perspective changes the tick spacing almost linearly along
 * a ruler; the lens's barrel bends it, and over a whole ruler a straight
 * line left the inch marks 16 ticks apart too uneven to be seen. Null with
 * fewer than three windows.
 */
function periodCurve(
  points: readonly { t: number; p: number; w: number }[],
): { mid: number; at: (t: number) => number } | null {
  let w = 0;
  let mid = 0;
  for (const q of points) {
    w += q.w;
    mid += q.w * q.t;
  }
  if (points.length < 3 || !(w > 0)) return null;
  mid /= w;
  const half = Math.max(1, ...points.map((q) => Math.abs(q.t - mid)));
  // Weighted sums of u^k and p u^k, u the place scaled to ±1.
  const m = [0, 0, 0, 0, 0];
  const r = [0, 0, 0];
  for (const q of points) {
    const u = (q.t - mid) / half;
    for (let k = 0; k < 5; k++) m[k] += q.w * u ** k;
    for (let k = 0; k < 3; k++) r[k] += q.w * q.p * u ** k;
  }
  const normal = [m[0], m[1], m[2], m[1], m[2], m[3], m[2], m[3], m[4]];
  const d = det3(normal);
  let c = [r[0] / m[0], 0, 0];
  if (points.length >= 5 && Math.abs(d) > 1e-9 * m[0] ** 3)
    c = [0, 1, 2].map((col) => det3(normal.map((v, i) => (i % 3 === col ? r[Math.floor(i / 3)] : v))) / d);
  else if (m[0] * m[2] - m[1] * m[1] > 0) {
    const slope = (m[0] * r[1] - m[1] * r[0]) / (m[0] * m[2] - m[1] * m[1]);
    c = [(r[0] - slope * m[1]) / m[0], slope, 0];
  }
  return {
    mid,
    at: (t) => {
      const u = Math.max(-1, Math.min(1, (t - mid) / half));
      return c[0] + c[1] * u + c[2] * u * u;
    },
  };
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
    if (s.along.length < 64) continue;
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

/**
 * The slopes the lines of the major marks are also drawn at: perspective
 * narrows a ruler towards its far end, so a line that keeps to the tick
 * edge runs out of the band where only the longest marks reach.
 */
const MARK_SLOPES = [0, -0.005, 0.005, -0.01, 0.01] as const;

/**
 * The major marks' lines are a third of the scan's apart: the band only the
 * inch marks reach (from 6.5 to 8.5 mm) is about as wide as a scan line's
 * band and spacing together, so lines 6 pixels apart often straddle it.
 */
const MARK_LINE_SPACING = RULER_LINE_SPACING / 3;

interface MajorMark {
  readonly stretch: Stretch;
  readonly multiple: number;
  readonly strength: number;
}

/**
 * Lines beside and across the group, 2 pixels apart and each also slightly
 * slanted, that see only the longer marks: the first multiple of the tick
 * period whose autocorrelation is above 0.5 while the tick period's own is
 * under 60 % of it. A line records the multiple of its strongest slant.
 */
function majorMarks(
  grey: GreyPicture,
  frame: ScanFrame,
  lines: readonly number[],
  period: number,
  stretchAt: (c: number, slope: number) => Stretch | null,
): MajorMark[] {
  const reach = (lines.length + 14) * RULER_LINE_SPACING;
  const marks: MajorMark[] = [];
  for (let c = lines[0] - reach; c <= lines[lines.length - 1] + reach + 1e-9; c += MARK_LINE_SPACING) {
    let best: MajorMark | null = null;
    for (const slope of MARK_SLOPES) {
      const s = stretchAt(c, slope);
      if (!s || s.along.length < 24 * period) continue;
      const profile = detrend(stretchProfile(grey, frame, s, RULER_BAND), Math.max(24, 40 * period));
      const ac = autocorrelationNear(
        profile,
        [1, ...MAJOR_MULTIPLES].map((m) => Math.round(m * period)),
      );
      const base = highestNear(ac, Math.round(period)).value;
      for (const multiple of MAJOR_MULTIPLES) {
        const v = highestNear(ac, Math.round(multiple * period)).value;
        if (v > 0.5 && base < 0.6 * v) {
          if (!best || v > best.strength) best = { stretch: s, multiple, strength: v };
          break;
        }
      }
    }
    if (best) marks.push(best);
  }
  return marks;
}

const strongest = (marks: readonly MajorMark[]): MajorMark | null =>
  marks.reduce<MajorMark | null>((a, b) => (a && a.strength >= b.strength ? a : b), null);

/**
 * The marks of the wanted multiple among the lines that run on from the
 * group's without a gap wider than `gap` (a millimetre, or three lines):
 * the marks beside the ticks, not the numbers printed further off, which
 * repeat at the major spacing too but stand to one side of their marks.
 */
function besideTicks(marks: readonly MajorMark[], lines: readonly number[], gap: number, wanted: number): MajorMark[] {
  const byC = [...marks].sort((a, b) => a.stretch.c - b.stretch.c);
  let lo = lines[0];
  let hi = lines[lines.length - 1];
  for (const m of byC) if (m.stretch.c > hi && m.stretch.c - hi <= gap) hi = m.stretch.c;
  for (const m of byC.reverse()) if (m.stretch.c < lo && lo - m.stretch.c <= gap) lo = m.stretch.c;
  return marks.filter((m) => m.multiple === wanted && m.stretch.c >= lo && m.stretch.c <= hi);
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
 * The first and last places of the longest run of the phase's grid that
 * shows a mark: places at least half as dark (or light) as the grid's
 * median place, with at most three unmarked places between two marked ones.
 * The lines run over the whole group of windows, which often starts before
 * the ruler's first mark and ends after its last; what lies beyond (a wooden
 * table's grain) shows a mark here and there, never a run of them.
 */
function markedRun(profile: Float64Array, phase: number, spacing: number, light: boolean): [number, number] {
  const sign = light ? 1 : -1;
  const places: number[] = [];
  for (let t = phase; t <= profile.length - 1; t += spacing) places.push(t);
  // A place's depth is its darkest neighbouring sample: the grid's places
  // fall between samples, and a blurred tick a pixel wide shows on one.
  const depth = (t: number) => {
    const i = Math.round(t);
    return Math.max(
      sign * profile[Math.max(0, i - 1)],
      sign * profile[i],
      sign * profile[Math.min(profile.length - 1, i + 1)],
    );
  };
  const typical = [...places.map(depth)].sort((x, y) => x - y)[places.length >> 1];
  let best: [number, number] | null = null;
  let start = -1;
  let last = -1;
  places.forEach((t, i) => {
    if (depth(t) < 0.5 * typical) return;
    if (start < 0 || i - last > 4) start = i;
    last = i;
    if (!best || last - start > best[1] - best[0]) best = [start, last];
  });
  return best ? [places[best[0]], places[best[1]]] : [phase, phase];
}

/**
 * The spacing of a mark line's own marks near `major`: the highest
 * autocorrelation within 3 % of it, refined by a parabola; `major` itself
 * when the peak lies at the edge of that reach or is weaker than 0.2.
 */
function spacingOn(profile: Float64Array, major: number): number {
  const centre = Math.round(major);
  const reach = Math.max(2, Math.ceil(0.03 * major));
  const ac = autocorrelationNear(profile, [centre], reach);
  let best = centre;
  for (let k = centre - reach + 1; k < centre + reach; k++) if (ac[k] > ac[best]) best = k;
  return isLocalMax(ac, best) && ac[best] > 0.2 ? refineAt(ac, best) : major;
}

/**
 * The mark nearest a place the spacing predicts: the darkest (or lightest)
 * sample within `reach` of it, moved to the top of the parabola through its
 * neighbours. The phase is the best fit of evenly spaced marks over the
 * whole line; what perspective leaves uneven moves each mark a little off
 * that grid. The place itself where no sample inside the reach is an extreme.
 */
function markNear(profile: Float64Array, at: number, reach: number, light: boolean): number {
  const sign = light ? 1 : -1;
  let best = -1;
  for (let i = Math.max(1, Math.ceil(at - reach)); i <= Math.min(profile.length - 2, Math.floor(at + reach)); i++)
    if (best < 0 || sign * profile[i] > sign * profile[best]) best = i;
  if (
    best < 0 ||
    !(sign * profile[best] >= sign * profile[best - 1] && sign * profile[best] >= sign * profile[best + 1])
  )
    return at;
  return best - 1 + refineAt([sign * profile[best - 1], sign * profile[best], sign * profile[best + 1]], 1);
}

/**
 * Finds a ruler in the picture: two points on it a whole number of
 * centimetres (10, 5, 2, 1) or inches (4, 2, 1) apart, in photo pixels.
 * Null when no tick group is long, strong and large enough. The scale is
 * the two points' distance over the millimetres between them (on a flat
 * photo, the tick spacing over the tick; at a slant, the mean over the
 * measured stretch). The confidence is the group's mean strength, halved
 * when the marks did not tell the unit and the preferred one was taken.
 */
export function readRuler(
  grey: GreyPicture,
  preferred: RulerUnit,
  settings: GaugeSettings,
  stats: RulerStats = { windows: 0 },
): RulerReading | null {
  const work = scanWork();
  const chosen = chooseAngle(candidates(grey, work), settings);
  stats.windows += work.windows;
  if (!chosen) return null;
  const refined = settledAngle(grey, chosen, work);
  const { frame, group } = refined;
  const from = Math.min(...group.cells.map((c) => c.t));
  const to = Math.max(...group.cells.map((c) => c.t)) + RULER_WINDOW - 1;
  const lines = [...new Set(group.cells.map((c) => c.c))].sort((a, b) => a - b);
  const step = tickStep(grey, frame, lines, from, to, group.period);
  const stretchAt = (c: number, slope = 0) => stretchOf(frame, c, from, to, step, slope);
  const stretches = lines.map((c) => stretchAt(c)).filter((s): s is Stretch => s !== null);
  if (stretches.length === 0) return null;
  const period = tickSpacing(grey, frame, stretches, group.period);
  const middle = stretches[stretches.length >> 1];
  const ticks = detrend(stretchProfile(grey, frame, middle, RULER_BAND), Math.max(24, 4 * period));
  const dark = skewness(ticks) < 0;
  // The major marks are looked for between the first and the last tick: the
  // ends of the ruler and what lies beyond them would outweigh the sparse
  // marks of a line that only the longest reach.
  const run = markedRun(ticks, phaseOf(ticks, period, !dark), period, !dark);
  const [tFrom, tTo] = [run[0] - period / 2, run[1] + period / 2].map((i) => alongAt(middle, i));
  const marks = majorMarks(grey, frame, lines, period, (c, slope) => stretchOf(frame, c, tFrom, tTo, step, slope));
  const { unit, tickMm, told } = unitOf(marks, preferred);
  const unitMm = unit === "cm" ? 10 : MM_PER_INCH;
  const major = (period / tickMm) * unitMm;
  const wanted = Math.round(major / period);
  const anchor =
    strongest(besideTicks(marks, lines, Math.max(3 * MARK_LINE_SPACING, period / tickMm), wanted)) ??
    strongest(marks.filter((m) => m.multiple === wanted));
  const line = anchor?.stretch ?? middle;
  const profile = detrend(stretchProfile(grey, frame, line, 1), 2 * (anchor ? major : period));
  // The anchor line's own major spacing: perspective changes the scale
  // across the ruler too, and the mark line lies some millimetres off the
  // ticks the period was read on.
  const unitStep = anchor ? spacingOn(profile, major) : major;
  const spacing = anchor ? unitStep : period;
  const [first] = markedRun(profile, phaseOf(profile, spacing, !dark), spacing, !dark);
  const distance =
    (unit === "cm" ? [10, 5, 2, 1] : [4, 2, 1]).find((d) => first + d * unitStep + period <= line.along.length - 1) ??
    1;
  const reach = 0.3 * spacing;
  const a = stretchPoint(frame, line, markNear(profile, first, reach, !dark));
  const b = stretchPoint(frame, line, markNear(profile, first + distance * unitStep, reach, !dark));
  return {
    a: toPhoto(grey, a.x, a.y),
    b: toPhoto(grey, b.x, b.y),
    distance,
    unit,
    pxPerMm: Math.hypot(b.x - a.x, b.y - a.y) / (distance * unitMm) / meanScale(grey),
    confidence: told ? meanStrength(group.cells) : meanStrength(group.cells) / 2,
    angle: frame.angle,
  };
}
