import type { Rgb } from "../../base/vocabulary";
import { packRgb, rgbToLab, type Lab } from "./convert";
import { deltaE2000 } from "./delta-e";

export interface ColorCandidate<K = number> {
  readonly key: K;
  readonly rgb: Rgb;
}

export interface NearestMatch<K = number> {
  readonly key: K;
  readonly deltaE: number;
}

export interface NearestColorFinderOptions<K = number> {
  /** Keys left out of the search. */
  readonly exclude?: Iterable<K>;
  /** Most cached answers before the cache is dropped whole (default 262,144; at least 1). */
  readonly maxCacheEntries?: number;
}

/**
 * Nearest-colour search over a fixed candidate list. Photo conversion runs
 * millions of lookups through one finder, so answers are cached by packed
 * colour; a full cache is dropped whole rather than aged.
 */
export interface NearestColorFinder<K = number> {
  nearest(rgb: Rgb): NearestMatch<K>;
  /** Scans in the given order; the first strictly smaller difference wins; stops at 0. */
  nearestLab(lab: Lab): NearestMatch<K>;
  readonly cacheSize: number;
  clearCache(): void;
}

export const DEFAULT_MAX_CACHE_ENTRIES = 262_144;

export function createNearestColorFinder<K>(
  candidates: Iterable<ColorCandidate<K>>,
  options: NearestColorFinderOptions<K> = {},
): NearestColorFinder<K> {
  const excluded = new Set(options.exclude ?? []);
  const keys: K[] = [];
  const labs: Lab[] = [];
  for (const c of candidates) {
    if (excluded.has(c.key)) continue;
    keys.push(c.key);
    labs.push(rgbToLab(c.rgb));
  }
  if (keys.length === 0) throw new RangeError("createNearestColorFinder: no candidate colors.");
  const maxEntries = Math.max(1, Math.floor(options.maxCacheEntries ?? DEFAULT_MAX_CACHE_ENTRIES));
  const cache = new Map<number, NearestMatch<K>>();

  const nearestLab = (lab: Lab): NearestMatch<K> => {
    let best = 0;
    let bestDelta = Infinity;
    for (let i = 0; i < labs.length; i++) {
      const d = deltaE2000(lab, labs[i]);
      if (d < bestDelta) {
        best = i;
        bestDelta = d;
        if (d === 0) break;
      }
    }
    return { key: keys[best], deltaE: bestDelta };
  };

  return {
    nearestLab,
    nearest(rgb: Rgb): NearestMatch<K> {
      const packed = packRgb(rgb);
      const hit = cache.get(packed);
      if (hit) return hit;
      const answer = nearestLab(rgbToLab(rgb));
      if (cache.size >= maxEntries) cache.clear();
      cache.set(packed, answer);
      return answer;
    },
    get cacheSize() {
      return cache.size;
    },
    clearCache() {
      cache.clear();
    },
  };
}

export interface NearestItem<T> {
  readonly item: T;
  readonly deltaE: number;
}

/** The n items nearest to a colour, by difference, ties by input position. */
export function nearestItems<T>(rgb: Rgb, items: readonly T[], labOf: (item: T) => Lab, n: number): NearestItem<T>[] {
  const lab = rgbToLab(rgb);
  const scored = items.map((item, index) => ({ item, index, deltaE: deltaE2000(lab, labOf(item)) }));
  scored.sort((x, y) => x.deltaE - y.deltaE || x.index - y.index);
  return scored.slice(0, Math.max(0, n)).map(({ item, deltaE }) => ({ item, deltaE }));
}
