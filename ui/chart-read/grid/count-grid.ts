import type { AxisCountDiagnostic, ChartReadDiagnostics, GridCount, Plane } from "../types";
import { axisProfiles, type AxisProfiles } from "./profiles";
import {
  bandedCombScore,
  combScore,
  combFloor,
  finerEvidence,
  freeCombFit,
  outerLines,
  refit,
  type AxisFit,
} from "./comb";
import { autocorrelation, autocorrelationAt, centre, type Centred, type Repeat } from "./autocorr";
import { countFromLattice, heavyLattice, heavyLines, type Lattice } from "./heavy";
import { fitQuality } from "./bent";
import { spread } from "./spread";
import { placeLines } from "./placement";
import { buildMesh } from "./mesh";

export interface GridCountResult {
  readonly cols: number;
  readonly rows: number;
  /** Line crossings in frame coordinates, (rows + 1) x (cols + 1) points, x before y. */
  readonly mesh: Float32Array;
  readonly sizeConfidence: number;
  readonly colScore: number;
  readonly rowScore: number;
}

interface Axis {
  readonly name: "x" | "y";
  readonly profiles: AxisProfiles;
  readonly firstComb: number;
  readonly ac: Repeat | null;
  readonly acSignal: Centred | null;
  readonly segment: Float32Array;
  fit: AxisFit;
  heavy: number[];
  heavyCount: number | null;
  settled: string;
}

/** Share of a band's strongest line that marks the heavy lines among strongly printed thin ones. */
const STRONG_SHARE = 0.85;

const near = (a: number, b: number) => Math.abs(a - b) <= Math.max(1, 0.03 * b);

function startAxis(frame: Plane, name: "x" | "y", k: number, extent: number, offsets: readonly number[]): Axis {
  const profiles = axisProfiles(frame, name, offsets);
  const { first, last } = outerLines(profiles.combined, k, extent);
  const fit = freeCombFit(profiles.bothMean, first, last);
  const segment = profiles.grad.subarray(first, last + 1);
  return {
    name,
    profiles,
    firstComb: fit.n,
    ac: autocorrelation(segment, 3, 400),
    acSignal: centre(segment),
    segment,
    fit,
    heavy: [],
    heavyCount: null,
    settled: "",
  };
}

const setCount = (axis: Axis, n: number) => {
  axis.fit = refit(axis.profiles.bothMean, axis.fit, n);
};

/** Whether the lines sit on lattice lines whose indices differ by multiples of 5. */
function everyFifth(lines: readonly number[], lattice: Lattice): boolean {
  const indices = lines.map(
    (x) => lattice.found.reduce((a, b) => (Math.abs(b.pos - x) < Math.abs(a.pos - x) ? b : a)).e,
  );
  return indices.every((e) => (((e - indices[0]) % 5) + 5) % 5 === 0);
}

/** Heavy lines every 5 or 10 cells settle the count when they form a lattice that fits the ends. */
function settleByHeavyLines(axis: Axis): void {
  const { first: f, last: l } = axis.fit;
  axis.heavy = heavyLines(axis.profiles.dark, f, l);
  let lattice = heavyLattice(axis.heavy, f, l, axis.profiles.darkMean);
  if (!lattice) return;
  // Strongly printed thin lines reach 40% of the heavy ones and all pass as
  // heavy: a lattice at the pitch of a clear comb may then be the cell lines
  // themselves. Fewer lines well above the rest are the real heavy lines when
  // they fall every 5 (or 10) lines of that lattice and alone form a sparser
  // one. Strong lines side by side are only those the light favours: the comb
  // has the heavy lines' pitch, and the lattice stands.
  const combPitch = (l - f) / axis.fit.n;
  if (axis.fit.score >= 0.75 && Math.abs(lattice.period - combPitch) <= 0.1 * combPitch) {
    const strong = heavyLines(axis.profiles.dark, f, l, STRONG_SHARE);
    if (strong.length < axis.heavy.length && everyFifth(strong, lattice)) {
      axis.heavy = strong;
      const sparser = heavyLattice(strong, f, l, axis.profiles.darkMean, Math.max(20, 1.5 * combPitch), false);
      if (!sparser) return;
      lattice = sparser;
    }
  }
  const ten = countFromLattice(lattice, f, l, 10);
  const five = countFromLattice(lattice, f, l, 5);
  let chosen = ten ?? five;
  if (ten && five) {
    const better =
      fitQuality(axis.profiles.both, f, l, five.count) - fitQuality(axis.profiles.both, f, l, ten.count) > 0.2;
    const repeats = autocorrelationAt(axis.acSignal, five.pitch) - autocorrelationAt(axis.acSignal, ten.pitch) > 0.2;
    if (better && repeats) chosen = five;
  }
  if (!chosen) return;
  axis.heavyCount = chosen.count;
  const comb = axis.fit;
  const multiple = near(chosen.count, 5 * comb.n) || near(chosen.count, 10 * comb.n);
  if (comb.score >= 0.75 && comb.n !== chosen.count && !multiple) {
    axis.settled = "comb";
    return;
  }
  setCount(axis, chosen.count);
  axis.settled = "heavy";
}

/** A ten or five times finer count whose lines show in some band nearly as well. */
function tryFiner(axis: Axis): boolean {
  const { first: f, last: l, n } = axis.fit;
  const bands = axis.profiles.both;
  const current = bandedCombScore(bands, f, l, n);
  for (const k of [10, 5]) {
    if ((l - f) / (n * k) < 4) continue;
    if (bandedCombScore(bands, f, l, n * k) >= Math.max(0.55, 0.7 * current)) {
      setCount(axis, n * k);
      return true;
    }
  }
  return false;
}

/** A weak comb count replaced by the repeat length of the gradient profile. */
function tryRepeat(axis: Axis): void {
  const { first: f, last: l, n, score } = axis.fit;
  if (score >= 0.4 || !axis.ac || axis.ac.strength < 0.25) return;
  const s = Math.round((l - f) / axis.ac.lag);
  if (s >= 2 && s !== n && combScore(axis.profiles.bothMean, f, l, s, combFloor(axis.profiles.bothMean)) >= 0.7 * score)
    setCount(axis, s);
}

const span = (a: Axis, n = a.fit.n) => ({ first: a.fit.first, last: a.fit.last, n });

/** The colour spread above which cells are taken to hold more than one cell each. */
const UNEVEN = 6;

/** The factor by which an axis's cells are to be split, or 1. */
function subdivisionFactor(frame: Plane, axis: Axis, other: Axis): number {
  const { first: f, last: l, n } = axis.fit;
  const D = l - f;
  const x = (a: Axis, count: number) => (a.name === "x" ? span(a, count) : span(other));
  const y = (a: Axis, count: number) => (a.name === "y" ? span(a, count) : span(other));
  const s0 = spread(frame, x(axis, n), y(axis, n));
  const trials: { k: number; spread: number; evidence: number }[] = [];
  for (let k = 2; k <= 12 && D / (n * k) >= 3.5; k++)
    trials.push({
      k,
      spread: spread(frame, x(axis, n * k), y(axis, n * k)),
      evidence: finerEvidence(axis.profiles.combined, f, l, n, k),
    });
  const byEvidence = [...trials].sort((a, b) => b.evidence - a.evidence);
  if (
    byEvidence.length &&
    byEvidence[0].evidence >= 0.6 &&
    byEvidence[0].evidence >= 3 * (byEvidence[1]?.evidence ?? 0)
  )
    return byEvidence[0].k;
  // Cells of one even colour each are whole: a repeat inside them is the
  // texture of how their lines were drawn (4 pixels of a smoothed render).
  if (s0 < UNEVEN) return 1;
  const repeatFactor = (lag: number) => [5, 10].find((k) => Math.abs(D / lag - k * n) <= 0.03 * k * n) ?? 1;
  if (axis.ac && axis.ac.strength >= 0.3) {
    const k = repeatFactor(axis.ac.lag);
    if (k > 1) return k;
  }
  if (D / n >= 12) {
    const short = autocorrelation(axis.segment, 3, Math.floor((0.6 * D) / n));
    if (short && short.strength >= 0.1) {
      const k = repeatFactor(short.lag);
      if (k > 1) return k;
    }
  }
  const flat = trials.find((t) => t.evidence >= 0.5 && t.spread <= Math.max(4.5, 0.4 * s0));
  return flat?.k ?? 1;
}

/** Both axes split by 5 or 10 at once when that makes the cells much more even. */
function tryJointFactors(frame: Plane, x: Axis, y: Axis): boolean {
  const current = spread(frame, span(x), span(y));
  if (current < 8) return false;
  const px = (x.fit.last - x.fit.first) / x.fit.n;
  const py = (y.fit.last - y.fit.first) / y.fit.n;
  let best: { kx: number; ky: number; spread: number } | null = null;
  for (const kx of [1, 5, 10])
    for (const ky of [1, 5, 10]) {
      if ((kx === 1 && ky === 1) || px / kx < 6 || py / ky < 6) continue;
      const s = spread(frame, span(x, x.fit.n * kx), span(y, y.fit.n * ky));
      if (!best || s < 0.9 * best.spread || (s <= 1.1 * best.spread && kx * ky < best.kx * best.ky))
        best = { kx, ky, spread: s };
    }
  if (!best || best.spread > Math.min(10, Math.max(6, 0.45 * current))) return false;
  if (best.kx > 1) setCount(x, x.fit.n * best.kx);
  if (best.ky > 1) setCount(y, y.fit.n * best.ky);
  return true;
}

function count(frame: Plane, x: Axis, y: Axis): void {
  for (const axis of [x, y]) settleByHeavyLines(axis);
  const open = () => [x, y].filter((a) => !a.settled);
  for (let pass = 0; pass < 2; pass++) {
    let changed = false;
    for (const axis of open()) changed = tryFiner(axis) || changed;
    if (!changed) break;
  }
  for (const axis of open()) tryRepeat(axis);
  for (let pass = 0; pass < 3; pass++) {
    let changed = false;
    for (const axis of open()) {
      const k = subdivisionFactor(frame, axis, axis === x ? y : x);
      if (k > 1) {
        setCount(axis, axis.fit.n * k);
        changed = true;
      }
    }
    if (!changed && x.settled !== "heavy" && y.settled !== "heavy" && open().length > 0)
      changed = tryJointFactors(frame, x, y);
    if (!changed) break;
  }
}

/** Of the first comb count, the heavy-line count and the repeat length, the share that agree with the final count. */
function agreement(axis: Axis): number {
  const n = axis.fit.n;
  let agree = axis.firstComb === n ? 1 : 0;
  if (axis.heavyCount !== null && axis.heavyCount === n) agree++;
  if (axis.ac && axis.ac.strength >= 0.25 && Math.round((axis.fit.last - axis.fit.first) / axis.ac.lag) === n) agree++;
  return agree / 3;
}

const describe = (a: Axis): AxisCountDiagnostic => ({
  first: a.fit.first,
  last: a.fit.last,
  comb: a.firstComb,
  combScore: a.fit.score,
  rival: a.fit.rival,
  heavy: a.heavy,
  heavyCount: a.heavyCount,
  final: a.fit.n,
  settledBy: a.settled,
});

/**
 * Counts the columns and rows of the grid that fills (k, k)-(k + S, k + C)
 * of the frame (or fits exactly the fixed count) and places every line.
 */
export function countGrid(
  frame: Plane,
  k: number,
  S: number,
  C: number,
  fixed: GridCount | null,
  diagnostics?: ChartReadDiagnostics,
): GridCountResult {
  const offsets = Math.min(S, C) > 840 ? [2, 3, 5] : [2, 3];
  const x = startAxis(frame, "x", k, S, offsets);
  const y = startAxis(frame, "y", k, C, offsets);
  if (fixed) {
    setCount(x, fixed.cols);
    setCount(y, fixed.rows);
    x.heavy = heavyLines(x.profiles.dark, x.fit.first, x.fit.last);
    y.heavy = heavyLines(y.profiles.dark, y.fit.first, y.fit.last);
  } else count(frame, x, y);
  const vertical = placeLines(x.profiles, x.fit.first, x.fit.last, x.fit.n, x.heavy);
  const horizontal = placeLines(y.profiles, y.fit.first, y.fit.last, y.fit.n, y.heavy);
  if (diagnostics) {
    diagnostics.count = { x: describe(x), y: describe(y) };
    diagnostics.ac = { x: x.ac, y: y.ac };
    diagnostics.anchors = { x: vertical.anchors, y: horizontal.anchors };
    diagnostics.fitsV = vertical.bends;
  }
  return {
    cols: x.fit.n,
    rows: y.fit.n,
    mesh: buildMesh(vertical, horizontal, x.fit, y.fit),
    sizeConfidence: fixed ? 1 : Math.min(agreement(x), agreement(y)),
    colScore: x.fit.score,
    rowScore: y.fit.score,
  };
}
