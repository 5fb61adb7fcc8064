import { type CellRect, isEmptyRect, unionRect } from "../../base/vocabulary";
import { clipMask, isMaskEmpty, masksEqual, trimMask, type CellMask } from "../cells/mask";
import { clampRectToGrid } from "../cells/rect";
import type { TransformOp } from "../cells/transform";
import { CellWriter } from "../edits/cells-edit";
import { composeEdits } from "../edits/composite";
import { selectionEdit } from "../edits/selection-edit";
import type { DocumentEdit, DocumentState } from "../edits/types";
import { rideWithBlock, type PlacedCell } from "../lettering/ride";
import type { PaletteEntry, Pattern } from "../pattern/types";

/** The clipboard form of a block: keys (0 outside the copied shape) and copies of the palette entries they use. */
export interface CellBlock {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
  readonly palette: readonly PaletteEntry[];
  /** One byte per cell; present only when the copied shape is not the full rectangle. */
  readonly mask?: Uint8Array;
}

/** A block taken out of the chart for a move or a selection transform. */
export interface LiftedBlock {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
  readonly mask: Uint8Array;
  /** Per block cell the chart index it came from, or −1. */
  readonly origins: Int32Array;
  /** The selection's rectangle in the chart. */
  readonly origin: CellRect;
  readonly op?: TransformOp;
}

/** What `placeBlock` places: a clipboard block, a lifted one, or any keys with an optional mask. */
export interface PlaceableBlock {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
  readonly mask?: Uint8Array;
  readonly origins?: Int32Array;
  readonly origin?: CellRect;
  readonly op?: TransformOp;
}

/** The selected cells clipped to the grid, with their colours; nothing when empty. */
export function copySelection(pattern: Pattern, selection: CellMask): CellBlock | undefined {
  const { cols, rows } = pattern.grid;
  const clipped = clipMask(selection, cols, rows);
  if (isMaskEmpty(clipped)) return undefined;
  const cells = new Uint16Array(clipped.cols * clipped.rows);
  const used = new Set<number>();
  let partial = false;
  for (let r = 0; r < clipped.rows; r++) {
    for (let c = 0; c < clipped.cols; c++) {
      const k = r * clipped.cols + c;
      if (clipped.mask[k] === 0) {
        partial = true;
        continue;
      }
      const key = pattern.cells[(clipped.row + r) * cols + clipped.col + c];
      cells[k] = key;
      if (key !== 0) used.add(key);
    }
  }
  const palette = pattern.palette.filter((e) => used.has(e.key)).map((e) => structuredClone(e));
  return { cols: clipped.cols, rows: clipped.rows, cells, palette, ...(partial ? { mask: clipped.mask.slice() } : {}) };
}

/** The chart's keys under the mask, with where each came from. */
export function liftBlock(pattern: Pattern, mask: CellMask): LiftedBlock {
  const { cols, rows } = pattern.grid;
  const cells = new Uint16Array(mask.cols * mask.rows);
  const origins = new Int32Array(mask.cols * mask.rows).fill(-1);
  for (let r = 0; r < mask.rows; r++) {
    for (let c = 0; c < mask.cols; c++) {
      const k = r * mask.cols + c;
      const col = mask.col + c;
      const row = mask.row + r;
      if (mask.mask[k] === 0 || col < 0 || row < 0 || col >= cols || row >= rows) continue;
      origins[k] = row * cols + col;
      cells[k] = pattern.cells[origins[k]];
    }
  }
  return {
    cols: mask.cols,
    rows: mask.rows,
    cells,
    mask: mask.mask.slice(),
    origins,
    origin: { col: mask.col, row: mask.row, cols: mask.cols, rows: mask.rows },
  };
}

export interface PlaceOptions {
  /** The area to clear first (the old place of a moved block). */
  readonly clear?: CellMask;
  /** Empty block cells leave the chart's keys as they are. */
  readonly transparentEmpty?: boolean;
}

/**
 * Writes a block at (col, row), clearing `clear` first, as one cells edit.
 * A lifted block (with origins) also carries the lettering of its cells.
 */
export function placeBlock(
  state: DocumentState,
  block: PlaceableBlock,
  col: number,
  row: number,
  options: PlaceOptions = {},
): DocumentEdit | undefined {
  const { pattern } = state;
  const { cols, rows } = pattern.grid;
  const { clear } = options;
  const blockRect = { col, row, cols: block.cols, rows: block.rows };
  const area = clampRectToGrid(clear ? unionRect(blockRect, clear) : blockRect, cols, rows);
  if (isEmptyRect(area)) return undefined;
  const keys = new Uint16Array(area.cols * area.rows);
  for (let r = 0; r < area.rows; r++)
    keys.set(
      pattern.cells.subarray((area.row + r) * cols + area.col, (area.row + r) * cols + area.col + area.cols),
      r * area.cols,
    );
  const at = (c: number, r: number) =>
    c >= area.col && r >= area.row && c < area.col + area.cols && r < area.row + area.rows
      ? (r - area.row) * area.cols + (c - area.col)
      : -1;
  if (clear) {
    for (let r = 0; r < clear.rows; r++) {
      for (let c = 0; c < clear.cols; c++) {
        const k = at(clear.col + c, clear.row + r);
        if (clear.mask[r * clear.cols + c] !== 0 && k >= 0) keys[k] = 0;
      }
    }
  }
  const placed: PlacedCell[] = [];
  for (let r = 0; r < block.rows; r++) {
    for (let c = 0; c < block.cols; c++) {
      const b = r * block.cols + c;
      if (block.mask && block.mask[b] === 0) continue;
      const key = block.cells[b];
      if (key === 0 && options.transparentEmpty) continue;
      const k = at(col + c, row + r);
      const destination = k >= 0 ? (row + r) * cols + col + c : undefined;
      if (block.origins) placed.push({ origin: block.origins[b], destination, key, under: k >= 0 ? keys[k] : 0 });
      if (k >= 0) keys[k] = key;
    }
  }
  const writer = new CellWriter(pattern.cells, cols, Math.min(area.cols * area.rows, 4096));
  for (let r = 0; r < area.rows; r++)
    for (let c = 0; c < area.cols; c++) writer.set((area.row + r) * cols + area.col + c, keys[r * area.cols + c]);
  const cellsEdit = writer.finish();
  if (!block.origins) return cellsEdit;
  const ride = rideWithBlock(state, { placed, copy: !clear, block, col, row });
  return composeEdits(cellsEdit, ride);
}

/** The block's shape (all cells without a mask) placed at (col, row) and clipped; nothing when empty. */
export function selectionAt(
  pattern: Pattern,
  block: Pick<PlaceableBlock, "cols" | "rows" | "mask">,
  col: number,
  row: number,
): CellMask | undefined {
  const mask = block.mask ? block.mask.slice() : new Uint8Array(block.cols * block.rows).fill(1);
  const clipped = clipMask(
    { col, row, cols: block.cols, rows: block.rows, mask },
    pattern.grid.cols,
    pattern.grid.rows,
  );
  return isMaskEmpty(clipped) ? undefined : trimMask(clipped);
}

/** The selection set to `mask` as an applied edit; nothing when it already is that set. */
export function selectionChange(state: DocumentState, mask: CellMask | undefined): DocumentEdit | undefined {
  if (masksEqual(state.selection, mask)) return undefined;
  const edit = selectionEdit(state.selection, mask);
  edit.reapply(state);
  return edit;
}
