// The replay plan: a journal as the units a time-lapse shows one after another,
// each with its share of the fill time, and an opening reveal (a converted
// photo, an imported chart) split into a ground and the pieces built on it.
import type {
  CellsStep,
  JournalCellChange,
  JournalChart,
  JournalStart,
  JournalStep,
  TimelapseJournal,
  TimelapseJournalV2,
  WholeStep,
} from "../../document";
import { journalStartState, replayJournal, upgradeTimelapseJournal } from "../../document/timelapse/index";
import { cutChunks, regionOrder } from "./chunks";
import { groupMoments, PlanCanvas, walkMoments, type PlanMoment } from "./moments";
import { completePalettes } from "./palette-completion";

export interface PlanUnit {
  /** Applied in order when the unit is shown. */
  readonly steps: readonly JournalStep[];
  /** Its share of the fill time, at least 0. */
  readonly weight: number;
}

export interface TimelapsePlan {
  readonly start: JournalStart | null;
  /** Empty unless the journal opens with a lone reveal: its ground (or a blank) and then its build units. */
  readonly lead: readonly PlanUnit[];
  readonly leadGround: boolean;
  readonly units: readonly PlanUnit[];
}

const BURST_GAP_MS = 600;
const BURST_MIN_MOMENTS = 3;
const MOVE_MERGE_MS = 1_500;
const MOVE_UNITS = 10;
const DRAW_UNITS = 12;
const DRAW_WEIGHT = 2;
/** Share of a burst's changes that rewrite cells already written in it, above which it moves a motif. */
const MOVE_REWRITES = 0.1;
const GROUND_SHARE = 0.4;
const BUILD_MIN_KEPT = 40;
const BUILD_BOUNDARY_SHARE = 0.6;
const BUILD_WEIGHT = 0.5;

/** The journal as version 2, or one reveal of the chart when its steps do not fit the chart (as the recorder replaces it). */
function replayableJournal(chart: JournalChart, journal: TimelapseJournal | null | undefined): TimelapseJournalV2 {
  const upgraded = upgradeTimelapseJournal(chart, journal);
  try {
    replayJournal(chart, upgraded);
    return upgraded;
  } catch {
    return upgradeTimelapseJournal(chart, { version: 1, steps: [] });
  }
}

export function planTimelapse(chart: JournalChart, journal: TimelapseJournal | null | undefined): TimelapsePlan {
  const upgraded = replayableJournal(chart, journal);
  const steps = completePalettes(chart, journalStartState(chart, upgraded), upgraded.steps);
  const moments = groupMoments(steps);
  const canvas = new PlanCanvas(journalStartState(chart, upgraded));
  const first = moments[0]?.content;
  let lead: { units: PlanUnit[]; ground: boolean } = { units: [], ground: false };
  let rest = moments;
  if (first?.kind === "reveal" && moments[0].steps.length === 1) {
    lead = leadOf(first);
    canvas.apply(first);
    rest = moments.slice(1);
  }
  walkMoments(canvas, rest);
  const units = runsOf(rest).flatMap(unitsOfRun);
  return { start: upgraded.start, lead: lead.units, leadGround: lead.ground, units };
}

/** The lead of a lone opening reveal: the ground (its dominant key when that covers 40 %) or a blank, then the rest in chunks of about 40 cells. */
function leadOf(reveal: WholeStep): { units: PlanUnit[]; ground: boolean } {
  const counts = new Uint32Array(65536);
  for (const key of reveal.cells) counts[key]++;
  let dominant = 0;
  for (let key = 1; key < counts.length; key++) if (counts[key] > counts[dominant]) dominant = key;
  const ground = dominant !== 0 && counts[dominant] >= GROUND_SHARE * reveal.cells.length;
  const shown = (key: number): boolean => ground && key === dominant;
  const base: WholeStep = { ...reveal, cells: reveal.cells.map((key) => (shown(key) ? key : 0)) };
  const rest = new Map<number, number>();
  reveal.cells.forEach((key, index) => {
    if (key !== 0 && !shown(key)) rest.set(index, key);
  });
  const builds = cutChunks(regionOrder(rest, reveal.cols, reveal.rows), 40, 4).map(
    (changes): PlanUnit => ({ steps: [{ kind: "cells", t: reveal.t, changes }], weight: 1 }),
  );
  return { units: [{ steps: [base], weight: 1 }, ...builds], ground };
}

interface Run {
  readonly kind: "single" | "move" | "draw";
  readonly moments: PlanMoment[];
}

/** Bursts rewrite their own cells more than this when they drag a motif across the chart. */
function isMove(burst: readonly PlanMoment[]): boolean {
  const written = new Set<number>();
  let changes = 0;
  let rewrites = 0;
  for (const moment of burst) {
    for (const [index] of (moment.content as CellsStep).changes) {
      changes++;
      if (written.has(index)) rewrites++;
      written.add(index);
    }
  }
  return changes > 0 && rewrites > MOVE_REWRITES * changes;
}

/** Moments as runs: cell edits in quick succession make bursts, which move or draw; move bursts close in time merge. */
function runsOf(moments: readonly PlanMoment[]): Run[] {
  const runs: Run[] = [];
  for (let i = 0; i < moments.length; ) {
    if (moments[i].content?.kind !== "cells") {
      runs.push({ kind: "single", moments: [moments[i++]] });
      continue;
    }
    let j = i + 1;
    while (
      j < moments.length &&
      moments[j].content?.kind === "cells" &&
      moments[j].t - moments[j - 1].t <= BURST_GAP_MS
    )
      j++;
    const burst = moments.slice(i, j);
    i = j;
    if (burst.length < BURST_MIN_MOMENTS) {
      for (const moment of burst) runs.push({ kind: "single", moments: [moment] });
      continue;
    }
    const kind = isMove(burst) ? "move" : "draw";
    const previous = runs[runs.length - 1];
    if (
      kind === "move" &&
      previous?.kind === "move" &&
      burst[0].t - previous.moments[previous.moments.length - 1].t <= MOVE_MERGE_MS
    )
      previous.moments.push(...burst);
    else runs.push({ kind, moments: burst });
  }
  return runs;
}

const smoothstep = (x: number): number => x * x * (3 - 2 * x);

function unitsOfRun(run: Run): PlanUnit[] {
  if (run.kind !== "single") return burstUnits(run.moments, run.kind === "move");
  const [moment] = run.moments;
  if (moment.content?.kind !== "cells") return [{ steps: moment.steps, weight: 1 }];
  return buildSplit(moment) ?? [{ steps: moment.steps, weight: (moment.visible?.length ?? 0) > 0 ? 1 : 0 }];
}

/** A burst in at most 10 (move) or 12 (draw) units; move cuts ease in and out, and the weight is shared. */
function burstUnits(moments: readonly PlanMoment[], move: boolean): PlanUnit[] {
  const m = moments.length;
  const u = Math.min(m, move ? MOVE_UNITS : DRAW_UNITS);
  const groups: JournalStep[][] = [];
  let previous = 0;
  for (let a = 1; a <= u && previous < m; a++) {
    const eased = move ? smoothstep(a / u) : a / u;
    const cut = a === u ? m : Math.min(m, Math.max(previous + 1, Math.round(eased * m)));
    groups.push(moments.slice(previous, cut).flatMap((moment) => moment.steps));
    previous = cut;
  }
  const seconds = (moments[m - 1].t - moments[0].t) / 1000;
  const total = move ? Math.min(5, Math.max(2, 1 + seconds)) : DRAW_WEIGHT;
  return groups.map((steps) => ({ steps, weight: total / groups.length }));
}

/**
 * A large thin edit (lettering, outlines, scattered stitches) built up in
 * chunks of about 25 cells, region by region; solid fills stay whole. The
 * changes that do not build (erasing, the ground colour, key swaps) ride
 * with the first chunk.
 */
function buildSplit(moment: PlanMoment): PlanUnit[] | null {
  const { visible = [], hidden = [], before } = moment;
  const content = moment.content as CellsStep;
  if (!before || visible.length < BUILD_MIN_KEPT) return null;
  const kept = new Map<number, number>();
  const riders: JournalCellChange[] = [...hidden];
  const touched = new Set<number>(hidden.map(([index]) => index));
  for (const change of visible) {
    const [index, key] = change;
    // A cell written twice in one step would land out of order across chunks: such an edit stays whole.
    if (touched.has(index)) return null;
    touched.add(index);
    if (key === 0 || key === before.dominant) riders.push(change);
    else kept.set(index, key);
  }
  if (kept.size < BUILD_MIN_KEPT) return null;
  const { cols, rows } = before;
  let boundary = 0;
  for (const index of kept.keys()) {
    const col = index % cols;
    const row = (index - col) / cols;
    const inside = (c: number, r: number) => c >= 0 && c < cols && r >= 0 && r < rows && kept.has(r * cols + c);
    if (!inside(col - 1, row) || !inside(col + 1, row) || !inside(col, row - 1) || !inside(col, row + 1)) boundary++;
  }
  if (boundary < BUILD_BOUNDARY_SHARE * kept.size) return null;
  const chunks = cutChunks(regionOrder(kept, cols, rows), 25, 2);
  const at = moment.steps.indexOf(content);
  const stepsBefore = moment.steps.slice(0, at);
  const stepsAfter = moment.steps.slice(at + 1);
  return chunks.map((chunk, k) => {
    const changes = k === 0 ? [...riders, ...chunk] : chunk;
    const steps: JournalStep[] = [{ kind: "cells", t: content.t, changes }];
    if (k === 0) steps.unshift(...stepsBefore);
    if (k === chunks.length - 1) steps.push(...stepsAfter);
    return { steps, weight: BUILD_WEIGHT };
  });
}
