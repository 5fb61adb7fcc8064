import { EMPTY_RECT } from "../../../base/vocabulary";
import type { CellMask } from "../../cells/mask";
import { maskIndices } from "../../cells/mask";
import { boundsOfIndices, clampRectToGrid } from "../../cells/rect";
import { SwapEdit } from "../../edits/swap-edit";
import type { DocumentChange, DocumentCommand, DocumentEdit, DocumentState } from "../../edits/types";
import type { Pattern } from "../../pattern/types";
import { cleanPieceName, NO_STITCH_KEY, NoStitchMask, readNoStitch, writeNoStitch, type PieceName } from "./record";

/** Per cell: mark, key under and cell value, before and after. */
interface MarkChanges {
  readonly indices: Uint32Array;
  readonly before: { readonly mark: Uint8Array; readonly under: Uint16Array; readonly cell: Uint16Array };
  readonly after: { readonly mark: Uint8Array; readonly under: Uint16Array; readonly cell: Uint16Array };
}

/** Marks, keys under and cell values of listed cells. */
export class NoStitchEdit implements DocumentEdit {
  readonly structural = false;

  constructor(
    private readonly changes: MarkChanges,
    /** The mask written when no live one is in force (the record was removed in between). */
    private readonly target: NoStitchMask,
    /** Piece names the mask had, given back to a remade mask. */
    private readonly names: readonly PieceName[],
    /** The stored value that was there when no readable record was (undefined = absent). */
    private readonly previous: unknown,
    private readonly cols: number,
  ) {}

  private put(state: DocumentState, side: MarkChanges["before"]): void {
    const { pattern } = state;
    const mask = readNoStitch(pattern) ?? this.target;
    if (mask.names.length === 0 && this.names.length > 0) mask.names = this.names;
    const { indices } = this.changes;
    for (let k = 0; k < indices.length; k++) {
      const i = indices[k];
      mask.mask[i] = side.mark[k];
      mask.under[i] = side.under[k];
      pattern.cells[i] = side.cell[k];
    }
    mask.marksChanged();
    writeNoStitch(pattern, mask);
    if (mask.count === 0 && this.previous !== undefined) pattern.extensions[NO_STITCH_KEY] = this.previous;
  }

  reapply(state: DocumentState): void {
    this.put(state, this.changes.after);
  }

  revert(state: DocumentState): void {
    this.put(state, this.changes.before);
  }

  describe(changes: DocumentChange[]): void {
    const rows = Math.ceil(this.target.mask.length / this.cols);
    const bounds = boundsOfIndices(this.changes.indices, this.cols) ?? EMPTY_RECT;
    const grown = { col: bounds.col - 1, row: bounds.row - 1, cols: bounds.cols + 2, rows: bounds.rows + 2 };
    changes.push({ kind: "cells", dirty: clampRectToGrid(grown, this.cols, rows) }, { kind: "settings" });
  }
}

type Side = "mark" | "unmark" | "clearUnder";

/** Builds and applies the edit for the cells whose state would change. */
function changeMarks(state: DocumentState, indices: ArrayLike<number>, side: Side): NoStitchEdit | undefined {
  const { pattern } = state;
  const { cols, rows } = pattern.grid;
  const live = readNoStitch(pattern);
  const mask = live ?? new NoStitchMask(cols, rows);
  const total = cols * rows;
  const wanted = new Uint8Array(total);
  for (let k = 0; k < indices.length; k++) {
    const i = indices[k];
    if (!Number.isInteger(i) || i < 0 || i >= total) continue;
    const marked = mask.mask[i] !== 0;
    if (side === "mark" ? !marked : side === "unmark" ? marked : marked && mask.under[i] !== 0) wanted[i] = 1;
  }
  const list: number[] = [];
  for (let i = 0; i < total; i++) if (wanted[i]) list.push(i);
  if (list.length === 0) return undefined;
  const n = list.length;
  const take = () => ({ mark: new Uint8Array(n), under: new Uint16Array(n), cell: new Uint16Array(n) });
  const changes: MarkChanges = { indices: Uint32Array.from(list), before: take(), after: take() };
  list.forEach((i, k) => {
    const { before, after } = changes;
    before.mark[k] = mask.mask[i];
    before.under[k] = mask.under[i];
    before.cell[k] = pattern.cells[i];
    if (side === "mark") {
      after.mark[k] = 1;
      after.under[k] = pattern.cells[i];
      after.cell[k] = 0;
    } else if (side === "unmark") {
      after.mark[k] = 0;
      after.under[k] = 0;
      after.cell[k] = mask.under[i];
    } else {
      after.mark[k] = 1;
      after.under[k] = 0;
      after.cell[k] = pattern.cells[i];
    }
  });
  const previous = live ? undefined : pattern.extensions[NO_STITCH_KEY];
  const edit = new NoStitchEdit(changes, mask, mask.names, previous, cols);
  edit.reapply(state);
  return edit;
}

function marksCommand(
  type: string,
  label: string,
  indicesOf: (pattern: Pattern) => ArrayLike<number>,
  side: Side,
): DocumentCommand {
  return { type, label, apply: (state) => changeMarks(state, indicesOf(state.pattern), side) };
}

/** Marks cells; each cell's key moves under its mark and the cell becomes empty. */
export function markNoStitch(indices: ArrayLike<number>): DocumentCommand {
  const copy = Array.from(indices);
  return marksCommand("noStitch.mark", "Mark as no stitch", () => copy, "mark");
}

export function markSelectionNoStitch(selection: CellMask): DocumentCommand {
  const copy = { ...selection, mask: selection.mask.slice() };
  return marksCommand("noStitch.mark", "Mark as no stitch", (p) => maskIndices(copy, p.grid.cols, p.grid.rows), "mark");
}

/** Removes marks; each cell gets its key under back. */
export function unmarkNoStitch(indices: ArrayLike<number>): DocumentCommand {
  const copy = Array.from(indices);
  return marksCommand("noStitch.unmark", "Unmark no stitch", () => copy, "unmark");
}

/** Marks every empty, unmarked cell. */
export function markBlanksNoStitch(): DocumentCommand {
  const blanks = (p: Pattern): number[] => {
    const out: number[] = [];
    for (let i = 0; i < p.cells.length; i++) if (p.cells[i] === 0) out.push(i);
    return out;
  };
  return marksCommand("noStitch.markBlanks", "Mark blank squares as no stitch", blanks, "mark");
}

/** Sets the key under every marked cell to 0. */
export function clearUnderMarks(): DocumentCommand {
  return marksCommand(
    "noStitch.clearUnder",
    "Clear colors under marks",
    (p) => readNoStitch(p)?.marked() ?? [],
    "clearUnder",
  );
}

/** The piece names of the no-stitch record. */
function putPieceNames(state: DocumentState, names: readonly PieceName[]): void {
  const mask = readNoStitch(state.pattern);
  if (!mask) return;
  mask.names = names;
  writeNoStitch(state.pattern, mask);
}

/**
 * Names the piece at `anchor`; `belongs` tells which existing anchors lie in
 * that piece, whose old names are dropped. An empty name removes the name.
 */
export function renamePiece(
  anchor: { readonly row: number; readonly col: number },
  name: string,
  belongs: (row: number, col: number) => boolean,
): DocumentCommand {
  const at = { row: anchor.row, col: anchor.col };
  return {
    type: "noStitch.renamePiece",
    label: "Rename piece",
    apply(state) {
      const mask = readNoStitch(state.pattern);
      if (!mask) return undefined;
      const clean = cleanPieceName(name);
      const after = mask.names.filter((p) => !belongs(p.anchor.row, p.anchor.col));
      if (clean) after.push({ name: clean, anchor: at });
      if (JSON.stringify(after) === JSON.stringify(mask.names)) return undefined;
      const edit = new SwapEdit({ before: mask.names, after, put: putPieceNames, changes: [{ kind: "settings" }] });
      edit.reapply(state);
      return edit;
    },
  };
}
