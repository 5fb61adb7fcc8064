// The font list's items, groups, kind chips and clarity badges, over the
// fonts this build has: the built-in stitch alphabets and outline fonts,
// the alphabets the chart carries, the user's font files, the font files the
// chart carries, the downloaded web fonts and the fonts installed on the
// computer.
import {
  builtinFonts,
  type EmbeddedFontInfo,
  type FontCategory,
  type FontMeasureFacts,
  type StitchAlphabet,
  type SystemFontFamily,
} from "../../fonts";
import type { DownloadedFontRecord, UserFontRecord, WebFontEntry } from "../../fonts/stores";
import { builtinAlphabets } from "../../lettering";

export type FontKind = "blocky" | "sans" | "serif" | "display" | "script" | "mono";
export type FontHome = "stitching" | "yours" | "downloaded" | "computer";

export interface FontListItem {
  readonly id: string;
  readonly name: string;
  readonly home: FontHome;
  readonly kind: FontKind | null;
  readonly styles: number;
  readonly capitals: boolean;
  readonly bitmap?: StitchAlphabet;
  /** Readable minimum in rows; null when never clear, undefined while unmeasured. */
  readonly minRows: number | null | undefined;
  readonly note?: "made" | "chart" | "carried" | { readonly file: string };
  /** The key its readable minimum is measured under (fonts that are not built in). */
  readonly measureKey?: string;
}

/** The key a web-font family's measure is kept under, the same whether it is downloaded or only previewed. */
export const downloadedMeasureKey = (familyId: string): string => `dl:${familyId}`;

/** The fonts beyond the built-in ones, and what measuring has found of them. */
export interface FontListSources {
  /** The stitch alphabets of the user's object library. */
  readonly libraryAlphabets?: readonly StitchAlphabet[];
  readonly chartAlphabets: readonly StitchAlphabet[];
  readonly userFonts?: readonly UserFontRecord[];
  readonly carriedFonts?: readonly EmbeddedFontInfo[];
  /** The downloaded web-font families, with the web-font list's entry where it has one. */
  readonly downloaded?: readonly DownloadedFontRecord[];
  readonly webEntry?: (familyId: string) => WebFontEntry | null;
  /** The installed families, once their list is ready. */
  readonly systemFamilies?: readonly SystemFontFamily[];
  readonly measured?: (key: string) => FontMeasureFacts | undefined;
}

const SYSTEM_KINDS: readonly string[] = ["mono", "serif", "sans", "display", "script"];

/** The measure key of an installed family: its face closest to upright regular. */
export function systemMeasureKey(family: SystemFontFamily): string | undefined {
  const face = [...family.faces].sort(
    (a, b) =>
      Number(a.style !== "normal") - Number(b.style !== "normal") ||
      Math.abs(a.weight - 400) - Math.abs(b.weight - 400) ||
      Math.abs(a.stretch - 5) - Math.abs(b.stretch - 5),
  )[0];
  return face ? `sys:${face.key}` : undefined;
}

const KIND_OF: Readonly<Record<FontCategory | "MONOSPACE", FontKind>> = {
  DISPLAY: "display",
  SANS_SERIF: "sans",
  SERIF: "serif",
  HANDWRITING: "script",
  MONOSPACE: "mono",
};

const FONT_ROLES = ["regular", "bold", "italic", "boldItalic"] as const;

/** The items in the list's order, each font id once. */
export function fontListItems(sources: FontListSources): FontListItem[] {
  const { chartAlphabets } = sources;
  const items: FontListItem[] = [];
  const seen = new Set<string>();
  const add = (item: FontListItem): void => {
    if (seen.has(item.id)) return;
    seen.add(item.id);
    items.push(item);
  };
  const alphabetItem = (a: StitchAlphabet, home: FontHome, note?: "made" | "chart"): FontListItem => ({
    id: a.id,
    name: a.name,
    home,
    kind: "blocky",
    styles: 1,
    capitals: !Object.keys(a.glyphs).some((c) => c >= "a" && c <= "z"),
    bitmap: a,
    minRows: a.height,
    ...(note ? { note } : {}),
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
  for (const a of sources.libraryAlphabets ?? []) add(alphabetItem(a, "yours", "made"));
  for (const a of chartAlphabets) add(alphabetItem(a, "yours", "chart"));
  const measuredItem = (key: string | undefined, kind: FontKind | null) => {
    const facts = key ? sources.measured?.(key) : undefined;
    return { kind: facts?.pixel ? ("blocky" as const) : kind, minRows: facts?.minRows, measureKey: key };
  };
  for (const r of sources.userFonts ?? [])
    add({
      id: r.id,
      name: r.family,
      home: "yours",
      styles: 1,
      capitals: false,
      note: { file: r.fileName },
      ...measuredItem(r.id, null),
    });
  for (const f of sources.carriedFonts ?? [])
    add({
      id: f.id,
      name: f.family,
      home: "yours",
      styles: 1,
      capitals: false,
      note: "carried",
      ...measuredItem(f.id, null),
    });
  for (const r of sources.downloaded ?? []) {
    const id = `google:${r.familyId}`;
    if (!r.files.regular || seen.has(id)) continue;
    const entry = sources.webEntry?.(r.familyId) ?? null;
    const measured = measuredItem(downloadedMeasureKey(r.familyId), KIND_OF[r.categories[0] as FontCategory] ?? "sans");
    add({
      id,
      name: r.name,
      home: "downloaded",
      styles: entry?.styles?.includes("italic")
        ? entry.weights.length * 2
        : FONT_ROLES.filter((role) => r.files[role]).length,
      capitals: false,
      ...measured,
      ...(entry?.pixel ? { kind: "blocky" as const } : {}),
    });
  }
  for (const family of sources.systemFamilies ?? []) {
    const kind = SYSTEM_KINDS.includes(family.kind ?? "") ? (family.kind as FontKind) : "sans";
    add({
      id: `system:${family.family}`,
      name: family.family,
      home: "computer",
      styles: family.faces.length,
      capitals: false,
      ...measuredItem(systemMeasureKey(family), kind),
    });
  }
  return items;
}

export type Badge = "clear" | "big";

/** Clear at a size: an alphabet from its height up, an outline font from its readable minimum. */
export function badgeOf(item: FontListItem, size: number): Badge | "checking" {
  if (item.minRows === undefined) return "checking";
  if (item.minRows === null) return "big";
  return item.minRows <= size ? "clear" : "big";
}

/** The badge's words and values; a font whose measuring failed "can't read". */
export function badgeText(
  item: FontListItem,
  size: number,
  unreadable = false,
): { readonly key: string; readonly vars: Record<string, number> } {
  if (item.minRows === undefined)
    return { key: unreadable ? "fonts.badge.cantRead" : "fonts.badge.checking", vars: {} };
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

export type GroupId = "favorites" | "recent" | "stitching" | "yours" | "downloaded" | "computer";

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
    { id: "downloaded", items: items.filter((i) => i.home === "downloaded" && passes(i)) },
    { id: "computer", items: items.filter((i) => i.home === "computer" && passes(i)) },
  ];
  return groups.filter((g) => g.items.length > 0 || g.id === "yours");
}
