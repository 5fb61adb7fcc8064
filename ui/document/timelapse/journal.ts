import { TIMELAPSE_JOURNAL_ENTRY } from "../archive/names";
import type { PaletteEntry, Pattern } from "../pattern/types";

export { TIMELAPSE_JOURNAL_ENTRY };

/** Geometry and palette the recording starts from; its cells are all empty (key 0). */
export interface JournalStart {
  readonly cols: number;
  readonly rows: number;
  readonly cellAspect: number;
  readonly palette: readonly PaletteEntry[];
}

/** A pair of a cell index (row × cols + col in the replay's current grid) and a journal key (0 = empty). */
export type JournalCellChange = readonly [index: number, key: number];

export interface CellsStep {
  readonly kind: "cells";
  /** Milliseconds since 1970-01-01 UTC; every step of one flush shares it. */
  readonly t: number;
  readonly changes: readonly JournalCellChange[];
}

export interface PaletteStep {
  readonly kind: "palette";
  readonly t: number;
  /** Every entry the replay shows from here on, carrying journal keys. */
  readonly palette: readonly PaletteEntry[];
}

/**
 * The whole chart at once: a `snapshot` after a change not told as cell
 * changes, a `reveal` for a chart that appears whole (a photo turned into a
 * chart, an import, or what a chart held when recording began). The cells are
 * never written after the step is made.
 */
export interface WholeStep {
  readonly kind: "snapshot" | "reveal";
  readonly t: number;
  readonly cols: number;
  readonly rows: number;
  readonly cellAspect: number;
  readonly cells: Uint16Array;
  readonly palette: readonly PaletteEntry[];
}

export type JournalStep = CellsStep | PaletteStep | WholeStep;

export interface TimelapseJournalV2 {
  readonly version: 2;
  readonly start: JournalStart | null;
  readonly steps: readonly JournalStep[];
}

/** A journal of an older program version: kept as read, upgraded by the recorder. */
export interface LegacyTimelapseJournal {
  readonly version: 1;
  readonly steps: readonly unknown[];
}

export type TimelapseJournal = TimelapseJournalV2 | LegacyTimelapseJournal;

/** What a journal reproduces after some steps; the recorder and the replays change it in place. */
export interface ReplayState {
  cols: number;
  rows: number;
  cellAspect: number;
  cells: Uint16Array;
  palette: readonly PaletteEntry[];
}

/** Journals are values: shared, frozen, never changed. */
export function frozenJournal(start: JournalStart | null, steps: readonly JournalStep[]): TimelapseJournalV2 {
  return Object.freeze({ version: 2, start, steps: Object.freeze(steps) });
}

export const EMPTY_TIMELAPSE_JOURNAL: TimelapseJournalV2 = frozenJournal(null, []);

export function isTimelapseJournalEmpty(journal: TimelapseJournal | null | undefined): boolean {
  return !journal || journal.steps.length === 0;
}

/** The same map when it holds no journal, else a copy without it (for copies of a chart without its history). */
export function withoutTimelapseJournal<M extends ReadonlyMap<string, Uint8Array>>(
  entries: M,
): M | Map<string, Uint8Array> {
  if (!entries.has(TIMELAPSE_JOURNAL_ENTRY)) return entries;
  return new Map([...entries].filter(([name]) => name !== TIMELAPSE_JOURNAL_ENTRY));
}

/** Maximal stretches of equal consecutive values (0 for no cells). */
export function countRuns(cells: ArrayLike<number>): number {
  if (cells.length === 0) return 0;
  let runs = 1;
  for (let i = 1; i < cells.length; i++) if (cells[i] !== cells[i - 1]) runs++;
  return runs;
}

/** Estimated stored bytes of a whole chart: the budget's and the snapshot choice's unit. */
export function wholeEstimate(cellCount: number, runs: number, paletteLength: number): number {
  return 32 + Math.min(3 * cellCount, 10 * runs) + 48 * paletteLength;
}

const wholeEstimates = new WeakMap<WholeStep, number>();

export function stepEstimate(step: JournalStep): number {
  switch (step.kind) {
    case "cells":
      return 16 + 14 * step.changes.length;
    case "palette":
      return 16 + 48 * step.palette.length;
    default: {
      let estimate = wholeEstimates.get(step);
      if (estimate === undefined) {
        estimate = wholeEstimate(step.cells.length, countRuns(step.cells), step.palette.length);
        wholeEstimates.set(step, estimate);
      }
      return estimate;
    }
  }
}

export function journalEstimate(journal: TimelapseJournalV2): number {
  let total = 32 + 48 * (journal.start?.palette.length ?? 0);
  for (const step of journal.steps) total += stepEstimate(step);
  return total;
}

/** A frozen copy of palette entries (entries are records of values; a shallow copy of each is whole). */
export function copyPalette(palette: readonly PaletteEntry[]): readonly PaletteEntry[] {
  return Object.freeze(palette.map((e) => Object.freeze({ ...e })));
}

export function hasColour(cells: Uint16Array): boolean {
  for (let i = 0; i < cells.length; i++) if (cells[i] !== 0) return true;
  return false;
}

/** What the journal functions read of a chart: its grid, cells and palette. */
export type JournalChart = Pick<Pattern, "grid" | "cells" | "palette">;

/** A frozen whole step of a chart as it is now (cells and palette copied). */
export function wholeStepOf(kind: WholeStep["kind"], t: number, pattern: JournalChart): WholeStep {
  const { cols, rows, cellAspect } = pattern.grid;
  return Object.freeze({
    kind,
    t,
    cols,
    rows,
    cellAspect,
    cells: pattern.cells.slice(),
    palette: copyPalette(pattern.palette),
  });
}

/**
 * The version-2 journal for a chart: none gives the empty journal, version 2
 * stays as it is, a legacy journal becomes one reveal of the chart as it is
 * now (stamped with the legacy first step's time) or the empty journal for a
 * chart without colour.
 */
export function upgradeTimelapseJournal(
  pattern: JournalChart,
  journal: TimelapseJournal | null | undefined,
): TimelapseJournalV2 {
  if (!journal) return EMPTY_TIMELAPSE_JOURNAL;
  if (journal.version === 2) return journal;
  if (!hasColour(pattern.cells)) return EMPTY_TIMELAPSE_JOURNAL;
  const first = journal.steps[0] as { t?: unknown } | null | undefined;
  const t = typeof first?.t === "number" && Number.isFinite(first.t) ? first.t : 0;
  const { cols, rows, cellAspect } = pattern.grid;
  return frozenJournal(Object.freeze({ cols, rows, cellAspect, palette: copyPalette(pattern.palette) }), [
    wholeStepOf("reveal", t, pattern),
  ]);
}

/** The replay before any step: geometry and palette of the start, or of the chart without one; no colour. */
export function journalStartState(pattern: JournalChart, journal: TimelapseJournalV2): ReplayState {
  const from = journal.start ?? { ...pattern.grid, palette: pattern.palette };
  return {
    cols: from.cols,
    rows: from.rows,
    cellAspect: from.cellAspect,
    cells: new Uint16Array(from.cols * from.rows),
    palette: copyPalette(from.palette),
  };
}

/**
 * Applies one step to a replay. A cell index outside the replay's grid throws
 * a RangeError: the journal does not fit the chart it is replayed against.
 */
export function applyJournalStep(state: ReplayState, step: JournalStep): void {
  switch (step.kind) {
    case "cells": {
      const { cells } = state;
      for (const [index, key] of step.changes) {
        if (!(index >= 0 && index < cells.length)) throw new RangeError(`cell ${index} is outside the replay's grid`);
        cells[index] = key;
      }
      return;
    }
    case "palette":
      state.palette = copyPalette(step.palette);
      return;
    default:
      state.cols = step.cols;
      state.rows = step.rows;
      state.cellAspect = step.cellAspect;
      state.cells = step.cells.slice();
      state.palette = copyPalette(step.palette);
  }
}

/** The replay of every step of a journal from its start state. */
export function replayJournal(pattern: JournalChart, journal: TimelapseJournalV2): ReplayState {
  const state = journalStartState(pattern, journal);
  for (const step of journal.steps) applyJournalStep(state, step);
  return state;
}
