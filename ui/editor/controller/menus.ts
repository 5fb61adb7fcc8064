import type { CellPoint } from "../../render";
import { pieceOf } from "../selection/float";
import { cellMenuItems, cellMenuKind } from "./cell-menus";
import type { EditorCore } from "../core/core";
import { showMenu } from "../core/menus";
import type { ContextMenuItem } from "../core/ui-state";

/**
 * The chart menu: the history and view commands of the editor's command
 * table. The cell, selection, piece and text menus join it with the
 * commands they run.
 */
export const CHART_MENU: readonly ContextMenuItem[] = [
  { commandId: "edit.undo", labelKey: "cmd.undo" },
  { commandId: "edit.redo", labelKey: "cmd.redo" },
  { commandId: "view.zoomIn", labelKey: "cmd.zoomIn", separatorBefore: true },
  { commandId: "view.zoomOut", labelKey: "cmd.zoomOut" },
  { commandId: "view.zoomFit", labelKey: "context.zoomFit" },
];

/** The menu of a cell (followed by the chart menu), or the chart menu alone without a cell. */
export function openContextMenu(
  core: EditorCore,
  cell: CellPoint | null,
  x: number,
  y: number,
  returnFocus: HTMLElement | null = null,
): void {
  if (!cell) {
    showMenu(core, CHART_MENU, x, y, returnFocus, "canvas.contextMenu");
    return;
  }
  core.pointer.lastTapped = cell;
  const [first, ...rest] = CHART_MENU;
  const kind = cellMenuKind(core, cell);
  const piece = kind === "piece" ? pieceOf(core)?.piece : undefined;
  const title = piece ? "piece.menu" : kind === "selection" ? "selectionMenu.label" : "canvas.contextMenu";
  showMenu(
    core,
    [...cellMenuItems(core, cell), { ...first, separatorBefore: true }, ...rest],
    x,
    y,
    returnFocus,
    title,
    piece ? { name: piece.name } : undefined,
  );
}

/** The first cell of the chart the floating piece covers, reading row by row. */
function pieceCell(core: EditorCore): CellPoint | null {
  const mask = pieceOf(core)?.footprint;
  if (!mask) return null;
  const { cols, rows } = core.pattern.grid;
  for (let i = 0; i < mask.mask.length; i++) {
    const col = mask.col + (i % mask.cols);
    const row = mask.row + Math.floor(i / mask.cols);
    if (mask.mask[i] && col >= 0 && row >= 0 && col < cols && row < rows) return { col, row };
  }
  return null;
}

/** The menu key: at the keyboard cursor, else on the floating piece, else the view's centre. */
export function openContextMenuAtCursor(core: EditorCore, returnFocus: HTMLElement | null = null): void {
  const r = core.renderer;
  const cell = core.ui.cursor ?? pieceCell(core);
  if (r && cell) {
    const box = r.clientRectForCell(cell.col, cell.row);
    openContextMenu(core, cell, box.x + box.width / 2, box.y + box.height / 2, returnFocus);
    return;
  }
  const rect = core.hooks.getCanvasRect?.();
  const x = rect ? rect.left + rect.width / 2 : 0;
  const y = rect ? rect.top + rect.height / 2 : 0;
  openContextMenu(core, null, x, y, returnFocus);
}
