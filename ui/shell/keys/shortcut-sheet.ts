import {
  describeCommand,
  isCommandVisible,
  stripMnemonic,
  type CommandDefinition,
  type CommandRegistry,
  type CommandView,
  type Platform,
} from "../commands";
import type { Translate } from "../text";

/** A menu of the application menu table as the sheet reads it: plain items are command ids. */
export interface SheetMenu {
  readonly labelKey: string;
  readonly items: readonly unknown[];
}

export interface SheetSection {
  readonly title: string;
  readonly rows: readonly CommandView[];
}

/**
 * The shortcut sheet's sections: one per menu (its commands with a shortcut
 * shown on this platform), then "Commands" with every other listed command
 * that has one. Empty sections are left out.
 */
export function buildShortcutSheet(
  registry: Pick<CommandRegistry, "get" | "list">,
  menus: readonly SheetMenu[],
  t: Translate,
  platform: Platform,
): SheetSection[] {
  const placed = new Set<string>();
  const rowsOf = (definitions: readonly (CommandDefinition | undefined)[]) =>
    definitions
      .filter((d): d is CommandDefinition => isCommandVisible(d) && (d?.shortcuts?.length ?? 0) > 0)
      .map((d) => describeCommand(d, t, platform))
      .filter((view) => view.shortcut !== null);
  const sections: SheetSection[] = menus.map((menu) => {
    const ids = menu.items.filter((item): item is string => typeof item === "string");
    const rows = rowsOf(ids.map((id) => registry.get(id)));
    rows.forEach((row) => placed.add(row.id));
    return { title: stripMnemonic(t(menu.labelKey)), rows };
  });
  sections.push({ title: t("cp.group.commands"), rows: rowsOf(registry.list().filter((d) => !placed.has(d.id))) });
  return sections.filter((section) => section.rows.length > 0);
}
