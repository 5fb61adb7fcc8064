// The leg block: the targets a leg is drafted to, and the front and back
// leg panels worked out from them. The leg's circumference grows from the
// cuff to the knee and on through the thigh; the knee is placed so that the
// upper inseam is half the inseam, the fork so that the worked inseam meets
// the target, and the crotch curves and the split of the crotch extension
// between front and back are searched so that the crotch seams meet the
// front and back rise. Blocks are kept, frozen, for the 16 inputs used last.
import { distance, roundHalfEven, roundHalfEvenTo, type Point } from "../../maths";
import type { GarmentGauge } from "../../sizes";
import { deepFreeze } from "../shared";
import { cuffOf, elasticWaist, openWaistUnrounded, PANTS_TABLE, type PantsRange } from "./table";

/** What the leg is drafted to, in inches (D and E only for adults). */
export interface PantsTargets {
  readonly A: number;
  readonly B: number;
  readonly C: number;
  readonly D?: number;
  readonly E?: number;
  readonly F: number;
  readonly G: number;
  readonly H: number;
  /** The inseam with the cuff. */
  readonly I: number;
  /** The children's rise, and the adults' front and back crotch lengths. */
  readonly rise: number;
  readonly crotchFront?: number;
  readonly crotchBack?: number;
}

/** The targets of a size's measurements (the prefill with the maker's values over it). */
export function pantsTargets(range: PantsRange, size: string, m: Readonly<Record<string, number>>): PantsTargets {
  const table = PANTS_TABLE.ranges[range];
  const body = table.body.rows[size];
  const ref = table.reference.rows[size];
  const checks = table.checks?.rows[size];
  const adult = range === "adult";
  return {
    A: elasticWaist(m.waist),
    B: roundHalfEvenTo(openWaistUnrounded(m.waist, m.hip), 2),
    C: m.hip + (ref.C - body.hip),
    F: m.thigh + (ref.F - body.thigh),
    G: m.knee + (ref.G - body.knee),
    H: cuffOf(range, m.ankle, m.heel ?? 0),
    I: ref.I_cuffed + m.inseam - body.inseam,
    rise: m.rise,
    ...(adult &&
      checks && {
        D: ref.D! + m.crotchFront - checks.crotchFront,
        E: ref.E! + m.crotchBack - checks.crotchBack,
        crotchFront: m.crotchFront,
        crotchBack: m.crotchBack,
      }),
  };
}

const HALVINGS = 60;
const INSEAM_POINTS = 241;
const CURVE_POINTS = 161;

/** 60 halvings of [lo, hi]; the lower bound moves up while `holds` and is what is found. */
function bisect(lo: number, hi: number, holds: (x: number) => boolean): number {
  for (let i = 0; i < HALVINGS; i++) {
    const mid = (lo + hi) / 2;
    if (holds(mid)) lo = mid;
    else hi = mid;
  }
  return lo;
}

/** The leg's circumference by height: from 1.3 H at the hem straight to G at the knee, then on the line through the thigh. */
interface LegLine {
  readonly hem: number;
  readonly knee: number;
  readonly thigh: number;
  readonly G: number;
  readonly F: number;
}

function legCircumference(leg: LegLine, y: number): number {
  if (y <= leg.knee) return leg.hem + ((leg.G - leg.hem) * y) / leg.knee;
  return leg.G + ((leg.F - leg.G) * (y - leg.knee)) / (leg.thigh - leg.knee);
}

/** The length, on 241 points, between two heights of a seam whose x at height y is `x(y)`. */
function seamLength(x: (y: number) => number, from: number, to: number): number {
  let length = 0;
  let px = x(from);
  let py = from;
  for (let i = 1; i < INSEAM_POINTS; i++) {
    const y = from + ((to - from) * i) / (INSEAM_POINTS - 1);
    const xi = x(y);
    length += Math.sqrt((xi - px) * (xi - px) + (y - py) * (y - py));
    px = xi;
    py = y;
  }
  return length;
}

/**
 * The front inseam line's length through its 241 points between two heights. The line moves with a quarter
 * of the circumference, so it is straight on either side of the knee: the points on one side add up to the
 * distance between the first and last of them, and only the step across the knee is a bend.
 */
function inseamLineLength(leg: LegLine, from: number, to: number): number {
  const last = INSEAM_POINTS - 1;
  const span = to - from;
  let below = Math.floor(((leg.knee - from) / span) * last);
  while (below >= 0 && from + (span * below) / last > leg.knee) below--;
  while (below < last && from + (span * (below + 1)) / last <= leg.knee) below++;
  const yLast = from + (span * last) / last;
  const x0 = legCircumference(leg, from) / 4;
  const xLast = legCircumference(leg, yLast) / 4;
  if (below < 0 || below >= last) return Math.sqrt((xLast - x0) * (xLast - x0) + (yLast - from) * (yLast - from));
  const ya = from + (span * below) / last;
  const yb = from + (span * (below + 1)) / last;
  const xa = legCircumference(leg, ya) / 4;
  const xb = legCircumference(leg, yb) / 4;
  return (
    Math.sqrt((xa - x0) * (xa - x0) + (ya - from) * (ya - from)) +
    Math.sqrt((xb - xa) * (xb - xa) + (yb - ya) * (yb - ya)) +
    Math.sqrt((xLast - xb) * (xLast - xb) + (yLast - yb) * (yLast - yb))
  );
}

const legLine = (t: PantsTargets, knee: number, fork: number): LegLine => ({
  hem: 1.3 * t.H,
  knee,
  thigh: fork - 1,
  G: t.G,
  F: t.F,
});

/** The knee for a fork: the highest knee whose inseam up to the fork is still over half the inseam. */
function kneeFor(t: PantsTargets, fork: number): number {
  return bisect(1, fork - 1.5, (knee) => inseamLineLength(legLine(t, knee, fork), knee, fork) > t.I / 2);
}

/** The fork and knee heights, in whole rows, for an inseam offset. */
function forkAndKnee(t: PantsTargets, cuff: number, rpi: number, offset: number): { fork: number; knee: number } {
  const worked = t.I - cuff + offset;
  const highest = bisect(worked - 1, worked + 3, (fork) => {
    const leg = legLine(t, kneeFor(t, fork), fork);
    return inseamLineLength(leg, 0, fork) <= worked;
  });
  const fork = roundHalfEven(highest * rpi) / rpi;
  return { fork, knee: roundHalfEven(kneeFor(t, fork) * rpi) / rpi };
}

/** A crotch seam: from the centre at the top straight to the hip line, then a Bézier down to the fork. */
interface CrotchCurve {
  readonly points: readonly Point[];
  readonly length: number;
}

/** The split of the crotch extension at the fork for a front share, with the fork widths. */
interface Split {
  readonly share: number;
  readonly hf: number;
  readonly hb: number;
  readonly Wf: number;
  readonly Wb: number;
}

interface Frame {
  readonly t: PantsTargets;
  readonly leg: LegLine;
  readonly fork: number;
  readonly atFork: number;
  readonly rpi: number;
  readonly lean: number;
}

/** The hip line for a depth: 0.8 of the depth, in whole rows, below the waist. */
const hipLineOf = (f: Frame, depth: number) => f.fork + depth - roundHalfEven(0.8 * depth * f.rpi) / f.rpi;

/** The side seam's x at the knee and at the fork, for a hip line: it takes a quarter of the leg's growth. */
function sideOffsets(f: Frame, hipLine: number): { xk: number; xc: number } {
  const n = (hipLine - f.fork) / (hipLine - f.leg.knee);
  const xk = (f.atFork - f.t.G) / (4 * (1 - n));
  return { xk, xc: n * xk };
}

/**
 * The crotch seam for a depth: its length, and its points when asked (the search's bisection needs only the
 * length). The Bézier's points are those of `cubicBezier`, taken in the same order.
 */
function crotchSeam(f: Frame, split: Split, depth: number, back: boolean, rise: number, keep: boolean): CrotchCurve {
  const o = hipLineOf(f, depth);
  const top = f.fork + depth + (back ? rise : 0);
  const l = back ? split.hb : split.hf;
  const u = (back ? split.Wb : split.Wf) + sideOffsets(f, o).xc;
  const lean = back ? f.lean : 0;
  const m = Math.sqrt(lean * lean + (top - o) * (top - o));
  const reach = 0.55 * (o - f.fork);
  const p1x = l + (lean / m) * reach;
  const p1y = o - ((top - o) / m) * reach;
  const p2x = u - 0.55 * (u - l);
  const n = CURVE_POINTS - 1;
  const points: Point[] = keep ? [[l - lean, top]] : [];
  let px = l - lean;
  let py = top;
  let length = 0;
  for (let i = 0; i <= n; i++) {
    const t = i / n;
    const s = 1 - t;
    const w0 = s * s * s;
    const w1 = 3 * s * s * t;
    const w2 = 3 * s * t * t;
    const w3 = t * t * t;
    const x = w0 * l + w1 * p1x + w2 * p2x + w3 * u;
    const y = w0 * o + w1 * p1y + w2 * f.fork + w3 * f.fork;
    length += Math.sqrt((x - px) * (x - px) + (y - py) * (y - py));
    px = x;
    py = y;
    if (keep) points.push([x, y]);
  }
  return { points, length };
}

/** The whole rows of back rise the range allows. */
function backRiseRows(range: PantsRange, rpi: number): number[] {
  const [lo, hi] = PANTS_TABLE.ranges[range].block.backRise;
  const rows: number[] = [];
  for (let r = Math.max(1, roundHalfEven(lo * rpi)); r <= roundHalfEven(hi * rpi); r++) rows.push(r);
  return rows;
}

/** The search's winner: the share, back rise and depth, with both crotch curves. */
interface Chosen {
  readonly split: Split;
  readonly riseRows: number;
  readonly depth: number;
  readonly front: CrotchCurve;
  readonly back: CrotchCurve;
}

function splitFor(f: Frame, share: number): Split {
  const { C } = f.t;
  const extension = f.atFork - C / 2;
  const backExtension = share * extension;
  const hf = C / 4;
  const hb = C / 2 - hf;
  return { share, hf, hb, Wf: hf + extension - backExtension, Wb: hb + backExtension };
}

/** The split, back rise and depth whose front rise comes closest to D; nothing when none is feasible. */
function searchCrotch(range: PantsRange, f: Frame): Chosen | undefined {
  const { block } = PANTS_TABLE.ranges[range];
  const { t, rpi } = f;
  const J = block.casing;
  for (const share of block.frontShares) {
    const split = splitFor(f, share);
    let best: (Chosen & { score: number }) | undefined;
    for (const riseRows of backRiseRows(range, rpi)) {
      const rise = riseRows / rpi;
      const arcs = (depth: number, keep: boolean) => ({
        front: crotchSeam(f, split, depth, false, rise, keep),
        back: crotchSeam(f, split, depth, true, rise, keep),
      });
      const reached =
        range === "adult"
          ? bisect(3, 40, (depth) => {
              const { front, back } = arcs(depth, false);
              return front.length + back.length < t.D! + t.E! - 2 * J;
            })
          : t.rise + 1.5;
      const depth = Math.ceil(reached * rpi) / rpi;
      const { front, back } = arcs(depth, true);
      if (range === "adult" && (front.length + J < t.crotchFront! + 1 || back.length + J < t.crotchBack! + 1)) continue;
      const score = range === "adult" ? Math.abs(front.length + J - t.D!) : 0;
      if (!best || score < best.score) best = { split, riseRows, depth, front, back, score };
    }
    if (best) {
      const { score: _, ...chosen } = best;
      return chosen;
    }
  }
  return undefined;
}

/** A notch of a leg panel: where it is (inches from the side seam's origin, and up) and its seam length from the ankle. */
interface LegNotch {
  readonly at: Point;
  readonly fromAnkle: number;
}

export const LEG_NOTCHES = ["knee_side", "knee_inseam", "hip_side"] as const;
type LegNotchName = (typeof LEG_NOTCHES)[number];

/** One leg panel as drafted: its rows, its edges' lengths, widths and notches. */
export interface LegPanel {
  /** Each row's [start, end) in stitches from the side seam's origin. */
  readonly rows: readonly (readonly [number, number])[];
  /** The side seam's x at half a row, from which columns are counted. */
  readonly origin: number;
  /** The height of the centre at the top. */
  readonly top: number;
  readonly crotchLength: number;
  readonly inseamLength: number;
  readonly sideSeamLength: number;
  readonly widths: Readonly<Record<"ankle" | "knee" | "thigh" | "hip", number>>;
  readonly notches: Readonly<Record<LegNotchName, LegNotch>>;
}

/** A leg block: the heights it found, the split and back rise it chose, and the two panels. */
export interface LegBlock {
  readonly fork: number;
  readonly knee: number;
  readonly thigh: number;
  readonly hipLine: number;
  readonly sideWaist: number;
  readonly depth: number;
  readonly share: number;
  readonly backRiseRows: number;
  /** The inseam offset the fork was solved with, and the mean panel inseam's miss of the worked inseam. */
  readonly offset: number;
  readonly inseamMiss: number;
  readonly frontRows: number;
  readonly backRows: number;
  /** The back waist line's horizontal reach. */
  readonly backWaistProjection: number;
  readonly front: LegPanel;
  readonly back: LegPanel;
}

/** A block, or what stopped it: the leg's geometry, or a crotch split that no share and back rise gives. */
export type LegBlockResult =
  | { readonly block: LegBlock; readonly problem?: undefined }
  | { readonly block?: undefined; readonly problem: "geometry" | "search" };

/** x on a polyline that runs down in y, at height y (the ends held past them). */
function xOnCurve(points: readonly Point[], y: number): number {
  if (y >= points[0][1]) return points[0][0];
  for (let i = 1; i < points.length; i++) {
    const [x1, y1] = points[i];
    if (y1 <= y) {
      const [x0, y0] = points[i - 1];
      return y0 === y1 ? x1 : x0 + ((x1 - x0) * (y - y0)) / (y1 - y0);
    }
  }
  return points[points.length - 1][0];
}

interface Heights {
  readonly hipLine: number;
  readonly sideWaist: number;
  readonly top: number;
  readonly rows: number;
  readonly frontRows: number;
  readonly projection: number;
}

function panelOf(f: Frame, chosen: Chosen, back: boolean, h: Heights, spi: number, backWider: number): LegPanel {
  const { t, leg, fork, rpi } = f;
  const { split } = chosen;
  const { knee, thigh } = leg;
  const { hipLine, sideWaist, top } = h;
  const { xk } = sideOffsets(f, hipLine);
  const waistEnd = back ? split.hb - f.lean - h.projection : split.hf - t.B / 4;
  const centreTop = split.hb - f.lean;
  const circ = (y: number) => legCircumference(leg, y);
  const sideAt = (y: number): number => {
    if (y <= knee) return xk + (t.G - circ(y)) / 4;
    if (y <= hipLine) return (xk * (hipLine - y)) / (hipLine - knee);
    if (y <= sideWaist || !back) return (waistEnd * (y - hipLine)) / (sideWaist - hipLine);
    return waistEnd + ((centreTop - waistEnd) * (y - sideWaist)) / (top - sideWaist);
  };
  // The back's extra width: constant below the knee, growing to the difference of the fork widths.
  const extra = (y: number) =>
    y <= knee ? backWider : backWider + ((split.Wb - split.Wf - backWider) * (y - knee)) / (fork - knee);
  const crotch = back ? chosen.back : chosen.front;
  const inseamAt = (y: number): number => {
    if (y >= fork) return xOnCurve(crotch.points, Math.min(y, back ? top : sideWaist));
    return sideAt(y) + (circ(y) + (back ? extra(y) : -extra(y))) / 2;
  };
  const origin = sideAt(0.5 / rpi);
  const rows: [number, number][] = [];
  for (let r = 0; r < h.rows; r++) {
    const y = (r + 0.5) / rpi;
    const side = sideAt(back && r >= h.frontRows ? r / rpi : y);
    rows.push([roundHalfEven((side - origin) * spi), roundHalfEven((inseamAt(y) - origin) * spi)]);
  }
  const sideToKnee = seamLength(sideAt, 0, knee);
  const sideToHip = sideToKnee + distance([xk, knee], [0, hipLine]);
  const at = (x: number, y: number): Point => [x - origin, y];
  const width = (y: number) => inseamAt(y) - sideAt(y);
  return {
    rows,
    origin,
    top,
    crotchLength: crotch.length,
    inseamLength: seamLength(inseamAt, 0, fork),
    sideSeamLength: sideToHip + distance([0, hipLine], [waistEnd, sideWaist]),
    widths: { ankle: width(0), knee: width(knee), thigh: width(thigh), hip: width(hipLine) },
    notches: {
      knee_side: { at: at(xk, knee), fromAnkle: sideToKnee },
      knee_inseam: { at: at(inseamAt(knee), knee), fromAnkle: seamLength(inseamAt, 0, knee) },
      hip_side: { at: at(0, hipLine), fromAnkle: sideToHip },
    },
  };
}

/** The block built once, with the fork solved for an inseam offset. */
function buildWithOffset(range: PantsRange, t: PantsTargets, gauge: GarmentGauge, offset: number): LegBlockResult {
  const { block: k } = PANTS_TABLE.ranges[range];
  const spi = gauge.stitchesPer4in / 4;
  const rpi = gauge.rowsPer4in / 4;
  const { fork, knee } = forkAndKnee(t, k.cuff, rpi, offset);
  const leg = legLine(t, knee, fork);
  const atFork = legCircumference(leg, fork);
  if (!(knee > 0 && knee < fork) || !(atFork - t.C / 2 > 0) || backRiseRows(range, rpi).length === 0) {
    return { problem: "geometry" };
  }
  const f: Frame = { t, leg, fork, atFork, rpi, lean: k.backLean };
  const chosen = searchCrotch(range, f);
  if (!chosen) return { problem: "search" };
  const sideWaist = fork + chosen.depth;
  if (!Number.isFinite(sideWaist)) return { problem: "geometry" };
  const rise = chosen.riseRows / rpi;
  const backWidth = t.B / 2 - t.B / 4;
  const frontRows = roundHalfEven(sideWaist * rpi);
  const heights = {
    hipLine: hipLineOf(f, chosen.depth),
    sideWaist,
    frontRows,
    projection: Math.sqrt(Math.max(backWidth * backWidth - rise * rise, 0.01)),
  };
  const front = panelOf(f, chosen, false, { ...heights, top: sideWaist, rows: frontRows }, spi, k.backWider);
  const back = panelOf(
    f,
    chosen,
    true,
    { ...heights, top: sideWaist + rise, rows: frontRows + chosen.riseRows },
    spi,
    k.backWider,
  );
  return {
    block: {
      fork,
      knee,
      thigh: leg.thigh,
      hipLine: heights.hipLine,
      sideWaist,
      depth: chosen.depth,
      share: chosen.split.share,
      backRiseRows: chosen.riseRows,
      offset,
      inseamMiss: (front.inseamLength + back.inseamLength) / 2 - (t.I - k.cuff),
      frontRows,
      backRows: frontRows + chosen.riseRows,
      backWaistProjection: heights.projection,
      front,
      back,
    },
  };
}

const BUILDS = 3;

/**
 * The block of a range's targets at a gauge: built with no inseam offset, then up to twice more with the
 * offset lowered by the panels' mean inseam miss, stopping once it is within half a row; the build that
 * missed least is kept.
 */
export function buildLegBlock(range: PantsRange, t: PantsTargets, gauge: GarmentGauge): LegBlockResult {
  const halfRow = 0.5 / (gauge.rowsPer4in / 4);
  let best: LegBlock | undefined;
  let offset = 0;
  for (let build = 0; build < BUILDS; build++) {
    const result = buildWithOffset(range, t, gauge, offset);
    if (!result.block) return best ? { block: best } : result;
    const { block } = result;
    if (!best || Math.abs(block.inseamMiss) < Math.abs(best.inseamMiss)) best = block;
    if (Math.abs(block.inseamMiss) <= halfRow) break;
    offset -= block.inseamMiss;
  }
  return { block: best! };
}

const KEPT_BLOCKS = 16;
const kept = new Map<string, LegBlockResult>();
const blockKey = (range: PantsRange, t: PantsTargets, gauge: GarmentGauge) =>
  JSON.stringify([range, t, gauge.stitchesPer4in, gauge.rowsPer4in]);

/**
 * The leg block, kept for the 16 inputs asked for last (the oldest dropped first): validation asks for it on
 * every change of the measurement form. The kept block is frozen and every caller gets its own copy.
 */
export function legBlock(range: PantsRange, t: PantsTargets, gauge: GarmentGauge): LegBlockResult {
  const key = blockKey(range, t, gauge);
  let result = kept.get(key);
  if (result === undefined) {
    result = deepFreeze(buildLegBlock(range, t, gauge));
    if (kept.size >= KEPT_BLOCKS) kept.delete(kept.keys().next().value as string);
    kept.set(key, result);
  }
  return structuredClone(result);
}

/** Whether the block of these targets is kept. */
export const isLegBlockKept = (range: PantsRange, t: PantsTargets, gauge: GarmentGauge) =>
  kept.has(blockKey(range, t, gauge));
