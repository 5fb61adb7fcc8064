/** Key order of a finished chart: by cell count, most first, ties by the first cell in row-major order. */

export interface KeyOrder {
  /** The used keys (1..n) in their new order. */
  readonly order: readonly number[];
  /** Cells per old key (index 0 unused). */
  readonly counts: readonly number[];
  /** New key of every old key; 0 for empty and unused keys. */
  readonly renumber: Uint16Array;
}

export function orderKeysByCount(keys: ArrayLike<number>, n: number): KeyOrder {
  const counts = new Array<number>(n + 1).fill(0);
  const first = new Array<number>(n + 1).fill(-1);
  for (let i = 0; i < keys.length; i++) {
    const k = keys[i];
    if (k !== 0 && counts[k]++ === 0) first[k] = i;
  }
  const order: number[] = [];
  for (let k = 1; k <= n; k++) if (counts[k] > 0) order.push(k);
  order.sort((a, b) => counts[b] - counts[a] || first[a] - first[b]);
  const renumber = new Uint16Array(n + 1);
  order.forEach((k, i) => (renumber[k] = i + 1));
  return { order, counts, renumber };
}
