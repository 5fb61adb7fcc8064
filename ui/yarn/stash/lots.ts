// The one rule every list of dye lots is normalised by, and the counts it
// leaves an entry with.
import { ownValue } from "../amounts/numbers";
import { LIMITS, MAX_LOTS, MAX_STASH_COUNT, type StashCount, type StashLot } from "./entry";

/** A stored text of 1 to `max` characters (tested before trimming), trimmed; nothing when it fails or trims to nothing. */
export function limitedText(value: unknown, max: number): string | undefined {
  if (typeof value !== "string" || value.length < 1 || value.length > max) return undefined;
  const text = value.trim();
  return text === "" ? undefined : text;
}

/** A stash count: "bitLeft" or a whole number 1 to 999. */
export const isStashCount = (value: unknown): value is StashCount =>
  value === "bitLeft" || (Number.isInteger(value) && (value as number) >= 1 && (value as number) <= MAX_STASH_COUNT);

/**
 * Lots without a name or with fewer than 1 whole skein are skipped; names
 * are compared ignoring case and a repeated name adds its skeins to the
 * first; at most 20 lots are kept (later new names are ignored); each lot
 * takes at most what is left of 999 skeins. Anything but a list is no lots.
 */
export function normalizeLots(lots: unknown): StashLot[] {
  if (!Array.isArray(lots)) return [];
  const kept: { lot: string; skeins: number }[] = [];
  const byName = new Map<string, { lot: string; skeins: number }>();
  let total = 0;
  for (const item of lots) {
    const lot = limitedText(ownValue(item, "lot"), LIMITS.lot);
    const skeins = ownValue(item, "skeins");
    if (lot === undefined || !Number.isInteger(skeins) || (skeins as number) < 1) continue;
    const take = Math.min(skeins as number, MAX_STASH_COUNT - total);
    if (take <= 0) continue;
    const name = lot.toLowerCase();
    const first = byName.get(name);
    if (first) first.skeins += take;
    else if (kept.length < MAX_LOTS) {
      const fresh = { lot, skeins: take };
      kept.push(fresh);
      byName.set(name, fresh);
    } else continue;
    total += take;
  }
  return kept.map(({ lot, skeins }) => ({ lot, skeins }));
}

export const lotsSum = (lots: readonly StashLot[] | undefined): number =>
  (lots ?? []).reduce((sum, lot) => sum + lot.skeins, 0);

/** With lots, the count is at least their sum. */
export function countWithLots(count: StashCount, lots: readonly StashLot[]): StashCount {
  const sum = lotsSum(lots);
  if (sum === 0) return count;
  return count === "bitLeft" || count < sum ? Math.min(sum, MAX_STASH_COUNT) : count;
}

/** The skeins that carry no lot number: the count less the lots' sum, at least 0; none for "bitLeft". */
export function unlabelledSkeins(entry: { readonly count: StashCount; readonly lots?: readonly StashLot[] }): number {
  return entry.count === "bitLeft" ? 0 : Math.max(0, entry.count - lotsSum(entry.lots));
}
