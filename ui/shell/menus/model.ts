/** What every popup shows: items, submenus, separators and headings. */
export type MenuItemModel = MenuItem | MenuSubmenu | MenuSeparator | MenuHeading;

export interface MenuItem {
  readonly kind: "item";
  readonly id: string;
  readonly label: string;
  /** Index of the mnemonic letter in `label`; −1 for none. */
  readonly mnemonicIndex: number;
  readonly icon?: string;
  /** A CSS colour shown as a small square. */
  readonly swatch?: string;
  readonly shortcut?: string | null;
  /** Absent on items that are no toggles. */
  readonly checked?: boolean;
  readonly disabled?: boolean;
  readonly reason?: string | null;
  readonly danger?: boolean;
  readonly note?: string;
  readonly detail?: string;
  readonly onSelect: () => void;
  /** Told true while the item is the active one, false when it stops being. */
  readonly onPreview?: (active: boolean) => void;
}

export interface MenuSubmenu {
  readonly kind: "submenu";
  readonly id: string;
  readonly label: string;
  readonly mnemonicIndex: number;
  readonly icon?: string;
  readonly swatch?: string;
  readonly disabled?: boolean;
  readonly reason?: string | null;
  readonly items: readonly MenuItemModel[];
}

export interface MenuSeparator {
  readonly kind: "separator";
  readonly id: string;
}

export interface MenuHeading {
  readonly kind: "heading";
  readonly id: string;
  readonly label: string;
}

/** Removes separators at the start, after another separator, and at the end. */
export function tidySeparators<T extends { readonly kind: string }>(
  items: readonly T[],
  trailingHeadings = false,
): T[] {
  const out: T[] = [];
  for (const item of items) {
    if (item.kind === "separator" && (out.length === 0 || out.at(-1)?.kind === "separator")) continue;
    out.push(item);
  }
  while (out.length > 0 && (out.at(-1)?.kind === "separator" || (trailingHeadings && out.at(-1)?.kind === "heading")))
    out.pop();
  return out;
}
