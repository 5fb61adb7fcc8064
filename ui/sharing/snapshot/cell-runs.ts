import { base64UrlOf } from "../../base/base64";

/**
 * The cells in row-major order as runs of one key (the empty key 0
 * included): each run's length, then its key, both unsigned LEB128, all of it
 * base64url without padding.
 */
export function encodeCellRuns(cells: ArrayLike<number>): string {
  // A run takes at most 4 + 3 bytes (2,000 × 2,000 cells; keys below 2^16).
  let out = new Uint8Array(Math.min(cells.length, 65_536) * 2 + 16);
  let at = 0;
  const put = (value: number) => {
    if (at + 5 > out.length) {
      const grown = new Uint8Array(out.length * 2);
      grown.set(out);
      out = grown;
    }
    while (value > 0x7f) {
      out[at++] = (value & 0x7f) | 0x80;
      value >>>= 7;
    }
    out[at++] = value;
  };
  let i = 0;
  while (i < cells.length) {
    const key = cells[i];
    let end = i + 1;
    while (end < cells.length && cells[end] === key) end++;
    put(end - i);
    put(key);
    i = end;
  }
  return base64UrlOf(out.subarray(0, at));
}
