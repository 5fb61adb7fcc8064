// What the palette lists for a query, and what choosing an item records.
import type { CommandPaletteSettings, PaletteUsage } from "../settings";
import { PALETTE_GROUPS, searchPaletteItems, type PaletteGroup, type PaletteItem } from "./search";

export const RECENT_LIMIT = 20;
const RECENT_SHOWN = 5;
const SUGGESTED_SHOWN = 5;

/** An item as a row of the list: its group there may differ from its own (recent, suggested). */
export interface PaletteRow {
  readonly item: PaletteItem;
  readonly group: PaletteGroup;
}

/** With no query: what fits the moment (selection commands, recent choices, suggestions). */
function momentRows(
  items: readonly PaletteItem[],
  settings: CommandPaletteSettings,
  suggested: readonly string[],
): PaletteRow[] {
  const byId = new Map(items.map((item) => [item.id, item]));
  const rows: PaletteRow[] = items
    .filter((item) => item.group === "context")
    .map((item) => ({ item, group: "context" }));
  const listed = new Set(rows.map((row) => row.item.id));
  const take = (ids: readonly string[], group: PaletteGroup, limit: number, accept: (item: PaletteItem) => boolean) => {
    let taken = 0;
    for (const id of ids) {
      const item = byId.get(id);
      if (taken === limit || !item || listed.has(id) || !accept(item)) continue;
      rows.push({ item, group });
      listed.add(id);
      taken++;
    }
  };
  take(settings.recent, "recent", RECENT_SHOWN, () => true);
  take(suggested, "suggested", SUGGESTED_SHOWN, (item) => item.enabled);
  return rows;
}

/**
 * The rows for `query`: ranked matches grouped, or, when nothing matches,
 * the one row that searches the help center. Groups follow the display
 * order, except that a group whose best match stands higher comes first, so
 * the first row, the one Enter runs, is always the best answer.
 */
export function paletteRows(
  items: readonly PaletteItem[],
  query: string,
  settings: CommandPaletteSettings,
  now: number,
  suggested: readonly string[],
  helpSearch: (query: string) => PaletteItem,
): PaletteRow[] {
  const trimmed = query.trim();
  if (trimmed === "") return momentRows(items, settings, suggested);
  const ranked = searchPaletteItems(items, trimmed, settings.usage, now);
  if (ranked.length === 0) return [{ item: helpSearch(trimmed), group: "help" }];
  const best = new Map<PaletteGroup, number>();
  for (const { item, standing } of ranked) if (!best.has(item.group)) best.set(item.group, standing);
  const order = (group: PaletteGroup) => PALETTE_GROUPS.indexOf(group);
  // A stable sort keeps the ranking inside each group.
  return ranked
    .map(({ item }) => ({ item, group: item.group }))
    .sort((a, b) => best.get(b.group)! - best.get(a.group)! || order(a.group) - order(b.group));
}

/** The palette settings after `id` was chosen at `now`: one more use, first among the recent ids. */
export function recordChoice(settings: CommandPaletteSettings, id: string, now: number): CommandPaletteSettings {
  const before: PaletteUsage | undefined = Object.hasOwn(settings.usage, id) ? settings.usage[id] : undefined;
  return {
    recent: [id, ...settings.recent.filter((other) => other !== id)].slice(0, RECENT_LIMIT),
    usage: { ...settings.usage, [id]: { count: (before?.count ?? 0) + 1, last: now } },
  };
}
