import { templateSimilarity } from "../symbol/match";
import type { ChartKeyEntry, ChartRead } from "../types";

/** Colours closer than this (RGB distance) name the same key entry. */
const SAME_COLOR = 18;
/** Symbol bitmaps more alike than this name the same key entry. */
const SAME_SYMBOL = 0.72;

const rgbDistance = (a: NonNullable<ChartKeyEntry["color"]>, b: NonNullable<ChartKeyEntry["color"]>) =>
  Math.hypot(a.r - b.r, a.g - b.g, a.b - b.b);

/**
 * Whether two key entries of different pages stand for the same thread. An
 * empty entry only matches an empty one; colours decide when both have one,
 * unless they differ and both still have a symbol to compare.
 */
export function sameKeyEntry(a: ChartKeyEntry, b: ChartKeyEntry): boolean {
  if (a.empty || b.empty) return !!a.empty && !!b.empty;
  if (a.color && b.color) {
    if (rgbDistance(a.color, b.color) < SAME_COLOR) return true;
    if (!a.symbolBitmap || !b.symbolBitmap) return false;
  }
  if (!a.symbolBitmap || !b.symbolBitmap) return false;
  return templateSimilarity(Float32Array.from(a.symbolBitmap), Float32Array.from(b.symbolBitmap)) > SAME_SYMBOL;
}

export interface MergedKey {
  /** One representative per merged entry: the same entry with the largest count on its page. */
  readonly key: ChartKeyEntry[];
  /** Each read's cells as merged indices (-1 where the read's index has no key entry). */
  readonly cells: Int16Array[];
}

/** Merges the reads' keys in read order and maps every read's cells onto the merged key. */
export function mergeKeys(reads: readonly ChartRead[]): MergedKey {
  const key: ChartKeyEntry[] = [];
  const cells = reads.map((read) => {
    const indices = read.key.map((entry) => {
      const same = key.findIndex((merged) => sameKeyEntry(merged, entry));
      if (same < 0) return key.push(entry) - 1;
      if (entry.count > key[same].count) key[same] = entry;
      return same;
    });
    return read.cells.map((i) => (i >= 0 && i < indices.length ? indices[i] : -1));
  });
  return { key, cells };
}
