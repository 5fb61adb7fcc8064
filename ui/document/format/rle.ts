import { digitCount, writeDigits } from "./digits";
import { RleError } from "./errors";

const ZERO = 48;
const NINE = 57;
const X = 120;
const SPACE = 32;
const QUOTE = 34;
const COMMA = 44;
const NEWLINE = 10;

const isDigit = (c: number) => c >= ZERO && c <= NINE;

/**
 * The cell rows as the members of a JSON list laid out at `indent` spaces:
 * one quoted text per grid row, top row first, each a list of maximal runs
 * `<count>x<key>`, the texts separated by a comma and a line feed. A large
 * chart has millions of cells, so the rows are written straight into the
 * chart text's bytes rather than made as strings first: `length` is counted
 * in one walk over the cells and `write` fills the bytes in a second.
 */
export class CellRowsText {
  readonly length: number;

  constructor(
    private readonly cells: ArrayLike<number>,
    private readonly cols: number,
    private readonly rows: number,
    private readonly indent: number,
  ) {
    // Per row: the indent, two quotes, and a comma and line feed after all but the last.
    let length = rows * (indent + 4) - 2;
    for (let r = 0; r < rows; r++) {
      const end = (r + 1) * cols;
      let i = r * cols;
      // A space before every run but the first.
      length--;
      while (i < end) {
        const key = cells[i];
        let j = i + 1;
        while (j < end && cells[j] === key) j++;
        length += digitCount(j - i) + digitCount(key) + 2;
        i = j;
      }
    }
    this.length = length;
  }

  /** Writes the text into `out` from `at`; `out` must have `length` bytes free there. */
  write(out: Uint8Array, at: number): void {
    const { cells, cols, rows, indent } = this;
    let next = at;
    for (let r = 0; r < rows; r++) {
      if (r > 0) {
        out[next++] = COMMA;
        out[next++] = NEWLINE;
      }
      out.fill(SPACE, next, next + indent);
      next += indent;
      out[next++] = QUOTE;
      const start = r * cols;
      const end = start + cols;
      let i = start;
      while (i < end) {
        if (i > start) out[next++] = SPACE;
        const key = cells[i];
        let j = i + 1;
        while (j < end && cells[j] === key) j++;
        next = writeDigits(out, next, j - i);
        out[next++] = X;
        next = writeDigits(out, next, key);
        i = j;
      }
      out[next++] = QUOTE;
    }
  }
}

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
  // One byte per character, those above the row's alphabet all alike: the
  // byte decoder then stops at the same character with the same fault. The
  // byte after the row is left 0, so the row ends as it does in a chart text.
  const bytes = new Uint8Array(text.length + 1);
  for (let i = 0; i < text.length; i++) bytes[i] = Math.min(text.charCodeAt(i), 0xff);
  decodeCellRowBytes(bytes, 0, text.length, target, startIndex, cols, used);
}

/**
 * `decodeCellRow` for a row text held as bytes `from` up to `to` of
 * `source`, one byte per character; fault positions count from `from`.
 */
export function decodeCellRowBytes(
  source: Uint8Array,
  from: number,
  to: number,
  target: Uint16Array,
  startIndex: number,
  cols: number,
  used?: Uint8Array,
): void {
  // Every run's count and key end at a byte that is no digit, with no
  // separate check for the row's end: in a chart text a row is followed by
  // its closing quote. A row followed by nothing, or by a byte a run could
  // go on with, is decoded from a copy that ends it.
  if (to >= source.length || isDigit(source[to]) || source[to] === X) {
    const copy = new Uint8Array(to - from + 1);
    copy.set(source.subarray(from, to));
    decodeCellRowBytes(copy, 0, to - from, target, startIndex, cols, used);
    return;
  }
  if (to === from) throw new RleError("empty row", 0);
  let filled = 0;
  let at = from;
  for (;;) {
    const countStart = at;
    let c = source[at];
    if (!(c > ZERO && c <= NINE)) throw new RleError("expected a run count 1-9\u2026", at - from);
    let count = c - ZERO;
    c = source[++at];
    while (isDigit(c)) {
      count = count * 10 + (c - ZERO);
      c = source[++at];
    }
    if (filled + count > cols) overrun(source, from, countStart, filled, cols);
    if (c !== X) throw new RleError('expected "x" after count', at - from);
    const keyStart = ++at;
    c = source[at];
    if (!isDigit(c)) throw new RleError("expected a palette key", at - from);
    let key = c - ZERO;
    c = source[++at];
    if (isDigit(c) && key === 0) throw new RleError("leading zero in key", keyStart - from);
    while (isDigit(c)) {
      key = key * 10 + (c - ZERO);
      c = source[++at];
    }
    if (key > 65535) throw new RleError("palette key above 65535", keyStart - from);
    if (used) used[key] = 1;
    // Runs of converted photos are mostly short; a plain loop beats a fill call
    // there, four cells a step after the first (every run has one).
    let cell = startIndex + filled;
    const end = cell + count;
    if (count > 64) target.fill(key, cell, end);
    else {
      target[cell++] = key;
      for (const end4 = end - 3; cell < end4; cell += 4) {
        target[cell] = key;
        target[cell + 1] = key;
        target[cell + 2] = key;
        target[cell + 3] = key;
      }
      while (cell < end) target[cell++] = key;
    }
    filled += count;
    if (at === to) break;
    if (c !== SPACE || at + 1 === to) throw new RleError("expected a single space between runs", at - from);
    at++;
  }
  if (filled !== cols) throw new RleError(`runs cover ${filled} cells, expected ${cols}`, to - from);
}

/** Throws for a run count that takes the row past `cols` cells, at the digit that does. */
function overrun(source: Uint8Array, from: number, countStart: number, filled: number, cols: number): never {
  let count = 0;
  let at = countStart;
  while (filled + (count = count * 10 + (source[at] - ZERO)) <= cols) at++;
  throw new RleError(`runs exceed ${cols} cells`, at - from);
}
