// The font list's items, groups, kind chips and clarity badges, over the
// fonts this build has: the built-in stitch alphabets and outline fonts and
// the alphabets the chart carries.
import { builtinFonts, type FontCategory, type StitchAlphabet } from "../../fonts";
import { builtinAlphabets } from "../../lettering";

export type FontKind = "blocky" | "sans" | "serif" | "display" | "script" | "mono";
export type FontHome = "stitching" | "yours";

export interface FontListItem {
  readonly id: string;
  readonly name: string;
  readonly home: FontHome;
  readonly kind: FontKind | null;
  readonly styles: number;
  readonly capitals: boolean;
  readonly bitmap?: StitchAlphabet;
  /** Readable minimum in rows; null when never clear. */
  readonly minRows: number | null;
  readonly note?: "chart";
}

const KIND_OF: Readonly<Record<FontCategory, FontKind>> = {
  DISPLAY: "display",
  SANS_SERIF: "sans",
  SERIF: "serif",
  HANDWRITING: "script",
};

/** The items in the list's order, each font id once. */
export function fontListItems(chartAlphabets: readonly StitchAlphabet[]): FontListItem[] {
  const items: FontListItem[] = [];
  const seen = new Set<string>();
  const add = (item: FontListItem): void => {
    if (seen.has(item.id)) return;
    seen.add(item.id);
    items.push(item);
  };
  const alphabetItem = (a: StitchAlphabet, home: FontHome): FontListItem => ({
    id: a.id,
    name: a.name,
    home,
    kind: "blocky",
    styles: 1,
    capitals: !Object.keys(a.glyphs).some((c) => c >= "a" && c <= "z"),
    bitmap: a,
    minRows: a.height,
    ...(home === "yours" ? { note: "chart" as const } : {}),
  });
  for (const a of builtinAlphabets()) add(alphabetItem(a, "stitching"));
  for (const f of builtinFonts()) {
    add({
      id: f.id,
      name: f.family,
      home: "stitching",
      kind: f.grid ? "blocky" : (KIND_OF[f.category] ?? "sans"),
      styles: f.files.bold ? 2 : 1,
      capitals: f.capitalsOnly,
      minRows: f.minReadableRows,
    });
  }
  for (const a of chartAlphabets) add(alphabetItem(a, "yours"));
  return items;
}

export type Badge = "clear" | "big";

/** Clear at a size: an alphabet from its height up, an outline font from its readable minimum. */
export function badgeOf(item: FontListItem, size: number): Badge {
  if (item.minRows === null) return "big";
  return item.minRows <= size ? "clear" : "big";
}

/** The badge's words and values. */
export function badgeText(
  item: FontListItem,
  size: number,
): { readonly key: string; readonly vars: Record<string, number> } {
  if (item.minRows === null) return { key: "fonts.badge.never", vars: {} };
  return badgeOf(item, size) === "clear"
    ? { key: "fonts.badge.clearAt", vars: { size } }
    : { key: "fonts.badge.clearFrom", vars: { min: item.minRows } };
}

export const KIND_CHIPS = ["all", "blocky", "sans", "serif", "script", "display"] as const;
export type KindChip = (typeof KIND_CHIPS)[number];

export interface ListFilter {
  readonly kind: KindChip;
  readonly query: string;
  readonly onlyClear: boolean;
  readonly size: number;
}

/** Every word of the query occurs in the lower-cased name, kind word and group word. */
export function matchesQuery(item: FontListItem, query: string, words: { kind: string; group: string }): boolean {
  const hay = `${item.name} ${words.kind} ${words.group}`.toLowerCase();
  return query
    .toLowerCase()
    .split(/\s+/)
    .filter((w) => w !== "")
    .every((w) => hay.includes(w));
}

/** The number of distinct fonts under each chip (mono only under "All"). */
export function chipCounts(items: readonly FontListItem[]): Record<KindChip, number> {
  const counts = Object.fromEntries(KIND_CHIPS.map((k) => [k, 0])) as Record<KindChip, number>;
  for (const item of items) {
    counts.all++;
    if (item.kind && item.kind !== "mono") counts[item.kind]++;
  }
  return counts;
}

export type GroupId = "favorites" | "recent" | "stitching" | "yours";

export interface FontGroup {
  readonly id: GroupId;
  readonly items: readonly FontListItem[];
}

/**
 * The groups in order: favourites and recents that pass the filters, then
 * the items by home. "Your fonts" is always there (to offer adding one).
 */
export function fontGroups(
  items: readonly FontListItem[],
  filter: ListFilter,
  prefs: { readonly favorites: readonly string[]; readonly recents: readonly string[] },
  recentCount: number,
  words: (item: FontListItem) => { kind: string; group: string },
): FontGroup[] {
  const passes = (item: FontListItem): boolean =>
    (filter.kind === "all" || item.kind === filter.kind) &&
    (!filter.onlyClear || badgeOf(item, filter.size) !== "big") &&
    matchesQuery(item, filter.query, words(item));
  const byId = new Map(items.map((i) => [i.id, i]));
  const pick = (ids: readonly string[]): FontListItem[] =>
    ids.map((id) => byId.get(id)).filter((i): i is FontListItem => i !== undefined && passes(i));
  const groups: FontGroup[] = [
    { id: "favorites", items: pick(prefs.favorites) },
    { id: "recent", items: pick(prefs.recents.slice(0, recentCount)) },
    { id: "stitching", items: items.filter((i) => i.home === "stitching" && passes(i)) },
    { id: "yours", items: items.filter((i) => i.home === "yours" && passes(i)) },
  ];
  return groups.filter((g) => g.items.length > 0 || g.id === "yours");
}
