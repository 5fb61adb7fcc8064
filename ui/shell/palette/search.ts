// Ranking of palette items: how well the query matches (tier 3 to 1, the
// label before the search words) and whether the item can run now, then the
// user's habits (contextual items first, frequent and recent choices next).
import type { PaletteUsage } from "../settings";

export const PALETTE_GROUPS = [
  "context",
  "recent",
  "suggested",
  "commands",
  "tools",
  "files",
  "new",
  "settings",
  "help",
] as const;
export type PaletteGroup = (typeof PALETTE_GROUPS)[number];

export interface PaletteItem {
  readonly id: string;
  readonly label: string;
  readonly keywords: readonly string[];
  readonly group: PaletteGroup;
  readonly caption?: string;
  readonly icon: string;
  readonly shortcut?: string;
  readonly enabled: boolean;
  readonly reason?: string;
  readonly contextual: boolean;
  readonly advancedTag: boolean;
  readonly run: () => void;
}

export interface RankedItem {
  readonly item: PaletteItem;
  readonly tier: number;
  /** How well the item answers the query; higher first (see `standingOf`). */
  readonly standing: number;
}

const DAY_MS = 86_400_000;
const HALF_LIFE_DAYS = 7;
const CONTEXT_BONUS = 1000;

/** Lower case, accents dropped, anything but letters, digits and spaces turned into single spaces. */
export function normalizeSearchText(text: string): string {
  return text
    .toLowerCase()
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .replace(/[^a-z0-9 ]+/g, " ")
    .replace(/\s+/g, " ")
    .trim();
}

const wordsOf = (normal: string): string[] => (normal === "" ? [] : normal.split(" "));

/** Whether each of `parts` starts a word of `words`, in order. */
function wordsInOrder(
  words: readonly string[],
  parts: readonly string[],
  matches: (word: string, part: string) => boolean,
): boolean {
  let at = 0;
  for (const part of parts) {
    while (at < words.length && !matches(words[at], part)) at++;
    if (at === words.length) return false;
    at++;
  }
  return true;
}

function isSubsequence(needle: string, haystack: string): boolean {
  let at = 0;
  for (const ch of haystack) if (at < needle.length && ch === needle[at]) at++;
  return at === needle.length;
}

/** How well `q` (normalised, not empty) matches `text`: 3 prefix, 2 word starts or initials, 1 letters in order, 0 none. */
export function matchTier(text: string, q: string): number {
  const normal = normalizeSearchText(text);
  if (normal.startsWith(q)) return 3;
  const words = wordsOf(normal);
  if (words.some((word) => word.startsWith(q))) return 2;
  const parts = q.split(" ");
  if (parts.length > 1 && wordsInOrder(words, parts, (word, part) => word.startsWith(part))) return 2;
  const compact = q.replaceAll(" ", "");
  if (
    compact.length >= 2 &&
    compact.length <= words.length &&
    wordsInOrder(words, [...compact], (word, ch) => word[0] === ch)
  )
    return 2;
  return isSubsequence(compact, normal.replaceAll(" ", "")) ? 1 : 0;
}

/** Times chosen, halved for every week since the last choice. */
export function usageScore(usage: PaletteUsage | undefined, now: number): number {
  if (!usage) return 0;
  const days = Math.max(0, (now - usage.last) / DAY_MS);
  return usage.count * 0.5 ** (days / HALF_LIFE_DAYS);
}

function tierOf(item: PaletteItem, labelTier: number, q: string): number {
  let tier = labelTier;
  for (const keyword of item.keywords) {
    if (tier >= 3) break;
    tier = Math.max(tier, matchTier(keyword, q));
  }
  return tier;
}

/**
 * How well an item answers, as one number to sort by. An enabled item that
 * has the query at a word start, in its label or its search words, comes
 * before every disabled one: a disabled first row would make Enter do
 * nothing. Within that, the match's strength: the label's own words before
 * search words (a word in the label beats an exact search word), and letters
 * merely in order last; an enabled item before a disabled one of the same
 * strength.
 */
function standingOf(item: PaletteItem, labelTier: number, tier: number): number {
  const labelWords = labelTier >= 2;
  const strength = labelWords ? labelTier + 2 : tier >= 2 ? tier : 1;
  return (item.enabled && tier >= 2 ? 100 : 0) + strength * 10 + (item.enabled ? 1 : 0);
}

/** The items matching `query`, best first: by standing, then habit score, then label. */
export function searchPaletteItems(
  items: readonly PaletteItem[],
  query: string,
  usage: Readonly<Record<string, PaletteUsage>>,
  now: number,
): RankedItem[] {
  const q = normalizeSearchText(query);
  if (q === "") return [];
  const scored = items.flatMap((item) => {
    const labelTier = matchTier(item.label, q);
    const tier = tierOf(item, labelTier, q);
    if (tier === 0) return [];
    const score =
      (item.contextual ? CONTEXT_BONUS : 0) +
      usageScore(Object.hasOwn(usage, item.id) ? usage[item.id] : undefined, now);
    return [{ item, tier, standing: standingOf(item, labelTier, tier), score }];
  });
  scored.sort((a, b) => b.standing - a.standing || b.score - a.score || a.item.label.localeCompare(b.item.label));
  return scored.map(({ item, tier, standing }) => ({ item, tier, standing }));
}
