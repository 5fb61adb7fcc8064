import type { CellRect } from "../../base/vocabulary";
import type { ChartDocument, EditDirection } from "../chart-document/document";
import { CompositeEdit } from "../edits/composite";
import type { DocumentChange, DocumentEdit } from "../edits/types";
import { LayerEdit } from "../features/layers/edits";
import { NoStitchWrapEdit } from "../features/no-stitch/wrap";
import {
  copyPalette,
  EMPTY_TIMELAPSE_JOURNAL,
  frozenJournal,
  hasColour,
  journalEstimate,
  replayJournal,
  stepEstimate,
  upgradeTimelapseJournal,
  wholeEstimate,
  wholeStepOf,
  type CellsStep,
  type JournalStart,
  type JournalStep,
  type ReplayState,
  type TimelapseJournal,
  type TimelapseJournalV2,
} from "./journal";
import { CellDiff } from "./cell-diff";
import { highestKey, JournalKeyMap, paletteSig } from "./keys";
import { OpenCellsStep, trimTimelapseJournal } from "./trim";

export interface TimelapseRecorderOptions {
  readonly startPaused?: boolean;
  /** Milliseconds since 1970; the wall clock unless given. */
  readonly now?: () => number;
  /** Budget of estimated stored bytes; 2,000,000 unless given. */
  readonly maxBytes?: number;
  /** Called whenever the journal changes; read it from `journal` when it is needed. */
  readonly onChange?: () => void;
  /** Runs a function later; a microtask at the end of the current task unless given. */
  readonly schedule?: (run: () => void) => void;
}

/** Rectangles gathered from edits since the last flush, or `full` when every cell must be compared. */
interface PendingDiff {
  rects: CellRect[];
  full: boolean;
}

/** More gathered rectangles than this are replaced by the one that covers them all. */
const MAX_RECTS = 64;
/** Cell changes beyond this may be stored as a snapshot when that is smaller. */
const MAX_LOOSE_CHANGES = 64;

/** The photo-to-chart and chart-import edits mark themselves; wrappers and compounds carry the mark of their parts. */
function isReveal(edit: DocumentEdit): boolean {
  if (edit.timelapseReveal) return true;
  if (edit instanceof CompositeEdit) return edit.edits.some(isReveal);
  if (edit instanceof LayerEdit || edit instanceof NoStitchWrapEdit) return isReveal(edit.inner);
  return false;
}

function cover(rects: readonly CellRect[]): CellRect {
  let col = Infinity;
  let row = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const r of rects) {
    col = Math.min(col, r.col);
    row = Math.min(row, r.row);
    right = Math.max(right, r.col + r.cols);
    bottom = Math.max(bottom, r.row + r.rows);
  }
  return { col, row, cols: right - col, rows: bottom - row };
}

interface ChartCopy {
  readonly cols: number;
  readonly rows: number;
  readonly cellAspect: number;
  readonly cells: Uint16Array;
  readonly palette: ReplayState["palette"];
}

/**
 * Follows one chart document through its edit hook and records how the chart
 * is made as a `TimelapseJournal`: edits only gather dirty rectangles; one
 * queued flush per task compares them against the journal's replay and
 * appends the steps, all stamped with one time. The journal is kept inside a
 * budget by merging the cells steps closest in time.
 */
export class TimelapseRecorder {
  /** The recorded steps, appended in place: a long session never copies them per flush. */
  private steps: JournalStep[] = [];
  /** The start the recorded steps replay from. */
  private journalStart: JournalStart | null = null;
  /** The frozen journal handed out, made when asked for after a change. */
  private view: TimelapseJournalV2 | null = null;
  private start: JournalStart | null;
  private estimate: number;
  private paused: boolean;
  private replay: ReplayState | null = null;
  private replayPaletteSig = "";
  private base: ChartCopy | null = null;
  private pending: PendingDiff | null = null;
  private needsFull = false;
  private scheduled = false;
  private disposed = false;
  /** The last step while it is merged into in place (see `mergeIntoTail`). */
  private openTail: OpenCellsStep | null = null;
  /** Whether the last trim left the journal over its budget: no two cells steps then stand side by side. */
  private overBudget = false;
  private readonly diff = new CellDiff();
  private readonly keys = new JournalKeyMap();
  private readonly now: () => number;
  private readonly maxBytes: number;
  private readonly onChange: (() => void) | undefined;
  private readonly schedule: (run: () => void) => void;

  constructor(
    readonly doc: ChartDocument,
    journal: TimelapseJournal = EMPTY_TIMELAPSE_JOURNAL,
    options: TimelapseRecorderOptions = {},
  ) {
    this.paused = options.startPaused ?? false;
    this.now = options.now ?? Date.now;
    this.maxBytes = options.maxBytes ?? 2_000_000;
    this.onChange = options.onChange;
    this.schedule = options.schedule ?? ((run) => queueMicrotask(run));
    this.start = null;
    this.estimate = 0;
    this.setJournal(upgradeTimelapseJournal(doc.pattern, journal));
    this.restart();
    if (journal.version === 1) this.onChange?.();
    doc.setEditHook((edit, mode) => this.receive(edit, mode));
  }

  /** The journal as recorded so far (pending edits not yet flushed). */
  get journal(): TimelapseJournalV2 {
    if (this.view) return this.view;
    this.closeTail();
    return (this.view = frozenJournal(this.journalStart, this.steps.slice()));
  }

  /** The journal with everything recorded, including any drift of the chart from its replay. */
  get snapshot(): TimelapseJournalV2 {
    this.flush();
    if (!this.isPaused && this.replay) {
      this.needsFull = true;
      this.flush();
    }
    return this.journal;
  }

  /** Paused, or the document is read-only: edits are ignored. */
  get isPaused(): boolean {
    return this.paused || this.doc.readOnly;
  }

  pause(): void {
    this.flush();
    this.paused = true;
    this.pending = null;
  }

  /** Edits made while paused arrive with the next flush as one step. */
  resume(): void {
    if (!this.paused) return;
    this.paused = false;
    this.restart();
  }

  /** Forgets the recording; the next edit starts it with a reveal of the chart as it is now. */
  clear(): void {
    this.pending = null;
    this.setJournal(EMPTY_TIMELAPSE_JOURNAL);
    this.restart();
    this.onChange?.();
  }

  dispose(): void {
    if (this.disposed) return;
    this.flush();
    this.disposed = true;
    this.doc.setEditHook(undefined);
  }

  /** Turns what is pending into steps now. */
  flush(): void {
    if (this.disposed || this.isPaused) {
      this.pending = null;
      return;
    }
    if (!this.pending && !(this.needsFull && this.replay)) return;
    const t = this.now();
    const steps: JournalStep[] = [];
    this.startIfNeeded(t, steps);
    this.compare(t, steps);
    this.append(steps);
  }

  private restart(): void {
    this.keys.reset();
    const { pattern } = this.doc;
    this.keys.maxJournalKey = highestKey(pattern.palette);
    const journal = this.journal;
    if (journal.steps.length === 0) {
      this.replay = null;
      const { cols, rows, cellAspect } = pattern.grid;
      this.base = {
        cols,
        rows,
        cellAspect,
        cells: pattern.cells.slice(),
        palette: copyPalette(pattern.palette),
      };
    } else {
      this.base = null;
      try {
        this.replay = replayJournal(pattern, journal);
      } catch {
        // A journal that does not fit the chart: one reveal of the chart as it is (or nothing for a blank one).
        this.setJournal(upgradeTimelapseJournal(pattern, { version: 1, steps: [] }));
        this.restart();
        return;
      }
      this.replayPaletteSig = paletteSig(this.replay.palette);
      this.keys.raise(highestKey(journal.start?.palette ?? []));
      for (const step of journal.steps) if (step.kind !== "cells") this.keys.raise(highestKey(step.palette));
      this.recount();
    }
    this.needsFull = true;
  }

  private receive(edit: DocumentEdit, mode: EditDirection | "revert"): void {
    if (this.isPaused || this.disposed) return;
    if ((mode === "do" || mode === "redo") && isReveal(edit)) {
      this.pending = null;
      const t = this.now();
      const steps: JournalStep[] = [];
      this.startIfNeeded(t, steps);
      this.pushWhole("reveal", t, steps);
      this.needsFull = false;
      this.append(steps);
      return;
    }
    const changes: DocumentChange[] = [];
    edit.describe(changes);
    const pending = (this.pending ??= { rects: [], full: false });
    let cells = false;
    let layers = false;
    for (const change of changes) {
      if (change.kind === "cells") {
        cells = true;
        if (!pending.full) pending.rects.push(change.dirty);
      } else if (change.kind === "grid") pending.full = true;
      else if (change.kind === "layers") layers = true;
    }
    if ((layers && !cells) || edit.structural) pending.full = true;
    if (pending.full) pending.rects = [];
    else if (pending.rects.length > MAX_RECTS) pending.rects = [cover(pending.rects)];
    if (!this.scheduled) {
      this.scheduled = true;
      this.schedule(() => {
        this.scheduled = false;
        this.flush();
      });
    }
  }

  /** Begins the replay when nothing is recorded yet: from the chart as it was, revealed when it had colour. */
  private startIfNeeded(t: number, steps: JournalStep[]): void {
    if (this.replay) return;
    const { pattern } = this.doc;
    const from: ChartCopy = this.base ?? {
      ...pattern.grid,
      cells: new Uint16Array(pattern.cells.length),
      palette: copyPalette(pattern.palette),
    };
    this.base = null;
    const { cols, rows, cellAspect, palette } = from;
    if (!this.start || this.steps.length === 0) this.start = Object.freeze({ cols, rows, cellAspect, palette });
    this.replay = { cols, rows, cellAspect, cells: new Uint16Array(cols * rows), palette };
    this.replayPaletteSig = paletteSig(palette);
    this.keys.reset();
    this.keys.raise(highestKey(palette));
    if (hasColour(from.cells)) {
      steps.push(Object.freeze({ kind: "reveal", t, cols, rows, cellAspect, cells: from.cells, palette }));
      this.replay.cells.set(from.cells);
    }
    this.recount();
    this.needsFull = true;
  }

  private compare(t: number, steps: JournalStep[]): void {
    const replay = this.replay!;
    const { pattern } = this.doc;
    const pending = this.pending;
    let full = this.needsFull || !pending || pending.full;
    this.needsFull = false;
    this.pending = null;
    const { cols, rows, cellAspect } = pattern.grid;
    const sameGrid = cols === replay.cols && rows === replay.rows && cellAspect === replay.cellAspect;
    if (!sameGrid || pattern.cells.length !== replay.cells.length) {
      this.pushWhole("snapshot", t, steps);
      return;
    }
    const sig = paletteSig(pattern.palette);
    if (sig !== this.keys.livePaletteSig) {
      if (this.keys.resolve(pattern.palette, replay.palette)) full = true;
      this.keys.livePaletteSig = sig;
    }
    this.pushShownPalette(t, steps);
    this.compareCells(full ? null : pending!.rects);
    const { count, runs } = this.diff;
    if (count === 0) return;
    // Many changes that cost more than the whole chart are stored as the whole chart.
    if (count > MAX_LOOSE_CHANGES && 14 * count > wholeEstimate(replay.cells.length, runs, pattern.palette.length)) {
      this.pushWhole("snapshot", t, steps);
      return;
    }
    steps.push(Object.freeze({ kind: "cells", t, changes: Object.freeze(this.diff.pairs()) }));
    this.pushShownPalette(t, steps);
  }

  /** The chart palette under journal keys, then replay colours that cells still show. */
  private pushShownPalette(t: number, steps: JournalStep[]): void {
    const replay = this.replay!;
    const shown = this.keys.shownPalette(this.doc.pattern.palette, replay.palette);
    const sig = paletteSig(shown);
    if (sig === this.replayPaletteSig) return;
    const palette = copyPalette(shown);
    steps.push(Object.freeze({ kind: "palette", t, palette }));
    replay.palette = palette;
    this.replayPaletteSig = sig;
  }

  /** Compares every cell, or the cells of each rectangle clipped to the grid. */
  private compareCells(rects: readonly CellRect[] | null): void {
    const replay = this.replay!;
    const chart = this.doc.pattern.cells;
    const { lut, refs } = this.keys;
    const { diff } = this;
    diff.begin();
    if (!rects) {
      diff.span(chart, replay.cells, lut, refs, 0, replay.cells.length);
      return;
    }
    const { cols, rows } = replay;
    for (const r of rects) {
      const c0 = Math.max(0, r.col);
      const c1 = Math.min(cols, r.col + r.cols);
      const r1 = Math.min(rows, r.row + r.rows);
      if (c1 <= c0) continue;
      for (let row = Math.max(0, r.row); row < r1; row++) {
        diff.span(chart, replay.cells, lut, refs, row * cols + c0, row * cols + c1);
      }
    }
  }

  private recount(): void {
    this.keys.recount(this.replay!.cells);
    this.diff.recount(this.replay!.cells);
  }

  private pushWhole(kind: "snapshot" | "reveal", t: number, steps: JournalStep[]): void {
    const { pattern } = this.doc;
    this.keys.resetTo(pattern.palette);
    const step = wholeStepOf(kind, t, pattern);
    steps.push(step);
    this.keys.raise(highestKey(step.palette));
    const { cols, rows, cellAspect, palette } = step;
    this.replay = { cols, rows, cellAspect, cells: step.cells.slice(), palette };
    this.replayPaletteSig = paletteSig(palette);
    this.recount();
  }

  /** Takes a whole journal as the recording: its start, steps and estimate. */
  private setJournal(journal: TimelapseJournalV2): void {
    this.view = journal;
    this.steps = [...journal.steps];
    this.journalStart = this.start = journal.start;
    this.estimate = journalEstimate(journal);
    this.openTail = null;
    this.overBudget = false;
  }

  private append(steps: readonly JournalStep[]): void {
    if (steps.length === 0) return;
    if (!(this.overBudget && this.mergeIntoTail(steps))) {
      const first = this.steps.length === 0;
      this.steps.push(...steps);
      this.journalStart = this.start;
      this.view = null;
      for (const step of steps) this.estimate += stepEstimate(step);
      if (first) this.estimate = journalEstimate(this.journal);
      if (this.estimate > this.maxBytes) {
        this.setJournal(trimTimelapseJournal(this.journal, this.maxBytes));
        // Trimming stops under the budget, or over it once no two cells steps stand side by side.
        this.overBudget = this.estimate > this.maxBytes;
      }
    }
    this.onChange?.();
  }

  /**
   * Appends steps to a journal the last trim left over its budget. Trimming
   * again would merge each run of side-by-side cells steps into one (the
   * journal only grows, so it stays over), and merging is the same in any
   * order: the steps are merged as they come, into a last step kept open.
   * False, with nothing changed, when an index stands twice in a step.
   */
  private mergeIntoTail(steps: readonly JournalStep[]): boolean {
    if (steps.some((step) => step.kind === "cells" && !OpenCellsStep.canMerge(step))) return false;
    // Only the last step as it stands can refuse to open: one pushed below has passed canMerge.
    if (this.steps.at(-1)?.kind === "cells" && steps[0].kind === "cells" && !this.openLast()) return false;
    this.journalStart = this.start;
    this.view = null;
    for (const step of steps) {
      this.estimate += stepEstimate(step);
      if (step.kind === "cells" && this.steps.at(-1)?.kind === "cells" && this.openLast()) {
        this.estimate -= this.openTail!.merge(step);
      } else {
        this.closeTail();
        this.steps.push(step);
      }
    }
    return true;
  }

  /** Keeps the last step, a cells step, open for merging; false when an index stands twice in it. */
  private openLast(): boolean {
    if (this.openTail) return true;
    const open = OpenCellsStep.of(this.steps.at(-1) as CellsStep);
    if (!open) return false;
    this.openTail = open;
    this.steps[this.steps.length - 1] = open.step;
    return true;
  }

  private closeTail(): void {
    this.openTail?.close();
    this.openTail = null;
  }
}
