/** The run-length form of a cell array inside feature records. */
export interface Rle1Array {
  readonly e: "rle1";
  /** value, count, value, count, … */
  readonly d: number[];
}

/** Maximal runs of equal values. */
export function encodeRle1(values: ArrayLike<number>): Rle1Array {
  const d: number[] = [];
  let i = 0;
  while (i < values.length) {
    const value = values[i];
    let j = i + 1;
    while (j < values.length && values[j] === value) j++;
    d.push(value, j - i);
    i = j;
  }
  return { e: "rle1", d };
}

/**
 * Fills an array of the expected length run by run: a run past the end is
 * cut, pairs after the array is full are not looked at, and an unreached
 * tail stays 0. Gives up (undefined) at the first wrong `e`, non-list `d`,
 * value that is not an integer 0..largest, or count below 1.
 */
export function decodeRle1(record: unknown, length: number, largest = 65535): Uint16Array | undefined {
  if (!record || typeof record !== "object") return undefined;
  const { e, d } = record as { e?: unknown; d?: unknown };
  if (e !== "rle1" || !Array.isArray(d)) return undefined;
  const out = new Uint16Array(length);
  let at = 0;
  for (let k = 0; k < d.length && at < length; k += 2) {
    const value = d[k];
    const count = d[k + 1];
    if (!Number.isInteger(value) || value < 0 || value > largest) return undefined;
    if (!Number.isInteger(count) || count < 1) return undefined;
    const end = Math.min(length, at + count);
    if (value !== 0) out.fill(value, at, end);
    at = end;
  }
  return out;
}
