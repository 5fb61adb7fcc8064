import { setCells, type PaletteKey } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorController } from "../controller/controller";
import { trackingLocked } from "../gateway/editability";
import { mirrorIndices } from "../raster";
import { eraseKey } from "../tools/colours";
import { cellsToWrite } from "./cells";
import { fillAt } from "./fill";
import { drawLabel, eraseLabel, shapeLabel } from "./labels";
import { setLastPainted } from "./paint-state";
import { pickAt } from "./pick";
import { shapeCells } from "./shapes";

/** The cell at the middle of the canvas (the chart's middle without a canvas). */
export function viewCentreCell(ctl: EditorController): CellPoint {
  const rect = ctl.getCanvasRect?.();
  const hit = rect ? ctl.renderer?.cellAtClientPoint(rect.left + rect.width / 2, rect.top + rect.height / 2, { clamp: true }) : null;
  const { cols, rows } = ctl.pattern.grid;
  return hit ? { col: hit.col, row: hit.row } : { col: Math.floor(cols / 2), row: Math.floor(rows / 2) };
}

function paintCell(ctl: EditorController, cell: CellPoint, mode: "draw" | "erase"): void {
  const ui = ctl.ui;
  const key = mode === "draw" ? ui.currentKey : eraseKey(ctl);
  if (mode === "draw" && key === 0) return;
  const { cols, rows } = ctl.pattern.grid;
  const only = mode === "erase" && ui.eraseOnlyCurrent ? ui.currentKey : null;
  const cells = cellsToWrite(ctl.pattern.cells, mirrorIndices([cell.row * cols + cell.col], cols, rows, ui.mirror), key, only);
  if (cells.length === 0) return;
  const label = mode === "draw" ? drawLabel(ctl, cells.length, key) : eraseLabel(ctl, cells.length);
  if (ctl.perform(setCells(cells, key as PaletteKey), label)) setLastPainted(ctl, cell);
}

function shapeKey(ctl: EditorController, cell: CellPoint): void {
  const anchor = ctl.shapeAnchor;
  if (!anchor) {
    ctl.shapeAnchor = cell;
    return;
  }
  ctl.shapeAnchor = null;
  const ui = ctl.ui;
  if (ui.currentKey === 0) return;
  const { cols, rows } = ctl.pattern.grid;
  const spec = { kind: ui.shapeKind, keepEven: ui.shapeKeepEven, fromCenter: ui.shapeFromCenter, filled: ui.shapeFilled, cols, rows, mirror: ui.mirror };
  ctl.perform(setCells(shapeCells(anchor, cell, spec), ui.currentKey as PaletteKey), shapeLabel(ctl, ui.shapeKind, ui.currentKey));
}

/**
 * Enter or Space on the canvas: the current tool acts on the keyboard
 * cursor's cell (the view's middle cell when there is no cursor yet). While
 * the progress tracker locks the chart the cell goes to the tracker; a
 * floating block is placed first. Answers whether the key was used.
 */
export function applyAtCursor(ctl: EditorController): boolean {
  const cursor = ctl.ui.cursor;
  if (trackingLocked(ctl)) {
    ctl.trackTap(cursor ?? viewCentreCell(ctl));
    return true;
  }
  if (ctl.float) {
    ctl.commitFloat();
    return true;
  }
  if (ctl.draft) {
    ctl.finishDraft();
    return true;
  }
  const cell = cursor ?? viewCentreCell(ctl);
  if (!cursor) ctl.store.set({ cursor: cell });
  switch (ctl.ui.tool) {
    case "draw":
    case "erase":
      if (!ctl.blockedEdit()) paintCell(ctl, cell, ctl.ui.tool);
      return true;
    case "fill":
      fillAt(ctl, cell, false);
      return true;
    case "pick":
      pickAt(ctl, cell, true);
      return true;
    case "shapes":
      if (!ctl.blockedEdit()) shapeKey(ctl, cell);
      return true;
    default:
      return false;
  }
}
