import type { Rgb } from "../../base/vocabulary";
import { lightnessOf } from "../source/color";
import { symbolsConfusable } from "./confusable";
import { CHART_SYMBOLS } from "./library";
import type { ChartSymbol } from "./types";

/** A palette entry as symbol allocation sees it. */
export interface SymbolEntry {
  readonly key: number;
  readonly rgb: Rgb;
  readonly order?: number;
  /** Cells of this colour; a missing count is 0. */
  readonly count?: number;
}

export type PoolSymbol = Pick<ChartSymbol, "id" | "density">;

/** The palette fields the symbol rules read and write. */
export interface SymbolPaletteEntry {
  readonly key: number;
  readonly rgb: Rgb;
  readonly order: number;
  readonly symbolId: string;
}

/** Stable sort that leaves the argument alone. */
const sorted = <T>(list: readonly T[], compare: (a: T, b: T) => number): T[] =>
  list
    .map((item, index) => ({ item, index }))
    .sort((a, b) => compare(a.item, b.item) || a.index - b.index)
    .map((x) => x.item);

/**
 * n symbols that are pairwise not confusable as far as the library allows,
 * densest first. Confusable ones are used only when nothing else is left.
 */
export function pickDistinctSymbols(n: number): ChartSymbol[] {
  const want = Math.max(0, Math.min(CHART_SYMBOLS.length, Math.floor(Number.isFinite(n) ? n : 0)));
  const picked: ChartSymbol[] = [];
  const aside: ChartSymbol[] = [];
  for (const s of CHART_SYMBOLS) {
    if (picked.length === want) break;
    if (picked.some((p) => symbolsConfusable(p.id, s.id))) aside.push(s);
    else picked.push(s);
  }
  for (const s of aside) {
    if (picked.length >= want) break;
    picked.push(s);
  }
  return sorted(picked, (a, b) => b.density - a.density);
}

/**
 * Hands symbols from a pool to palette entries: locked entries keep theirs;
 * the others, darkest first, get symbols spread over the pool from densest to
 * sparsest, so a dark colour reads dark. When the pool is short, the colours
 * with the most cells win. Answers key → symbol id; keys without one are absent.
 */
export function allocateSymbols(
  entries: readonly SymbolEntry[],
  pool: readonly PoolSymbol[],
  locked?: ReadonlyMap<number, string>,
): Map<number, string> {
  const result = new Map<number, string>();
  const taken = new Set<string>();
  for (const e of entries) {
    const id = locked?.get(e.key);
    if (id && !taken.has(id)) {
      result.set(e.key, id);
      taken.add(id);
    }
  }
  const unique = new Map<string, PoolSymbol>();
  for (const s of pool) if (!taken.has(s.id) && !unique.has(s.id)) unique.set(s.id, s);
  const free = sorted([...unique.values()], (a, b) => b.density - a.density);
  const d = free.length;
  const waiting = sorted(
    entries.filter((e) => !result.has(e.key)),
    (a, b) => (a.order ?? a.key) - (b.order ?? b.key) || a.key - b.key,
  ).map((e) => ({ entry: e, lightness: lightnessOf(e.rgb) }));
  let taking = waiting;
  if (waiting.length > d) {
    const chosen = new Set(sorted(waiting, (a, b) => (b.entry.count ?? 0) - (a.entry.count ?? 0)).slice(0, d));
    taking = waiting.filter((w) => chosen.has(w));
  }
  const byLightness = sorted(taking, (a, b) => a.lightness - b.lightness);
  const m = byLightness.length;
  if (m === 1 && d > 0) {
    const target = 1 - byLightness[0].lightness / 100;
    let best = 0;
    for (let i = 1; i < d; i++)
      if (Math.abs(free[i].density - target) < Math.abs(free[best].density - target)) best = i;
    result.set(byLightness[0].entry.key, free[best].id);
  } else if (m > 1) {
    byLightness.forEach((w, e) => result.set(w.entry.key, free[Math.round((e * (d - 1)) / (m - 1))].id));
  }
  return result;
}

/**
 * Gives every entry of a freshly built palette a symbol (the empty string for
 * entries that get none), counting cells when given. An empty palette is
 * returned as it is.
 */
export function symbolizePalette<T extends SymbolPaletteEntry>(palette: readonly T[], cells?: ArrayLike<number>): T[] {
  if (palette.length === 0) return palette as T[];
  const counts = new Map<number, number>();
  if (cells) {
    for (let i = 0; i < cells.length; i++) {
      const key = cells[i];
      if (key !== 0) counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  const allocated = allocateSymbols(
    palette.map((e) => ({
      key: e.key,
      rgb: e.rgb,
      order: e.order,
      count: cells ? (counts.get(e.key) ?? 0) : undefined,
    })),
    pickDistinctSymbols(palette.length),
  );
  return palette.map((e) => ({ ...e, symbolId: allocated.get(e.key) ?? "" }));
}

/**
 * The symbol for one colour added to an existing palette, or "": never one
 * equal or confusable to a symbol in use while the library has another.
 */
export function assignSymbols(palette: readonly SymbolPaletteEntry[], key: number, rgb: Rgb, order: number): string {
  const locked = new Map<number, string>();
  for (const e of palette) if (e.symbolId) locked.set(e.key, e.symbolId);
  const size = Math.min(CHART_SYMBOLS.length, Math.max(30, palette.length + 1));
  const inUse = [...locked.values()];
  const usable = (s: ChartSymbol): boolean => !inUse.some((id) => symbolsConfusable(id, s.id));
  const candidates = CHART_SYMBOLS.slice(0, size);
  let pool = candidates.filter(usable);
  if (pool.length === 0) pool = CHART_SYMBOLS.filter(usable);
  if (pool.length === 0) pool = candidates;
  const entries: SymbolEntry[] = [
    ...palette.map((e) => ({ key: e.key, rgb: e.rgb, order: e.order })),
    { key, rgb, order },
  ];
  return allocateSymbols(entries, pool, locked).get(key) ?? "";
}

/** The other entries whose symbol is the given one or too like it; none for an empty id. */
export function findConfusableEntries<T extends Pick<SymbolPaletteEntry, "key" | "symbolId">>(
  palette: readonly T[],
  key: number,
  symbolId: string,
): T[] {
  if (!symbolId) return [];
  return palette.filter((e) => e.key !== key && e.symbolId !== "" && symbolsConfusable(e.symbolId, symbolId));
}
