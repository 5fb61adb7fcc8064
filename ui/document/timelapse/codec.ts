import { digitCount, writeDigits } from "../format/digits";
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

/**
 * A whole step's cells as the stored list's text, without the brackets:
 * every key, or key and length of each run. Charts hold millions of cells,
 * so the list is written straight into the journal's bytes rather than made
 * as an array and a string first.
 */
class CellList {
  readonly length: number;

  constructor(
    private readonly cells: Uint16Array,
    readonly rle: boolean,
  ) {
    let length = 0;
    this.visit((n) => (length += digitCount(n) + 1));
    this.length = Math.max(0, length - 1);
  }

  write(out: Uint8Array, at: number): void {
    let next = at;
    this.visit((n) => {
      if (next > at) out[next++] = 44; // ","
      next = writeDigits(out, next, n);
    });
  }

  private visit(take: (n: number) => void): void {
    const cells = this.cells;
    if (!this.rle) {
      for (let i = 0; i < cells.length; i++) take(cells[i]);
      return;
    }
    for (let i = 0; i < cells.length; ) {
      let j = i + 1;
      while (j < cells.length && cells[j] === cells[i]) j++;
      take(cells[i]);
      take(j - i);
      i = j;
    }
  }
}

/**
 * The stored form's text in order: JSON text, and between it the cell lists
 * of whole steps. Neighbouring texts are joined before they are encoded.
 */
class StoredText {
  private readonly parts: (Uint8Array | CellList)[] = [];
  private text = "";

  add(text: string): void {
    this.text += text;
  }

  addCells(list: CellList): void {
    this.flushText();
    this.parts.push(list);
  }

  bytes(): Uint8Array {
    this.flushText();
    const out = new Uint8Array(this.parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of this.parts) {
      if (part instanceof Uint8Array) out.set(part, at);
      else part.write(out, at);
      at += part.length;
    }
    return out;
  }

  private flushText(): void {
    if (this.text === "") return;
    this.parts.push(new TextEncoder().encode(this.text));
    this.text = "";
  }
}

/** A whole step as `{...head, cells: [...], palette}` or `{...head, rle: [...], palette}` in JSON. */
function addWhole(out: StoredText, step: WholeStep): void {
  const { kind, t, cols, rows, cellAspect, cells, palette } = step;
  // Run-length coding pays when runs are below 30 % of the cells.
  const rle = countRuns(cells) * 10 < 3 * cells.length;
  const head = JSON.stringify({ kind, t, cols, rows, cellAspect });
  out.add(`${head.slice(0, -1)},"${rle ? "rle" : "cells"}":[`);
  out.addCells(new CellList(cells, rle));
  const tail = JSON.stringify({ palette });
  out.add(tail === "{}" ? "]}" : `],${tail.slice(1)}`);
}

/** The stored form: compact JSON in UTF-8, whole steps run-length coded where that is smaller. */
export function writeTimelapseJournal(journal: TimelapseJournal): Uint8Array {
  if (journal.version !== 2) return new TextEncoder().encode(JSON.stringify({ version: 1, steps: journal.steps }));
  const out = new StoredText();
  const start = JSON.stringify({ version: 2, start: journal.start });
  out.add(`${start.slice(0, -1)},"steps":[`);
  journal.steps.forEach((step, i) => {
    if (i > 0) out.add(",");
    if (step.kind === "snapshot" || step.kind === "reveal") addWhole(out, step);
    else out.add(JSON.stringify(step));
  });
  out.add("]}");
  return out.bytes();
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
