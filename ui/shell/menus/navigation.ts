import type { MenuItemModel } from "./model";

export type NavigationKey = "next" | "previous" | "first" | "last";

/** Indices of the entries the keyboard visits: items and submenus (disabled ones too). */
const stops = (items: readonly MenuItemModel[]) =>
  items.flatMap((item, index) => (item.kind === "item" || item.kind === "submenu" ? [index] : []));

/** The entry the arrow, Home or End key moves to, cyclically; from none, down goes to the first and up to the last. */
export function nextIndex(items: readonly MenuItemModel[], active: number, key: NavigationKey): number {
  const list = stops(items);
  if (list.length === 0) return -1;
  const at = list.indexOf(active);
  if (key === "first" || (key === "next" && at < 0)) return list[0];
  if (key === "last" || (key === "previous" && at < 0)) return list[list.length - 1];
  return list[(at + (key === "next" ? 1 : -1) + list.length) % list.length];
}

const mnemonicOf = (item: MenuItemModel): string =>
  (item.kind === "item" || item.kind === "submenu") && item.mnemonicIndex >= 0
    ? (item.label[item.mnemonicIndex] ?? "").toLowerCase()
    : "";

/**
 * The entry a typed letter moves to: the next entry with that mnemonic after
 * the active one (chosen at once when it is the only one); without such an
 * entry, the next whose label starts with the letter.
 */
export function nextByLetter(
  items: readonly MenuItemModel[],
  active: number,
  letter: string,
): { index: number; only: boolean } {
  const list = stops(items);
  const after = (matches: readonly number[]) => matches.find((index) => index > active) ?? matches[0] ?? -1;
  const byMnemonic = list.filter((index) => mnemonicOf(items[index]) === letter);
  if (byMnemonic.length > 0) return { index: after(byMnemonic), only: byMnemonic.length === 1 };
  const startsWith = (index: number) => {
    const item = items[index];
    return (item.kind === "item" || item.kind === "submenu") && item.label.toLowerCase().startsWith(letter);
  };
  return { index: after(list.filter(startsWith)), only: false };
}
