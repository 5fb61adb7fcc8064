// A chart laid into a region row by row: each frame row is a level strip,
// each run of worked stitches in it takes a stretch of the outline at that
// height, and the stitches divide the stretch at the strip's top and bottom
// edges, so that they follow the outline's slope on both sides.
import type { LayContext } from "./lay";
import {
  ORIENTATIONS,
  IDENTITY,
  LaidChart,
  flagsSet,
  naturalOrientation,
  usedLines,
  type Orientation,
} from "./orientation";
import { insideRings, spansAt, type Rings } from "./outline";

export interface RegionLayOptions {
  /** Runs spread over the frame's width instead of following the outline. */
  readonly stretch: boolean;
  /** The region's own orientation flags. */
  readonly projection?: Orientation;
  /** Sleeves are never turned or mirrored. */
  readonly sleeve: boolean;
  /** How far a wave along the top reaches down; spans are measured below it. */
  readonly topWaveAmplitude: number;
}

/** How far inside the top and bottom edges their spans are measured, of the strip's height. */
const EDGE_INSET = 0.02;
/** An edge's span may differ from the middle's by this share of its width, or by this many strip heights. */
const EDGE_WIDTH_SHARE = 0.6;
const EDGE_STRIP_HEIGHTS = 3;
const SAMPLES = 40;
const MISMATCH_WEIGHT = 0.12;
const FLAG_WEIGHT = 0.003;
const BETTER_SCORE = 1e-9;

export function layRegion(context: LayContext, options: RegionLayOptions): void {
  const { chart, sink, w, h, rings } = context;
  const laid = new LaidChart(chart, regionOrientation(context, options));
  const {
    columns: [u, d],
    rows: [v, y],
  } = usedLines(laid, context.slice, context.depthSlice);
  if (u >= d || v >= y) return;
  const left = -w / 2;
  const top = h / 2;
  const stripH = h / (y - v);

  let first = u;
  let last = d - 1;
  if (options.stretch) {
    [first, last] = [d, u - 1];
    for (let row = v; row < y; row++) {
      for (let x = u; x < d; x++) {
        if (!laid.stitched(x, row)) continue;
        first = Math.min(first, x);
        last = Math.max(last, x);
      }
    }
    if (first > last) return;
  }
  const stretchSpans = (runs: readonly number[]) => runs.map((x) => left + ((x - first) / (last + 1 - first)) * w);

  // Levels are kept just inside the frame, below a wave along the top.
  const inset = h * 1e-6;
  const level = (at: number) => Math.max(-top + inset, Math.min(top - options.topWaveAmplitude - inset, at));
  const spansOf = (at: number, runs: readonly number[]) => {
    const raw = spansAt(rings, level(at));
    return { count: raw.length / 2, spans: spansForRuns(raw, runs, left, -left) };
  };
  // An edge's spans when they agree with the middle's, else the middle's.
  const edgeSpans = (at: number, runs: readonly number[], middle: ReturnType<typeof spansOf>) => {
    const found = spansOf(at, runs);
    return found.count === middle.count && closeTo(found.spans, middle.spans, stripH) ? found.spans : middle.spans;
  };

  const corners = new Float64Array(8);
  const runs: number[] = [];
  for (let row = v; row < y; row++) {
    runs.length = 0;
    for (let x = u; x < d; x++) {
      if (!laid.stitched(x, row)) continue;
      if (runs.length > 0 && runs[runs.length - 1] === x) runs[runs.length - 1] = x + 1;
      else runs.push(x, x + 1);
    }
    if (runs.length === 0) continue;
    const s = top - (row - v) * stripH;
    const c = top - (row + 1 - v) * stripH;
    let topSpans: readonly number[];
    let bottomSpans: readonly number[];
    if (options.stretch) {
      topSpans = bottomSpans = stretchSpans(runs);
    } else {
      const middle = spansOf((s + c) / 2, runs);
      topSpans = edgeSpans(s - EDGE_INSET * stripH, runs, middle);
      bottomSpans = edgeSpans(c + EDGE_INSET * stripH, runs, middle);
    }
    for (let i = 0; i < runs.length; i += 2) {
      const [a, b] = [runs[i], runs[i + 1]];
      const [t0, t1, b0, b1] = [topSpans[i], topSpans[i + 1], bottomSpans[i], bottomSpans[i + 1]];
      for (let x = a; x < b; x++) {
        const from = (x - a) / (b - a);
        const to = (x + 1 - a) / (b - a);
        corners[0] = t0 + (t1 - t0) * from;
        corners[1] = s;
        corners[2] = t0 + (t1 - t0) * to;
        corners[3] = s;
        corners[4] = b0 + (b1 - b0) * to;
        corners[5] = c;
        corners[6] = b0 + (b1 - b0) * from;
        corners[7] = c;
        sink.add(laid.cellAt(x, row), corners);
      }
    }
  }
}

/**
 * One span a run, as flat pairs: the outline's spans in order when there is
 * one a run; else one span (the whole frame when the line misses the
 * outline, else from the first span's start to the last one's end), shared
 * by the runs where their columns lie.
 */
function spansForRuns(raw: readonly number[], runs: readonly number[], left: number, right: number): number[] {
  if (raw.length === runs.length) return [...raw];
  const [start, end] = raw.length === 0 ? [left, right] : [raw[0], raw[raw.length - 1]];
  const from = runs[0];
  const width = runs[runs.length - 1] - from;
  return runs.map((x) => start + ((x - from) / width) * (end - start));
}

/** Whether every span is wider than nothing and no wider or narrower than the reference allows. */
function closeTo(spans: readonly number[], reference: readonly number[], stripH: number): boolean {
  for (let i = 0; i < spans.length; i += 2) {
    const width = spans[i + 1] - spans[i];
    const expected = reference[i + 1] - reference[i];
    if (!(width > 0)) return false;
    if (Math.abs(width - expected) > Math.max(EDGE_WIDTH_SHARE * expected, EDGE_STRIP_HEIGHTS * stripH)) return false;
  }
  return true;
}

function regionOrientation(context: LayContext, options: RegionLayOptions): Orientation {
  const { chart } = context;
  if (chart.constructionDirection) return IDENTITY;
  if (options.projection) return options.projection;
  if (context.slice) return naturalOrientation(chart);
  if (options.stretch || options.sleeve) return IDENTITY;
  return bestOrientation(context);
}

/**
 * The orientation whose stitches best cover the outline: sampled at up to
 * 40 × 40 points, the share of points that are both stitched and inside
 * among those that are either, less a little for a chart whose proportions
 * differ from the frame's and for each flag set. The first best wins.
 */
function bestOrientation(context: LayContext): Orientation {
  const { chart, w, h, rings } = context;
  const insideGrids = new Map<string, Uint8Array>();
  let best = IDENTITY;
  let bestScore = -Infinity;
  ORIENTATIONS.forEach((orientation, index) => {
    const laid = new LaidChart(chart, orientation);
    const {
      columns: [u, d],
      rows: [v, y],
    } = usedLines(laid, undefined, context.depthSlice);
    const m = Math.min(laid.rows, SAMPLES);
    const p = Math.min(d - u, SAMPLES);
    let both = 0;
    let either = 0;
    if (y > v && p > 0) {
      const key = `${m},${p}`;
      const inside = insideGrids.get(key) ?? insideGrid(rings, w, h, m, p);
      insideGrids.set(key, inside);
      for (let j = 0; j < m; j++) {
        const row = v + Math.floor(((j + 0.5) / m) * (y - v));
        for (let i = 0; i < p; i++) {
          const stitched = laid.stitched(u + Math.floor(((i + 0.5) / p) * (d - u)), row);
          const within = inside[j * p + i] === 1;
          if (stitched && within) both++;
          if (stitched || within) either++;
        }
      }
    }
    const overlap = either > 0 ? both / either : 0;
    const across = orientation.transpose ? chart.rows * chart.stitchH : chart.cols * chart.stitchW;
    const along = orientation.transpose ? chart.cols * chart.stitchW : chart.rows * chart.stitchH;
    const chartWidth = ((d - u) * across) / laid.cols;
    const mismatch = Math.abs(Math.log(chartWidth / along / (w / h)));
    const score =
      overlap -
      MISMATCH_WEIGHT * (Number.isFinite(mismatch) ? mismatch : Infinity) -
      FLAG_WEIGHT * flagsSet(orientation);
    if (index === 0 || score > bestScore + BETTER_SCORE) {
      best = orientation;
      bestScore = score;
    }
  });
  return best;
}

/** Which of the m × p sample points of the frame lie inside the outline. */
function insideGrid(rings: Rings, w: number, h: number, m: number, p: number): Uint8Array {
  const grid = new Uint8Array(m * p);
  for (let j = 0; j < m; j++) {
    const at = h / 2 - ((j + 0.5) / m) * h;
    for (let i = 0; i < p; i++) grid[j * p + i] = insideRings(rings, -w / 2 + ((i + 0.5) / p) * w, at) ? 1 : 0;
  }
  return grid;
}
