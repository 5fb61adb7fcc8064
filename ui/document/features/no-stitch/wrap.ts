import { EMPTY_RECT } from "../../../base/vocabulary";
import { boundsOfIndices, clampRectToGrid } from "../../cells/rect";
import { changeKinds } from "../../edits/composite";
import type { CommandContext, DocumentChange, DocumentCommand, DocumentEdit, DocumentState } from "../../edits/types";
import type { Pattern } from "../../pattern/types";
import { NoStitchMask, readNoStitch } from "./record";

/** Key-under changes a command caused on marked cells. */
interface UnderChanges {
  readonly indices: Uint32Array;
  readonly before: Uint16Array;
  readonly after: Uint16Array;
}

/** Writes each scoped mark's key under into its cell, so a command sees the chart as drawn. */
function putKeysBack(pattern: Pattern, mask: NoStitchMask, scope: Uint32Array): void {
  for (const i of scope) pattern.cells[i] = mask.under[i];
}

function zeroCells(pattern: Pattern, scope: Uint32Array): void {
  for (const i of scope) pattern.cells[i] = 0;
}

/** Moves what a command left on marked cells under the marks; returns the changes of keys under. */
function moveUnderMarks(pattern: Pattern, mask: NoStitchMask, scope: Uint32Array, anyKey: boolean): UnderChanges {
  const indices: number[] = [];
  const before: number[] = [];
  const after: number[] = [];
  const { cells } = pattern;
  for (const i of scope) {
    const key = cells[i];
    const old = mask.under[i];
    if (anyKey || key !== 0) mask.under[i] = key;
    cells[i] = 0;
    if (mask.under[i] !== old) {
      indices.push(i);
      before.push(old);
      after.push(mask.under[i]);
    }
  }
  return { indices: Uint32Array.from(indices), before: Uint16Array.from(before), after: Uint16Array.from(after) };
}

/**
 * A command's edit run with the keys under the marks put back. With the mask
 * the command ran against still in force, the recorded key-under changes are
 * replayed; a command that replaced the record leaves the mask then in force
 * to absorb whatever stands on its marked cells.
 */
export class NoStitchWrapEdit implements DocumentEdit {
  readonly structural: boolean;

  constructor(
    readonly inner: DocumentEdit,
    /** Keys were put back before the command ran (false for a fill). */
    readonly all: boolean,
    /** The mask the command ran against. */
    readonly mask: NoStitchMask,
    readonly scope: Uint32Array,
    /** Undefined when the command replaced the record. */
    readonly underChanges: UnderChanges | undefined,
  ) {
    this.structural = inner.structural;
  }

  private scopeOf(mask: NoStitchMask): Uint32Array {
    return mask === this.mask ? this.scope : mask.marked();
  }

  private step(state: DocumentState, forward: boolean): void {
    const { pattern } = state;
    const before = readNoStitch(pattern);
    if (this.all && before) putKeysBack(pattern, before, this.scopeOf(before));
    if (forward) this.inner.reapply(state);
    else this.inner.revert(state);
    const now = readNoStitch(pattern);
    if (!now) return;
    if (this.underChanges && now === this.mask) {
      const { indices } = this.underChanges;
      const keys = forward ? this.underChanges.after : this.underChanges.before;
      for (let k = 0; k < indices.length; k++) now.under[indices[k]] = keys[k];
      zeroCells(pattern, this.scope);
    } else {
      moveUnderMarks(pattern, now, this.scopeOf(now), false);
    }
  }

  reapply(state: DocumentState): void {
    this.step(state, true);
  }

  revert(state: DocumentState): void {
    this.step(state, false);
  }

  describe(changes: DocumentChange[]): void {
    this.inner.describe(changes);
  }
}

/**
 * The marked cells a command takes part with: for `setCells`, those inside
 * the bounding rectangle of its indices, whatever their order; for every
 * other command, all of them.
 */
function scopeFor(command: DocumentCommand, pattern: Pattern, mask: NoStitchMask): Uint32Array {
  if (command.type !== "setCells" || !("indices" in command)) return mask.marked();
  const { cols, rows } = pattern.grid;
  // Indices past the chart only widen the rectangle; the extra marked cells
  // keep their keys under, since the command does not touch them.
  const bounds = boundsOfIndices(command.indices as ArrayLike<number>, cols);
  const rect = bounds ? clampRectToGrid(bounds, cols, rows) : EMPTY_RECT;
  const out: number[] = [];
  for (let row = rect.row; row < rect.row + rect.rows; row++) {
    for (let col = rect.col; col < rect.col + rect.cols; col++) {
      const i = row * cols + col;
      if (mask.mask[i] !== 0) out.push(i);
    }
  }
  return Uint32Array.from(out);
}

/**
 * The outermost step of a document's `execute`: keeps marked cells empty
 * however they are painted. The command sees the keys under the marks in the
 * cells (except a fill, which must tell marked cells from empty ones), and
 * whatever it leaves on a marked cell goes back under the mark.
 */
export function noStitchStep(
  state: DocumentState,
  command: DocumentCommand,
  _context: CommandContext,
  next: () => DocumentEdit | undefined,
): DocumentEdit | undefined {
  const { pattern } = state;
  const mask = command.type.startsWith("noStitch.") ? undefined : readNoStitch(pattern);
  if (!mask || mask.count === 0) return next();

  const isFill = command.type === "floodFill";
  const scope = scopeFor(command, pattern, mask);
  if (!isFill) putKeysBack(pattern, mask, scope);
  let inner: DocumentEdit | undefined;
  try {
    inner = next();
  } catch (error) {
    if (readNoStitch(pattern) === mask) zeroCells(pattern, scope);
    throw error;
  }
  const now = readNoStitch(pattern);
  const same = now === mask;
  if (!inner) {
    if (same) zeroCells(pattern, scope);
    else if (now) zeroCells(pattern, now.marked());
    return undefined;
  }
  if (!same) {
    if (now) moveUnderMarks(pattern, now, now.marked(), false);
    return new NoStitchWrapEdit(inner, !isFill, mask, scope, undefined);
  }
  const changes = moveUnderMarks(pattern, mask, scope, !isFill);
  // An edit that touched no cells and moved no key under needs no wrapping,
  // which keeps setting edits mergeable on charts with marks.
  const kinds = changeKinds(inner);
  if (changes.indices.length === 0 && !kinds.has("cells") && !kinds.has("grid")) return inner;
  return new NoStitchWrapEdit(inner, !isFill, mask, scope, changes);
}
