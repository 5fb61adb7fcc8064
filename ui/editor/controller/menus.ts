import type { CellPoint } from "../../render";
import type { HostMenuEntry } from "../host/props";
import { pieceOf } from "../selection/float";
import { cellMenuItems, cellMenuKind } from "./cell-menus";
import type { EditorCore } from "../core/core";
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

function hostEntries(items: readonly ContextMenuItem[]): HostMenuEntry[] {
  const out: HostMenuEntry[] = [];
  items.forEach((item, index) => {
    if (item.separatorBefore && index > 0) out.push({ kind: "separator" });
    out.push({
      kind: item.run ? "action" : "command",
      command: item.commandId,
      ...(item.run ? { onSelect: item.run } : {}),
      ...(item.disabledReasonKey ? { disabled: true, disabledReasonKey: item.disabledReasonKey } : {}),
      labelKey: item.labelKey,
      ...(item.args !== undefined ? { args: item.args } : {}),
      ...(item.labelVars ? { labelVars: item.labelVars } : {}),
      ...(item.onPreview ? { onPreview: item.onPreview } : {}),
    });
  });
  return out;
}

/** Shows a menu through the host's service when it has one, else as the editor's own. */
export function showMenu(
  core: EditorCore,
  items: readonly ContextMenuItem[],
  x: number,
  y: number,
  returnFocus: HTMLElement | null,
  titleKey: string,
  titleVars?: Readonly<Record<string, string | number>>,
): void {
  const host = core.props.showContextMenu;
  const title = core.t(titleKey, titleVars);
  if (host) host({ x, y, entries: hostEntries(items), returnFocus, label: title });
  else core.store.set({ contextMenu: { x, y, items, returnFocus, title } });
}

/** The menu of a cell (followed by the chart menu), or the chart menu alone without a cell. */
export function openContextMenu(core: EditorCore, cell: CellPoint | null, x: number, y: number, returnFocus: HTMLElement | null = null): void {
  if (!cell) {
    showMenu(core, CHART_MENU, x, y, returnFocus, "canvas.contextMenu");
    return;
  }
  core.pointer.lastTapped = cell;
  const [first, ...rest] = CHART_MENU;
  const kind = cellMenuKind(core, cell);
  const piece = kind === "piece" ? pieceOf(core)?.piece : undefined;
  const title = piece ? "piece.menu" : kind === "selection" ? "selectionMenu.label" : "canvas.contextMenu";
  showMenu(core, [...cellMenuItems(core, cell), { ...first, separatorBefore: true }, ...rest], x, y, returnFocus, title, piece ? { name: piece.name } : undefined);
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

export function closeContextMenu(core: EditorCore): void {
  core.store.set({ contextMenu: null });
}
