import type { PaletteEntry } from "../pattern/types";
import {
  countRuns,
  EMPTY_TIMELAPSE_JOURNAL,
  frozenJournal,
  type JournalCellChange,
  type JournalStart,
  type JournalStep,
  type TimelapseJournal,
  type WholeStep,
} from "./journal";

/** Largest grid side a whole step may have: the chart limits. */
const MAX_SIDE = 2000;
const MAX_KEY = 65535;
/** Cells all whole steps of one journal may expand to; a file asking for more is not replayed. */
export const MAX_JOURNAL_CELLS = 64_000_000;
/** Entries above this are not decoded at all: the budget keeps real journals far below it. */
export const MAX_JOURNAL_BYTES = 32 * 1024 * 1024;

type Stored = Record<string, unknown>;

function storedWhole(step: WholeStep): Stored {
  const { kind, t, cols, rows, cellAspect, cells, palette } = step;
  const head = { kind, t, cols, rows, cellAspect };
  // Run-length coding pays when runs are below 30 % of the cells.
  if (countRuns(cells) * 10 >= 3 * cells.length) return { ...head, cells: Array.from(cells), palette };
  const rle: number[] = [];
  for (let i = 0; i < cells.length; ) {
    let j = i + 1;
    while (j < cells.length && cells[j] === cells[i]) j++;
    rle.push(cells[i], j - i);
    i = j;
  }
  return { ...head, rle, palette };
}

/** The stored form: compact JSON in UTF-8, whole steps run-length coded where that is smaller. */
export function writeTimelapseJournal(journal: TimelapseJournal): Uint8Array {
  const steps =
    journal.version === 2
      ? journal.steps.map((s) => (s.kind === "snapshot" || s.kind === "reveal" ? storedWhole(s) : s))
      : journal.steps;
  const start = journal.version === 2 ? journal.start : undefined;
  return new TextEncoder().encode(JSON.stringify({ version: journal.version, start, steps }));
}

const isObject = (v: unknown): v is Stored => typeof v === "object" && v !== null && !Array.isArray(v);
const isInt = (v: unknown, min: number, max: number): v is number =>
  typeof v === "number" && Number.isInteger(v) && v >= min && v <= max;
const isSide = (v: unknown): v is number => isInt(v, 0, MAX_SIDE);
const isAspect = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

/** A stored palette list, frozen; undefined when it is not a list of entries with keys 1 to 65,535. */
function readPalette(value: unknown): readonly PaletteEntry[] | undefined {
  if (!Array.isArray(value)) return undefined;
  for (const entry of value) if (!isObject(entry) || !isInt(entry.key, 1, MAX_KEY)) return undefined;
  return Object.freeze(value.map((e: Stored) => Object.freeze(e) as unknown as PaletteEntry));
}

function readStart(value: unknown): JournalStart | null | undefined {
  if (value === null) return null;
  if (!isObject(value) || !isSide(value.cols) || !isSide(value.rows) || !isAspect(value.cellAspect)) return undefined;
  const palette = readPalette(value.palette);
  return palette && Object.freeze({ cols: value.cols, rows: value.rows, cellAspect: value.cellAspect, palette });
}

/** Whole-step cells from a `cells` or `rle` list; undefined unless they are exactly `count` keys. */
function readWholeCells(step: Stored, count: number): Uint16Array | undefined {
  if (Array.isArray(step.cells)) {
    const list: unknown[] = step.cells;
    if (list.length !== count || !list.every((v) => isInt(v, 0, MAX_KEY))) return undefined;
    return Uint16Array.from(list as number[]);
  }
  if (!Array.isArray(step.rle) || step.rle.length % 2 !== 0) return undefined;
  const rle: unknown[] = step.rle;
  let total = 0;
  for (let i = 0; i < rle.length; i += 2) {
    const count_ = rle[i + 1];
    if (!isInt(rle[i], 0, MAX_KEY) || !isInt(count_, 0, count - total)) return undefined;
    total += count_;
  }
  if (total !== count) return undefined;
  const cells = new Uint16Array(count);
  for (let i = 0, at = 0; i < rle.length; i += 2) {
    const n = rle[i + 1] as number;
    cells.fill(rle[i] as number, at, at + n);
    at += n;
  }
  return cells;
}

/** Follows the replay's grid through the steps so cell indices can be checked. */
interface ReadGeometry {
  /** Cells in the current grid; undefined while unknown (no start: the chart's grid). */
  cells: number | undefined;
}

function readStep(value: unknown, geometry: ReadGeometry): JournalStep | undefined {
  if (!isObject(value)) return undefined;
  const t = typeof value.t === "number" ? value.t : 0;
  switch (value.kind) {
    case "cells": {
      if (!Array.isArray(value.changes)) return undefined;
      const limit = (geometry.cells ?? MAX_SIDE * MAX_SIDE) - 1;
      const changes: JournalCellChange[] = [];
      for (const pair of value.changes as unknown[]) {
        if (!Array.isArray(pair) || pair.length !== 2) return undefined;
        const [index, key] = pair as unknown[];
        if (!isInt(index, 0, limit) || !isInt(key, 0, MAX_KEY)) return undefined;
        changes.push([index, key]);
      }
      return Object.freeze({ kind: "cells", t, changes: Object.freeze(changes) });
    }
    case "palette": {
      const palette = readPalette(value.palette);
      return palette && Object.freeze({ kind: "palette", t, palette });
    }
    case "snapshot":
    case "reveal": {
      const { cols, rows, cellAspect } = value;
      if (!isSide(cols) || !isSide(rows) || !isAspect(cellAspect)) return undefined;
      const count = cols * rows;
      const palette = readPalette(value.palette);
      const cells = palette && readWholeCells(value, count);
      if (!palette || !cells) return undefined;
      geometry.cells = count;
      return Object.freeze({ kind: value.kind, t, cols, rows, cellAspect, cells, palette });
    }
    default:
      return undefined;
  }
}

/** The cells the whole steps ask for, counted before any is expanded (steps with bad sides count as none: they fail later). */
function wholeCellsAsked(steps: readonly unknown[]): number {
  let total = 0;
  for (const step of steps) {
    if (
      isObject(step) &&
      (step.kind === "snapshot" || step.kind === "reveal") &&
      isSide(step.cols) &&
      isSide(step.rows)
    )
      total += step.cols * step.rows;
  }
  return total;
}

/**
 * A journal from stored bytes; never fails. Unreadable, malformed or
 * unknown-version text gives the empty journal; a version-2 journal with any
 * step that fails its checks (including grids over 2,000 a side, indices
 * outside the grid, keys above 65,535 or more than 64 million whole-step
 * cells) comes back as a legacy journal, which the recorder turns into one
 * reveal of the chart.
 */
export function readTimelapseJournal(bytes: Uint8Array | null | undefined): TimelapseJournal {
  if (!bytes || bytes.length === 0 || bytes.length > MAX_JOURNAL_BYTES) return EMPTY_TIMELAPSE_JOURNAL;
  let value: unknown;
  try {
    value = JSON.parse(new TextDecoder().decode(bytes));
  } catch {
    return EMPTY_TIMELAPSE_JOURNAL;
  }
  if (!isObject(value) || !Array.isArray(value.steps)) return EMPTY_TIMELAPSE_JOURNAL;
  const stored: unknown[] = value.steps;
  if (value.version === 1) return Object.freeze({ version: 1, steps: Object.freeze(stored) });
  if (value.version !== 2) return EMPTY_TIMELAPSE_JOURNAL;
  const start = readStart(value.start);
  if (start === undefined) return EMPTY_TIMELAPSE_JOURNAL;
  if (wholeCellsAsked(stored) > MAX_JOURNAL_CELLS) return Object.freeze({ version: 1, steps: Object.freeze(stored) });
  const geometry: ReadGeometry = { cells: start ? start.cols * start.rows : undefined };
  const steps: JournalStep[] = [];
  for (const item of stored) {
    const step = readStep(item, geometry);
    if (!step) return Object.freeze({ version: 1, steps: Object.freeze(stored) });
    steps.push(step);
  }
  return frozenJournal(start, steps);
}
