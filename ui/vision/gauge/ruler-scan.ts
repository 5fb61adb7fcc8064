// The ruler scan: lines at many angles across the picture, windows along
// each line whose brightness repeats at a tick period, and the clusters of
// such windows a ruler makes.
import type { GreyPicture } from "./grey";
import { autocorrelation, detrend, findPeak, highestNear, lineProfile, meanVariance, skewness } from "./profile";
import {
  MIN_CELL_STRENGTH,
  PEAK_SHARE,
  RULER_BAND,
  RULER_DETREND,
  RULER_LINE_SPACING,
  RULER_MAX_LAG,
  RULER_MAX_PERIOD,
  RULER_MIN_PERIOD,
  RULER_WINDOW,
  RULER_WINDOW_STEP,
} from "./settings";

/** Lines across the picture at one angle, as offsets from its centre: `c` across the lines, `t` along them. */
export interface ScanFrame {
  readonly width: number;
  readonly height: number;
  /** Degrees; the direction (cos, sin) along the lines, y downwards. */
  readonly angle: number;
  readonly dx: number;
  readonly dy: number;
  /** Where the windows' grid starts along every line. */
  readonly tMin: number;
}

export function scanFrame(width: number, height: number, angle: number): ScanFrame {
  const rad = (angle * Math.PI) / 180;
  const dx = Math.cos(rad);
  const dy = Math.sin(rad);
  const hw = (width - 1) / 2;
  const hh = (height - 1) / 2;
  return { width, height, angle, dx, dy, tMin: -(Math.abs(dx) * hw + Math.abs(dy) * hh) };
}

/** The picture point at (t, c) of the frame. */
export function framePoint(frame: ScanFrame, t: number, c: number): { x: number; y: number } {
  return {
    x: (frame.width - 1) / 2 + t * frame.dx - c * frame.dy,
    y: (frame.height - 1) / 2 + t * frame.dy + c * frame.dx,
  };
}

/** A picture point's (t, c) in the frame. */
export function frameCoords(frame: ScanFrame, x: number, y: number): { t: number; c: number } {
  const px = x - (frame.width - 1) / 2;
  const py = y - (frame.height - 1) / 2;
  return { t: px * frame.dx + py * frame.dy, c: -px * frame.dy + py * frame.dx };
}

/** The part [t0, t1] of line `c` inside the picture, or null. */
export function lineSpan(frame: ScanFrame, c: number): { t0: number; t1: number } | null {
  let t0 = -Infinity;
  let t1 = Infinity;
  const clip = (origin: number, step: number, max: number): void => {
    if (Math.abs(step) < 1e-12) {
      if (origin < -1e-9 || origin > max + 1e-9) t0 = Infinity;
      return;
    }
    const a = (0 - origin) / step;
    const b = (max - origin) / step;
    t0 = Math.max(t0, Math.min(a, b));
    t1 = Math.min(t1, Math.max(a, b));
  };
  const o = framePoint(frame, 0, c);
  clip(o.x, frame.dx, frame.width - 1);
  clip(o.y, frame.dy, frame.height - 1);
  return t1 - t0 >= 1 ? { t0, t1 } : null;
}

/** The half-extent of the picture across a frame's lines. */
const acrossReach = (frame: ScanFrame): number =>
  (Math.abs(frame.dy) * (frame.width - 1) + Math.abs(frame.dx) * (frame.height - 1)) / 2;

/** One scan line and its run of windows k = first … last on the frame's grid. */
export interface ScanLine {
  readonly index: number;
  readonly c: number;
  readonly first: number;
  readonly last: number;
}

/** The windows of line `c` that lie wholly inside the picture between `from` and `to` along it. */
function lineWindows(frame: ScanFrame, c: number, from = -Infinity, to = Infinity): [number, number] | null {
  const span = lineSpan(frame, c);
  if (!span) return null;
  const t0 = Math.max(span.t0, from);
  const t1 = Math.min(span.t1, to);
  const first = Math.ceil((t0 - frame.tMin - 1e-9) / RULER_WINDOW_STEP);
  const last = Math.floor((t1 - frame.tMin - (RULER_WINDOW - 1) + 1e-9) / RULER_WINDOW_STEP);
  return last >= first ? [first, last] : null;
}

/** Every line 6 pixels apart covering the picture at the frame's angle, with its windows. */
export function scanLines(frame: ScanFrame): ScanLine[] {
  const reach = acrossReach(frame);
  const lines: ScanLine[] = [];
  for (let index = 0, c = -reach + RULER_LINE_SPACING / 2; c <= reach; index++, c += RULER_LINE_SPACING) {
    const run = lineWindows(frame, c);
    if (run) lines.push({ index, c, first: run[0], last: run[1] });
  }
  return lines;
}

/** Lines at offsets `cs` over the windows between `from` and `to` along them (a rescan around a ruler). */
export function linesAt(frame: ScanFrame, cs: readonly number[], from: number, to: number): ScanLine[] {
  const lines: ScanLine[] = [];
  cs.forEach((c, index) => {
    const run = lineWindows(frame, c, from, to);
    if (run) lines.push({ index, c, first: run[0], last: run[1] });
  });
  return lines;
}

/** A window whose brightness repeats: its line, its place along it, its period and strength. */
export interface Cell {
  readonly line: number;
  readonly c: number;
  readonly window: number;
  /** Where the window starts along the line. */
  readonly t: number;
  readonly period: number;
  readonly strength: number;
}

/** Buffers shared by every window of a scan, and the count of windows looked at. */
export interface ScanWork {
  readonly window: Float64Array;
  readonly detrended: Float64Array;
  readonly scratch: Float64Array;
  windows: number;
}

export const scanWork = (): ScanWork => ({
  window: new Float64Array(RULER_WINDOW),
  detrended: new Float64Array(RULER_WINDOW),
  scratch: new Float64Array(RULER_WINDOW),
  windows: 0,
});

/**
 * A window's tick period and strength, or null: flat windows, windows
 * without thin marks (|skewness| under 0.8), no peak, fewer than 8 periods
 * in the window, or a strength under 0.3.
 */
function windowCell(work: ScanWork): { period: number; strength: number } | null {
  const profile = detrend(work.window, RULER_DETREND, work.detrended);
  if (meanVariance(profile).variance < 2.25 || Math.abs(skewness(profile)) < 0.8) return null;
  const peak = findPeak(
    autocorrelation(profile, RULER_MAX_LAG, work.scratch),
    RULER_MIN_PERIOD,
    RULER_MAX_PERIOD,
    PEAK_SHARE,
  );
  if (!peak || RULER_WINDOW / peak.lag < 8) return null;
  const multiples = Math.min(6, Math.floor(RULER_WINDOW_STEP / peak.lag));
  const ac = autocorrelation(profile, Math.round(multiples * peak.lag) + 2, work.scratch);
  let sum = 0;
  for (let m = 1; m <= multiples; m++) sum += Math.max(0, highestNear(ac, Math.round(m * peak.lag)).value);
  const strength = multiples > 0 ? sum / multiples : 0;
  return strength >= MIN_CELL_STRENGTH ? { period: peak.lag, strength } : null;
}

/** The cells of the lines: each line profiled once (band 3), each window of 256 looked at on its own. */
export function scanCells(grey: GreyPicture, frame: ScanFrame, lines: readonly ScanLine[], work: ScanWork): Cell[] {
  const cells: Cell[] = [];
  for (const line of lines) {
    const t0 = frame.tMin + line.first * RULER_WINDOW_STEP;
    const start = framePoint(frame, t0, line.c);
    const length = (line.last - line.first) * RULER_WINDOW_STEP + RULER_WINDOW;
    const profile = lineProfile(grey, { ...start, dx: frame.dx, dy: frame.dy, length }, RULER_BAND);
    for (let k = line.first; k <= line.last; k++) {
      const from = (k - line.first) * RULER_WINDOW_STEP;
      work.window.set(profile.subarray(from, from + RULER_WINDOW));
      work.windows++;
      const cell = windowCell(work);
      if (cell) cells.push({ line: line.index, c: line.c, window: k, t: frame.tMin + k * RULER_WINDOW_STEP, ...cell });
    }
  }
  return cells;
}

/** A cluster of cells: a ruler candidate with its score and median period. */
export interface Cluster {
  readonly cells: readonly Cell[];
  readonly score: number;
  readonly period: number;
}

const median = (values: readonly number[]): number => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

/** The score of a cluster: its summed squared strengths, scaled down unless it is at least 8 times longer than wide. */
function clusterOf(cells: readonly Cell[]): Cluster {
  let lineLo = Infinity;
  let lineHi = -Infinity;
  let windowLo = Infinity;
  let windowHi = -Infinity;
  let sum = 0;
  for (const cell of cells) {
    lineLo = Math.min(lineLo, cell.line);
    lineHi = Math.max(lineHi, cell.line);
    windowLo = Math.min(windowLo, cell.window);
    windowHi = Math.max(windowHi, cell.window);
    sum += cell.strength ** 2;
  }
  const along = (windowHi - windowLo) * RULER_WINDOW_STEP + RULER_WINDOW;
  const across = (lineHi - lineLo + 1) * RULER_LINE_SPACING;
  return { cells, score: sum * Math.min(1, along / across / 8), period: median(cells.map((c) => c.period)) };
}

/**
 * The best cluster of the cells: cells join when their lines differ by at
 * most 1, their windows by at most 2 and their periods by less than 10 %.
 */
export function bestCluster(cells: readonly Cell[]): Cluster | null {
  if (cells.length === 0) return null;
  const parent = cells.map((_, i) => i);
  const root = (i: number): number => {
    while (parent[i] !== i) i = parent[i] = parent[parent[i]];
    return i;
  };
  const at = new Map<string, number[]>();
  cells.forEach((cell, i) => {
    const key = `${cell.line},${cell.window}`;
    const list = at.get(key);
    if (list) list.push(i);
    else at.set(key, [i]);
  });
  cells.forEach((cell, i) => {
    for (let dl = 0; dl <= 1; dl++)
      for (let dw = -2; dw <= 2; dw++)
        for (const j of at.get(`${cell.line + dl},${cell.window + dw}`) ?? []) {
          if (j <= i && dl === 0) continue;
          const other = cells[j];
          if (Math.abs(other.period - cell.period) < 0.1 * Math.min(other.period, cell.period))
            parent[root(i)] = root(j);
        }
  });
  const groups = new Map<number, Cell[]>();
  cells.forEach((cell, i) => {
    const r = root(i);
    const list = groups.get(r);
    if (list) list.push(cell);
    else groups.set(r, [cell]);
  });
  let best: Cluster | null = null;
  for (const group of groups.values()) {
    const cluster = clusterOf(group);
    if (!best || cluster.score > best.score) best = cluster;
  }
  return best;
}

/**
 * The cluster moved to finer ticks where the scan saw them: for divisors 5,
 * 2, 2 of its period, the cells near its lines at that sub-period (within
 * 8 %) clustered again; a cluster of at least 3 cells takes its place.
 */
export function finerTicks(cluster: Cluster, cells: readonly Cell[]): Cluster {
  let group = cluster;
  for (const divisor of [5, 2, 2]) {
    const sub = group.period / divisor;
    if (sub < RULER_MIN_PERIOD) continue;
    const lines = group.cells.map((c) => c.line);
    const reach = group.cells.length + 8;
    const lo = Math.min(...lines) - reach;
    const hi = Math.max(...lines) + reach;
    const near = cells.filter((c) => c.line >= lo && c.line <= hi && Math.abs(c.period - sub) <= 0.08 * sub);
    const finer = bestCluster(near);
    if (finer && finer.cells.length >= 3)
      group = { cells: finer.cells, period: finer.period, score: Math.max(group.score, finer.score) };
  }
  return group;
}
