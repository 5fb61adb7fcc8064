import type { HostMenuEntry } from "../host/props";
import type { EditorCore } from "./core";
import type { ContextMenuItem } from "./ui-state";

// How a menu reaches the screen: the host's menu service when it gives
// one, else the editor's own menu in the view state.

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

export function closeContextMenu(core: EditorCore): void {
  core.store.set({ contextMenu: null });
}
