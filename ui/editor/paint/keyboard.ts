import { setCells, type PaletteKey } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { mirrorIndices } from "../raster";
import { eraseKey } from "../tools/colors";
import { cellsToWrite } from "./cells";
import { drawLabel, eraseLabel, shapeLabel } from "./labels";
import { setLastPainted } from "./paint-state";
import { shapeCells } from "./shapes";
import { performCommand } from "../gateway/run";

/** The cell at the middle of the canvas (the chart's middle without a canvas). */
export function viewCentreCell(core: EditorCore): CellPoint {
  const rect = core.hooks.getCanvasRect?.();
  const hit = rect
    ? core.renderer?.cellAtClientPoint(rect.left + rect.width / 2, rect.top + rect.height / 2, { offGrid: "clamp" })
    : null;
  const { cols, rows } = core.pattern.grid;
  return hit ? { col: hit.col, row: hit.row } : { col: Math.floor(cols / 2), row: Math.floor(rows / 2) };
}

/** Draws or erases one cell (and its mirror images) as one undo step; the cell is remembered as the last painted. */
export function paintCell(core: EditorCore, cell: CellPoint, mode: "draw" | "erase"): void {
  const ui = core.ui;
  const key = mode === "draw" ? ui.currentKey : eraseKey(core);
  if (mode === "draw" && key === 0) return;
  const { cols, rows } = core.pattern.grid;
  const only = mode === "erase" && ui.eraseOnlyCurrent ? ui.currentKey : null;
  const cells = cellsToWrite(
    core.pattern.cells,
    mirrorIndices([cell.row * cols + cell.col], cols, rows, ui.mirror),
    key,
    only,
  );
  if (cells.length === 0) return;
  const label = mode === "draw" ? drawLabel(core, cells.length, key) : eraseLabel(core, cells.length);
  if (performCommand(core, setCells(cells, key as PaletteKey), label)) setLastPainted(core.tools, core.pattern, cell);
}

/** A keyboard shape: the first press sets its corner, the second draws it to the cell. */
export function shapeKey(core: EditorCore, cell: CellPoint): void {
  const anchor = core.tools.shapeAnchor;
  if (!anchor) {
    core.tools.shapeAnchor = cell;
    return;
  }
  core.tools.shapeAnchor = null;
  const ui = core.ui;
  if (ui.currentKey === 0) return;
  const { cols, rows } = core.pattern.grid;
  const spec = {
    kind: ui.shapeKind,
    keepEven: ui.shapeKeepEven,
    fromCenter: ui.shapeFromCenter,
    filled: ui.shapeFilled,
    cols,
    rows,
    mirror: ui.mirror,
  };
  performCommand(
    core,
    setCells(shapeCells(anchor, cell, spec), ui.currentKey as PaletteKey),
    shapeLabel(core, ui.shapeKind, ui.currentKey),
  );
}
