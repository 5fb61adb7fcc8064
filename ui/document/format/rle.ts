import { RleError } from "./errors";

/** One text per grid row, top row first, each a list of maximal runs `<count>x<key>`. */
export function encodeCellRows(cells: ArrayLike<number>, cols: number, rows: number): string[] {
  const out: string[] = new Array(rows);
  const runs: string[] = [];
  for (let r = 0; r < rows; r++) {
    const start = r * cols;
    const end = start + cols;
    runs.length = 0;
    let i = start;
    while (i < end) {
      const key = cells[i];
      let j = i + 1;
      while (j < end && cells[j] === key) j++;
      runs.push(`${j - i}x${key}`);
      i = j;
    }
    out[r] = runs.join(" ");
  }
  return out;
}

const ZERO = 48;
const NINE = 57;
const X = 120;
const SPACE = 32;

/**
 * Writes `cols` keys of one row text into `target` from `startIndex`, and
 * marks every key it writes in `used` when given (one mark per run, so the
 * reader can check the keys against the palette without reading every cell).
 * Strict: the first fault throws an `RleError` at the character where
 * decoding stopped, so a damaged row is never half-trusted.
 */
export function decodeCellRow(
  text: string,
  target: Uint16Array,
  startIndex: number,
  cols: number,
  used?: Uint8Array,
): void {
  if (text.length === 0) throw new RleError("empty row", 0);
  const length = text.length;
  let filled = 0;
  let at = 0;
  for (;;) {
    // Past the end reads as -1, not NaN, so the loop stays on small integers.
    let c = at < length ? text.charCodeAt(at) : -1;
    if (!(c > ZERO && c <= NINE)) throw new RleError("expected a run count 1-9\u2026", at);
    let count = 0;
    while (c >= ZERO && c <= NINE) {
      count = count * 10 + (c - ZERO);
      if (filled + count > cols) throw new RleError(`runs exceed ${cols} cells`, at);
      c = ++at < length ? text.charCodeAt(at) : -1;
    }
    if (c !== X) throw new RleError('expected "x" after count', at);
    c = ++at < length ? text.charCodeAt(at) : -1;
    if (!(c >= ZERO && c <= NINE)) throw new RleError("expected a palette key", at);
    const keyStart = at;
    let key = 0;
    while (c >= ZERO && c <= NINE) {
      if (at > keyStart && key === 0) throw new RleError("leading zero in key", keyStart);
      key = key * 10 + (c - ZERO);
      if (key > 65535) throw new RleError("palette key above 65535", keyStart);
      c = ++at < length ? text.charCodeAt(at) : -1;
    }
    if (used) used[key] = 1;
    // Runs of converted photos are mostly short; a plain loop beats a fill call there.
    let cell = startIndex + filled;
    const end = cell + count;
    if (count > 16) target.fill(key, cell, end);
    else while (cell < end) target[cell++] = key;
    filled += count;
    if (at === length) break;
    if (c !== SPACE || at + 1 === length) throw new RleError("expected a single space between runs", at);
    at++;
  }
  if (filled !== cols) throw new RleError(`runs cover ${filled} cells, expected ${cols}`, length);
}
