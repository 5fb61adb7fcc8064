import { clipMask, isMaskEmpty, type CellMask } from "../cells/mask";
import { sizeAfterTransform, transformCells, type ArrayTransformOp } from "../cells/transform";
import { checkInteger } from "../pattern/argument-checks";
import { composeEdits } from "../edits/composite";
import type { DocumentCommand, DocumentEdit, DocumentState } from "../edits/types";
import { liftBlock, placeBlock, selectionAt, selectionChange } from "./block";

/** Clears the selection as an undo step. */
export function selectNone(label = "Deselect"): DocumentCommand {
  return {
    type: "selectNone",
    label,
    apply: (state) => selectionChange(state, undefined),
  };
}

export interface MoveSelectionOptions {
  /** Empty cells of the block leave the destination's keys as they are. */
  readonly transparentEmpty?: boolean;
  /** Keep the old place (a duplicate). */
  readonly copy?: boolean;
  /** Move the selection with the block. */
  readonly select?: boolean;
}

export interface MoveSelectionCommand extends DocumentCommand {
  readonly type: "moveSelection";
  readonly selection: CellMask;
  readonly dx: number;
  readonly dy: number;
  readonly transparentEmpty: boolean;
  readonly copy: boolean;
  readonly select: boolean;
}

function clipped(state: DocumentState, selection: CellMask): CellMask | undefined {
  const { cols, rows } = state.pattern.grid;
  const mask = clipMask(selection, cols, rows);
  return isMaskEmpty(mask) ? undefined : mask;
}

/** Moves (or duplicates) the selected block by whole cells; cells pushed off the grid are lost. */
export function moveSelection(
  selection: CellMask,
  dx: number,
  dy: number,
  options: MoveSelectionOptions = {},
): MoveSelectionCommand {
  const copy = options.copy ?? false;
  const transparentEmpty = options.transparentEmpty ?? false;
  const select = options.select ?? true;
  const shape = { ...selection, mask: selection.mask.slice() };
  return {
    type: "moveSelection",
    label: copy ? "Duplicate selection" : "Move selection",
    selection: shape,
    dx,
    dy,
    transparentEmpty,
    copy,
    select,
    apply(state) {
      checkInteger("dx", dx);
      checkInteger("dy", dy);
      const mask = clipped(state, shape);
      if (!mask || (dx === 0 && dy === 0 && !copy)) return undefined;
      const block = liftBlock(state.pattern, mask);
      const placed = placeBlock(state, block, mask.col + dx, mask.row + dy, {
        clear: copy ? undefined : mask,
        transparentEmpty,
      });
      const moved = select
        ? selectionChange(state, selectionAt(state.pattern, block, mask.col + dx, mask.row + dy))
        : undefined;
      return composeEdits(placed, moved);
    },
  };
}

/**
 * Flips or turns the selected block. Flips stay in place; a quarter turn
 * turns about the block's centre and, when the turned block fits the grid's
 * width (height), is pushed back inside it.
 */
export function transformSelection(
  state: DocumentState,
  selection: CellMask,
  op: ArrayTransformOp,
): DocumentEdit | undefined {
  const mask = clipped(state, selection);
  if (!mask) return undefined;
  const lifted = liftBlock(state.pattern, mask);
  const size = sizeAfterTransform(lifted.cols, lifted.rows, op);
  const block = {
    ...lifted,
    ...size,
    cells: transformCells(lifted.cells, lifted.cols, lifted.rows, op),
    mask: transformCells(lifted.mask, lifted.cols, lifted.rows, op),
    origins: transformCells(lifted.origins, lifted.cols, lifted.rows, op),
    op,
  };
  let col = mask.col;
  let row = mask.row;
  if (op === "rotateCW" || op === "rotateCCW") {
    const { cols, rows } = state.pattern.grid;
    col += Math.floor((lifted.cols - lifted.rows) / 2);
    row += Math.floor((lifted.rows - lifted.cols) / 2);
    if (block.cols <= cols) col = Math.min(Math.max(col, 0), cols - block.cols);
    if (block.rows <= rows) row = Math.min(Math.max(row, 0), rows - block.rows);
  }
  const placed = placeBlock(state, block, col, row, { clear: mask });
  return composeEdits(placed, selectionChange(state, selectionAt(state.pattern, block, col, row)));
}
