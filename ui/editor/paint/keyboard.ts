import { setCells, type PaletteKey } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../controller/core";
import { trackingLocked } from "../gateway/editability";
import { mirrorIndices } from "../raster";
import { eraseKey } from "../tools/colors";
import { cellsToWrite } from "./cells";
import { fillAt } from "./fill";
import { drawLabel, eraseLabel, shapeLabel } from "./labels";
import { setLastPainted } from "./paint-state";
import { pickAt } from "./pick";
import { shapeCells } from "./shapes";
import { blockedEdit } from "../gateway/editability";
import { performCommand } from "../gateway/run";
import { trackTap } from "../gateway/tracking";
import { stitchAtCursor } from "../stitches/keyboard";
import { assertNever } from "../../base/never";

/** The cell at the middle of the canvas (the chart's middle without a canvas). */
export function viewCentreCell(core: EditorCore): CellPoint {
  const rect = core.hooks.getCanvasRect?.();
  const hit = rect ? core.renderer?.cellAtClientPoint(rect.left + rect.width / 2, rect.top + rect.height / 2, { offGrid: "clamp" }) : null;
  const { cols, rows } = core.pattern.grid;
  return hit ? { col: hit.col, row: hit.row } : { col: Math.floor(cols / 2), row: Math.floor(rows / 2) };
}

function paintCell(core: EditorCore, cell: CellPoint, mode: "draw" | "erase"): void {
  const ui = core.ui;
  const key = mode === "draw" ? ui.currentKey : eraseKey(core);
  if (mode === "draw" && key === 0) return;
  const { cols, rows } = core.pattern.grid;
  const only = mode === "erase" && ui.eraseOnlyCurrent ? ui.currentKey : null;
  const cells = cellsToWrite(core.pattern.cells, mirrorIndices([cell.row * cols + cell.col], cols, rows, ui.mirror), key, only);
  if (cells.length === 0) return;
  const label = mode === "draw" ? drawLabel(core, cells.length, key) : eraseLabel(core, cells.length);
  if (performCommand(core, setCells(cells, key as PaletteKey), label)) setLastPainted(core.tools, core.pattern, cell);
}

function shapeKey(core: EditorCore, cell: CellPoint): void {
  const anchor = core.tools.shapeAnchor;
  if (!anchor) {
    core.tools.shapeAnchor = cell;
    return;
  }
  core.tools.shapeAnchor = null;
  const ui = core.ui;
  if (ui.currentKey === 0) return;
  const { cols, rows } = core.pattern.grid;
  const spec = { kind: ui.shapeKind, keepEven: ui.shapeKeepEven, fromCenter: ui.shapeFromCenter, filled: ui.shapeFilled, cols, rows, mirror: ui.mirror };
  performCommand(core, setCells(shapeCells(anchor, cell, spec), ui.currentKey as PaletteKey), shapeLabel(core, ui.shapeKind, ui.currentKey));
}

/**
 * Enter or Space on the canvas: the current tool acts on the keyboard
 * cursor's cell (the view's middle cell when there is no cursor yet); the
 * part-stitch and backstitch tools act at its top-left. While
 * the progress tracker locks the chart the cell goes to the tracker; a
 * floating block is placed first. Answers whether the key was used.
 */
export function applyAtCursor(core: EditorCore): boolean {
  const cursor = core.ui.cursor;
  if (trackingLocked(core)) {
    trackTap(core, cursor ?? viewCentreCell(core));
    return true;
  }
  if (core.live.float) {
    core.commitFloat();
    return true;
  }
  if (core.live.draft) {
    core.finishDraft();
    return true;
  }
  const cell = cursor ?? viewCentreCell(core);
  if (!cursor) core.store.set({ cursor: cell });
  switch (core.ui.tool) {
    case "draw":
    case "erase":
      if (!blockedEdit(core)) paintCell(core, cell, core.ui.tool);
      return true;
    case "fill":
      fillAt(core, cell, false);
      return true;
    case "pick":
      pickAt(core, cell, true);
      return true;
    case "shapes":
      if (!blockedEdit(core)) shapeKey(core, cell);
      return true;
    case "select":
    case "noStitch":
    case "gradient":
    case "fractional":
    case "backstitch":
    case "text":
    case "border":
      return stitchAtCursor(core, cell);
    default:
      return assertNever(core.ui.tool, "tool");
  }
}
