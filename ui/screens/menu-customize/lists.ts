// The dialog's working copy of the three menu lists and the edits on it.
// Every edit answers a new list; nothing reaches the settings before Done.
import type { SettingsRecord } from "../../shell/settings";
import { MENU_CONTEXTS, type MenuContext } from "./actions";

export type MenuLists = Readonly<Record<MenuContext, readonly string[]>>;

export const listsFromSettings = (s: SettingsRecord): MenuLists => ({
  selection: s.selectionMenu,
  piece: s.pieceMenu,
  text: s.textMenu,
});

/** The three lists stored in one settings change. */
export const withLists = (s: SettingsRecord, lists: MenuLists): SettingsRecord => ({
  ...s,
  ...Object.fromEntries(MENU_CONTEXTS.map((c) => [c.setting, lists[c.id]])),
});

/** Ticking appends the id at the end (once); clearing removes it. */
export function tickAction(list: readonly string[], id: string, ticked: boolean): readonly string[] {
  if (ticked) return list.includes(id) ? list : [...list, id];
  return list.filter((entry) => entry !== id);
}

/** Takes the entry at `from` out and inserts it at `to`, limited to the list's length. */
export function moveEntry(list: readonly string[], from: number, to: number): readonly string[] {
  if (from < 0 || from >= list.length) return list;
  const rest = list.filter((_, i) => i !== from);
  const at = Math.max(0, Math.min(rest.length, to));
  if (at === from) return list;
  return [...rest.slice(0, at), list[from], ...rest.slice(at)];
}

/**
 * Where a dragged row goes: the number of the other rows whose vertical
 * middle lies above the pointer. `middles` are all rows' middles in list
 * order, the dragged row's among them.
 */
export function dragIndex(middles: readonly number[], dragged: number, pointerY: number): number {
  return middles.filter((middle, i) => i !== dragged && middle < pointerY).length;
}
