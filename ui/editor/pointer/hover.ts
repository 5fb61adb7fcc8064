import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { sameCell } from "../helpers";
import type { ClientPoint } from "../core/slices";
import { cellAtClientPoint, hitAt } from "../core/hit";
import { backstitchHover } from "../stitches/backstitch";
import { canEdit } from "../gateway/editability";
import { thingHover } from "../selection/thing";

/**
 * The canvas cursor for a point over a cell, first match; none while the
 * chart cannot be edited. Of the cases the canvas knows, the no-stitch tool
 * over a cell shows the highlighter; floating pieces and drafts bring their
 * own cases with them.
 */
export function cursorAt(core: EditorCore, _point: ClientPoint, cell: CellPoint | null): string | null {
  if (!canEdit(core)) return null;
  if (core.ui.tool === "noStitch" && cell) return "highlighter";
  return null;
}

/** Tells the canvas only when the cursor's name changed. */
export function setCanvasCursor(core: EditorCore, name: string | null): void {
  const state = core.pointer;
  if (state.canvasCursor === name) return;
  state.canvasCursor = name;
  state.onCanvasCursor?.(name);
}

/** Recomputed from the last pointer or hover point; left alone while a session runs, cleared without a point. */
export function refreshCanvasCursor(core: EditorCore): void {
  if (core.live.session) return;
  const state = core.pointer;
  const point = state.lastPointer ?? state.lastHover;
  if (!point) {
    setCanvasCursor(core, null);
    return;
  }
  setCanvasCursor(core, cursorAt(core, point, cellAtClientPoint(core, point.x, point.y)));
}

function setHoverCell(core: EditorCore, cell: CellPoint | null): void {
  if (sameCell(cell, core.pointer.hoverCell)) return;
  core.pointer.hoverCell = cell;
  core.renderer?.setHover(cell);
  core.markStatusDirty();
}

/** The pointer moves over the canvas with no button down. */
export function hover(core: EditorCore, x: number, y: number): void {
  const point = { x, y };
  core.pointer.lastHover = point;
  const cell = cellAtClientPoint(core, x, y);
  setCanvasCursor(core, cursorAt(core, point, cell));
  const moved = !sameCell(cell, core.pointer.hoverCell);
  setHoverCell(core, cell);
  backstitchHover(core, hitAt(core, x, y));
  if (moved) thingHover(core, cell);
}

/** The pointer left the canvas. */
export function hoverEnd(core: EditorCore): void {
  core.pointer.lastHover = null;
  setCanvasCursor(core, null);
  setHoverCell(core, null);
  backstitchHover(core, null);
  thingHover(core, null);
}
