import { selectInPlace } from "../../base/page-geometry";

export { selectInPlace };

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
