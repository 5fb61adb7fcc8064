import type { CellPoint } from "../../render";
import type { HostMenuEntry } from "../host/props";
import type { EditorController } from "./controller";
import type { ContextMenuItem } from "./ui-state";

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
      kind: "command",
      command: item.commandId,
      labelKey: item.labelKey,
      ...(item.args !== undefined ? { args: item.args } : {}),
      ...(item.labelVars ? { labelVars: item.labelVars } : {}),
      ...(item.onPreview ? { onPreview: item.onPreview } : {}),
    });
  });
  return out;
}

/** Shows a menu through the host's service when it has one, else as the editor's own. */
export function showMenu(ctl: EditorController, items: readonly ContextMenuItem[], x: number, y: number, returnFocus: HTMLElement | null, titleKey: string): void {
  const host = ctl.props.showContextMenu;
  if (host) host({ x, y, entries: hostEntries(items), returnFocus, label: ctl.t(titleKey) });
  else ctl.store.set({ contextMenu: { x, y, items, returnFocus } });
}

export function openContextMenu(ctl: EditorController, cell: CellPoint | null, x: number, y: number, returnFocus: HTMLElement | null = null): void {
  if (cell) ctl.lastTapped = cell;
  showMenu(ctl, CHART_MENU, x, y, returnFocus, "canvas.contextMenu");
}

/** The menu key: at the keyboard cursor, else the view's centre. */
export function openContextMenuAtCursor(ctl: EditorController, returnFocus: HTMLElement | null = null): void {
  const r = ctl.renderer;
  const cell = ctl.ui.cursor;
  if (r && cell) {
    const box = r.clientRectForCell(cell.col, cell.row);
    openContextMenu(ctl, cell, box.x + box.width / 2, box.y + box.height / 2, returnFocus);
    return;
  }
  const rect = ctl.getCanvasRect?.();
  const x = rect ? rect.left + rect.width / 2 : 0;
  const y = rect ? rect.top + rect.height / 2 : 0;
  openContextMenu(ctl, null, x, y, returnFocus);
}

export function closeContextMenu(ctl: EditorController): void {
  ctl.store.set({ contextMenu: null });
}
