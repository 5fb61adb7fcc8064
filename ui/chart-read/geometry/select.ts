/**
 * The element of rank `k` (0-based) of the ascending order of `values`
 * [from, to), found by selection (Hoare's partition, middle pivot); the
 * range is reordered in place.
 */
export function selectInPlace(values: Float32Array | Float64Array, k: number, from = 0, to = values.length): number {
  let lo = from;
  let hi = to - 1;
  const target = from + k;
  while (lo < hi) {
    const pivot = values[(lo + hi) >> 1];
    let i = lo;
    let j = hi;
    while (i <= j) {
      while (values[i] < pivot) i++;
      while (values[j] > pivot) j--;
      if (i <= j) {
        const t = values[i];
        values[i] = values[j];
        values[j] = t;
        i++;
        j--;
      }
    }
    if (target <= j) hi = j;
    else if (target >= i) lo = i;
    else break;
  }
  return values[target];
}

/** The element of the given rank of a copy of the values; `fallback` when there are none. */
export function rankOf(values: ArrayLike<number>, rank: (count: number) => number, fallback = 0): number {
  if (values.length === 0) return fallback;
  const copy = Float64Array.from(values);
  return selectInPlace(copy, rank(copy.length));
}

/** Element n >> 1 of the ascending order; `fallback` when empty. */
export const median = (values: ArrayLike<number>, fallback = 0): number => rankOf(values, (n) => n >> 1, fallback);

/** Element floor(0.95 n) of the ascending order: the 95th percentile. */
export const percentile95 = (values: ArrayLike<number>): number =>
  rankOf(values, (n) => Math.min(n - 1, Math.floor(0.95 * n)));

/** A profile's normaliser: its 95th percentile, at least 0.001. */
export const normaliser = (values: ArrayLike<number>): number => Math.max(0.001, percentile95(values));
