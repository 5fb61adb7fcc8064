// The keyboard cursor: a cell of the chart moved with the arrow keys, Home,
// End and the page keys, kept in view and announced, on which Enter or
// Space lets the current tool act (paint/keyboard.ts).
import { boxMask } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { displayCell } from "../core/status";
import { panBy } from "../core/view";
import { canEdit } from "../gateway/editability";
import { viewCentreCell } from "../paint";
import { hasSelection, nudge } from "../selection/actions";

/** Cells an arrow key moves with Shift held. */
const SHIFT_STEP = 10;
/** A cell kept this many pixels inside the canvas on every side. */
const VIEW_MARGIN_PX = 24;
/** Rows a page key moves without a renderer. */
const PAGE_ROWS_WITHOUT_VIEW = 10;

export type CursorTarget = "rowStart" | "rowEnd" | "topLeft" | "bottomRight";

const clampCell = (core: EditorCore, cell: CellPoint): CellPoint => {
  const { cols, rows } = core.pattern.grid;
  return { col: Math.max(0, Math.min(cols - 1, cell.col)), row: Math.max(0, Math.min(rows - 1, cell.row)) };
};

/**
 * Where the cursor starts from: the cursor, else the hovered cell, else the
 * last tapped cell, else the view's centre. A keyboard selection passes over
 * the hovered cell: the pointer merely resting somewhere must not move the
 * corner the user tapped.
 */
const origin = (core: EditorCore, from: { readonly hover: boolean } = { hover: true }): CellPoint =>
  core.ui.cursor ?? (from.hover ? core.pointer.hoverCell : null) ?? core.pointer.lastTapped ?? viewCentreCell(core);

/** Pans the least that keeps the cell's box 24 pixels inside the canvas. */
export function ensureVisible(core: EditorCore, cell: CellPoint): void {
  const r = core.renderer;
  const canvas = core.hooks.getCanvasRect?.();
  if (!r || !canvas) return;
  const box = r.clientRectForCell(cell.col, cell.row);
  const shift = (start: number, size: number, lo: number, span: number): number => {
    if (start < lo + VIEW_MARGIN_PX) return lo + VIEW_MARGIN_PX - start;
    const over = start + size - (lo + span - VIEW_MARGIN_PX);
    return over > 0 ? -over : 0;
  };
  panBy(core, shift(box.x, box.width, canvas.left, canvas.width), shift(box.y, box.height, canvas.top, canvas.height));
}

/** The cell becomes the cursor and the last tapped cell, is kept in view and is announced with its colour. */
export function setCursor(core: EditorCore, cell: CellPoint): void {
  const at = clampCell(core, cell);
  core.pointer.lastTapped = at;
  ensureVisible(core, at);
  const shown = displayCell(core.pattern, at);
  const key = core.pattern.cells[at.row * core.pattern.grid.cols + at.col];
  const color = key === 0 ? core.t("canvas.cursor.empty") : core.colorName(key);
  core.store.set({ cursor: at, announce: core.t("canvas.cursor", { row: shown.row, col: shown.col, color }) });
  core.markStatusDirty();
}

export function moveCursor(core: EditorCore, dx: number, dy: number): void {
  const from = origin(core);
  setCursor(core, { col: from.col + dx, row: from.row + dy });
}

/** The keyboard selection's fixed corner, while the selection is still the one it made. */
function selectAnchor(core: EditorCore): CellPoint | undefined {
  const anchor = core.tools.selectAnchor;
  if (anchor && core.doc.selection === anchor.made) return anchor.cell;
  core.tools.selectAnchor = null;
  return undefined;
}

/**
 * Shift+arrow with the select tool: the selection becomes the rectangle
 * from a fixed corner (the cursor's cell when it starts) to the cursor,
 * which moves a cell. A floating block is placed first.
 */
export function extendSelection(core: EditorCore, dx: number, dy: number): void {
  core.commitFloat();
  const from = origin(core, { hover: false });
  const anchor = selectAnchor(core) ?? clampCell(core, from);
  const to = clampCell(core, { col: from.col + dx, row: from.row + dy });
  const { cols, rows } = core.pattern.grid;
  core.doc.setSelection(boxMask(anchor.col, anchor.row, to.col, to.row, cols, rows));
  core.tools.selectAnchor = core.doc.selection ? { cell: anchor, made: core.doc.selection } : null;
  setCursor(core, to);
}

/**
 * An arrow key. With the select tool: Shift extends a selection made from
 * the keyboard (or starts one when nothing is selected) by a cell; else a
 * selection (or floating block) that may be edited moves as a floating
 * block, ten cells with Shift. Otherwise the cursor moves, ten cells with
 * Shift.
 */
export function arrowKey(core: EditorCore, dx: number, dy: number, shifted: boolean): void {
  const n = shifted ? SHIFT_STEP : 1;
  if (core.ui.tool === "select") {
    if (shifted && (selectAnchor(core) || !hasSelection(core))) {
      extendSelection(core, dx, dy);
      return;
    }
    if (hasSelection(core) && canEdit(core) && nudge(core, dx * n, dy * n)) return;
  }
  core.tools.selectAnchor = null;
  moveCursor(core, dx * n, dy * n);
}

export function cursorTo(core: EditorCore, target: CursorTarget): void {
  const { cols, rows } = core.pattern.grid;
  const from = origin(core);
  const cells: Record<CursorTarget, CellPoint> = {
    rowStart: { col: 0, row: from.row },
    rowEnd: { col: cols - 1, row: from.row },
    topLeft: { col: 0, row: 0 },
    bottomRight: { col: cols - 1, row: rows - 1 },
  };
  setCursor(core, cells[target]);
}

/** A page up (−1) or down (+1): the visible rows less one, at least one. */
export function pageCursor(core: EditorCore, direction: 1 | -1): void {
  const range = core.renderer?.visibleRange();
  const rows = range ? Math.max(1, range.row1 - range.row0 - 1) : PAGE_ROWS_WITHOUT_VIEW;
  moveCursor(core, 0, direction * rows);
}
