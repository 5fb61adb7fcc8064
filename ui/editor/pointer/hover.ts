import type { CellPoint } from "../../render";
import type { EditorController } from "../controller/controller";
import { sameCell } from "../helpers";
import { cellAtClientPoint } from "./cells";
import { pointerState, type ClientPoint } from "./pointer-state";

/**
 * The canvas cursor for a point over a cell, first match; none while the
 * chart cannot be edited. Of the cases the canvas knows, the no-stitch tool
 * over a cell shows the highlighter; floating pieces and drafts bring their
 * own cases with them.
 */
export function cursorAt(ctl: EditorController, _point: ClientPoint, cell: CellPoint | null): string | null {
  if (!ctl.canEdit()) return null;
  if (ctl.ui.tool === "noStitch" && cell) return "highlighter";
  return null;
}

/** Tells the canvas only when the cursor's name changed. */
export function setCanvasCursor(ctl: EditorController, name: string | null): void {
  const state = pointerState(ctl);
  if (state.canvasCursor === name) return;
  state.canvasCursor = name;
  state.onCanvasCursor?.(name);
}

/** The canvas sets the hook that shows the cursor (null hands it back). */
export function setCanvasCursorHook(ctl: EditorController, hook: ((name: string | null) => void) | null): void {
  pointerState(ctl).onCanvasCursor = hook;
}

/** Recomputed from the last pointer or hover point; left alone while a session runs, cleared without a point. */
export function refreshCanvasCursor(ctl: EditorController): void {
  if (ctl.session) return;
  const state = pointerState(ctl);
  const point = state.lastPointer ?? state.lastHover;
  if (!point) {
    setCanvasCursor(ctl, null);
    return;
  }
  setCanvasCursor(ctl, cursorAt(ctl, point, cellAtClientPoint(ctl, point.x, point.y)));
}

function setHoverCell(ctl: EditorController, cell: CellPoint | null): void {
  if (sameCell(cell, ctl.hoverCell)) return;
  ctl.hoverCell = cell;
  ctl.renderer?.setHover(cell);
  ctl.markStatusDirty();
}

/** The pointer moves over the canvas with no button down. */
export function hover(ctl: EditorController, x: number, y: number): void {
  const point = { x, y };
  pointerState(ctl).lastHover = point;
  const cell = cellAtClientPoint(ctl, x, y);
  setCanvasCursor(ctl, cursorAt(ctl, point, cell));
  setHoverCell(ctl, cell);
}

/** The pointer left the canvas. */
export function hoverEnd(ctl: EditorController): void {
  pointerState(ctl).lastHover = null;
  setCanvasCursor(ctl, null);
  setHoverCell(ctl, null);
}
