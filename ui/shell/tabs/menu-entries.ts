/** One line of a popup menu. */
export type MenuEntry =
  | {
      readonly kind: "item";
      readonly label: string;
      readonly icon?: string;
      readonly shortcut?: string | null;
      readonly disabled?: boolean;
      /** Present on entries that show a check state. */
      readonly checked?: boolean;
      readonly run: () => void;
    }
  | { readonly kind: "separator" }
  /** A titled group of entries (a tab's own entries inside the More menu). */
  | { readonly kind: "group"; readonly label: string; readonly entries: readonly MenuEntry[] };

export const SEPARATOR: MenuEntry = { kind: "separator" };

/** Drops separators at the ends and doubled ones, so hidden entries never leave gaps. */
export function tidyEntries(entries: readonly MenuEntry[]): MenuEntry[] {
  const out: MenuEntry[] = [];
  for (const entry of entries) {
    if (entry.kind === "separator" && (out.length === 0 || out.at(-1)?.kind === "separator")) continue;
    out.push(entry);
  }
  if (out.at(-1)?.kind === "separator") out.pop();
  return out;
}
