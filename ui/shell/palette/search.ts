// Ranking of palette items: how well the query matches (tier 3 to 1), then
// the user's habits (contextual items first, frequent and recent choices next).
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

function tierOf(item: PaletteItem, q: string): number {
  let tier = matchTier(item.label, q);
  for (const keyword of item.keywords) {
    if (tier >= 3) break;
    tier = Math.max(tier, matchTier(keyword, q));
  }
  return tier;
}

/** The items matching `query`, best first: by tier, then habit score, then label. */
export function searchPaletteItems(
  items: readonly PaletteItem[],
  query: string,
  usage: Readonly<Record<string, PaletteUsage>>,
  now: number,
): RankedItem[] {
  const q = normalizeSearchText(query);
  if (q === "") return [];
  const scored = items.flatMap((item) => {
    const tier = tierOf(item, q);
    if (tier === 0) return [];
    const score =
      (item.contextual ? CONTEXT_BONUS : 0) +
      usageScore(Object.hasOwn(usage, item.id) ? usage[item.id] : undefined, now);
    return [{ item, tier, score }];
  });
  scored.sort((a, b) => b.tier - a.tier || b.score - a.score || a.item.label.localeCompare(b.item.label));
  return scored.map(({ item, tier }) => ({ item, tier }));
}
