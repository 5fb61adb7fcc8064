import { type BackstitchLine, type CellRect, EMPTY_RECT, type FractionalCell } from "../../../base/vocabulary";
import { boundsOfIndices } from "../../cells/rect";
import type { DocumentChange, DocumentEdit, DocumentState } from "../../edits/types";
import type { Pattern } from "../../pattern/types";
import { BACKSTITCH_KEY, FRACTIONAL_KEY } from "../keys";
import { readBackstitch, writeBackstitch } from "./backstitch";
import { readFractional, writeFractional } from "./fractional";

/**
 * Puts back the stored value that was there before an edit first ran when
 * reverting leaves nothing to store: a record this version could not read
 * travels on unchanged until a command writes a new value, and undoing that
 * command brings the old one back.
 */
function restorePrevious(pattern: Pattern, key: string, previous: unknown): void {
  if (key in pattern.extensions || previous === undefined) return;
  pattern.extensions[key] = previous;
}

export interface FractionalChange {
  readonly index: number;
  readonly before: FractionalCell | undefined;
  readonly after: FractionalCell | undefined;
}

/** Part stitches of listed cells, before and after. */
export class FractionalStitchEdit implements DocumentEdit {
  readonly structural = false;
  readonly dirty: CellRect;
  private readonly previous: unknown;

  constructor(
    pattern: Pattern,
    readonly changes: readonly FractionalChange[],
  ) {
    this.previous = pattern.extensions[FRACTIONAL_KEY];
    this.dirty =
      boundsOfIndices(
        changes.map((c) => c.index),
        pattern.grid.cols,
      ) ?? EMPTY_RECT;
  }

  private put(state: DocumentState, side: "before" | "after"): void {
    const { pattern } = state;
    const stitches = readFractional(pattern);
    for (const change of this.changes) {
      const cell = change[side];
      if (cell) stitches.set(change.index, cell);
      else stitches.delete(change.index);
    }
    writeFractional(pattern, stitches);
    if (side === "before") restorePrevious(pattern, FRACTIONAL_KEY, this.previous);
  }

  reapply(state: DocumentState): void {
    this.put(state, "after");
  }

  revert(state: DocumentState): void {
    this.put(state, "before");
  }

  describe(changes: DocumentChange[]): void {
    changes.push({ kind: "cells", dirty: this.dirty });
  }
}

export interface BackstitchChange {
  readonly index: number;
  readonly line: BackstitchLine;
  /** True for an insertion at `index`, false for the removal of the line there. */
  readonly insert: boolean;
}

/** The cells a set of lines touches, in half-cell units rounded outwards. */
function linesRect(lines: readonly BackstitchLine[]): CellRect {
  if (lines.length === 0) return EMPTY_RECT;
  const xs = lines.flatMap((l) => [l.x0, l.x1]);
  const ys = lines.flatMap((l) => [l.y0, l.y1]);
  const col = Math.floor(Math.min(...xs) / 2);
  const row = Math.floor(Math.min(...ys) / 2);
  return { col, row, cols: Math.ceil(Math.max(...xs) / 2) - col + 1, rows: Math.ceil(Math.max(...ys) / 2) - row + 1 };
}

/** Insertions and removals of backstitch lines, replayed in order and undone in reverse. */
export class BackstitchEdit implements DocumentEdit {
  readonly structural = false;
  readonly dirty: CellRect;
  private readonly previous: unknown;

  constructor(
    pattern: Pattern,
    readonly changes: readonly BackstitchChange[],
  ) {
    this.previous = pattern.extensions[BACKSTITCH_KEY];
    this.dirty = linesRect(changes.map((c) => c.line));
  }

  reapply(state: DocumentState): void {
    const lines = readBackstitch(state.pattern);
    for (const change of this.changes) {
      if (change.insert) lines.insertAt(change.index, change.line);
      else lines.removeAt(change.index);
    }
    writeBackstitch(state.pattern, lines);
  }

  revert(state: DocumentState): void {
    const lines = readBackstitch(state.pattern);
    for (let k = this.changes.length - 1; k >= 0; k--) {
      const change = this.changes[k];
      if (change.insert) lines.removeAt(change.index);
      else lines.insertAt(change.index, change.line);
    }
    writeBackstitch(state.pattern, lines);
    restorePrevious(state.pattern, BACKSTITCH_KEY, this.previous);
  }

  describe(changes: DocumentChange[]): void {
    changes.push({ kind: "cells", dirty: this.dirty });
  }
}
