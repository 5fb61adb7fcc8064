/**
 * Where the cell rows of a chart text's bytes lie: the byte range of the
 * top-level `cells.rows` list and, for each row, the range of its text
 * between the quotes. The rows are most of a large chart's text; read from
 * here they need neither a decoded string nor a parsed copy.
 */
export interface LocatedRows {
  /** The list's first byte (its "[") and the byte after its "]". */
  readonly start: number;
  readonly end: number;
  /** Row r's text is bytes `bounds[2r]` up to `bounds[2r + 1]`. */
  readonly bounds: Int32Array;
  readonly count: number;
}

const QUOTE = 0x22;
const SLASH = 0x5c;
const COMMA = 0x2c;
const COLON = 0x3a;
const OPEN_OBJECT = 0x7b;
const CLOSE_OBJECT = 0x7d;
const OPEN_LIST = 0x5b;
const CLOSE_LIST = 0x5d;
const CELLS = [QUOTE, ...Array.from("cells", (c) => c.charCodeAt(0)), QUOTE];
const ROWS = [QUOTE, ...Array.from("rows", (c) => c.charCodeAt(0)), QUOTE];

const isSpace = (c: number) => c === 0x20 || c === 0x0a || c === 0x0d || c === 0x09;

/** Thrown inside the walk for anything it does not vouch for; the caller then reads the text as a whole. */
class NotPlain extends Error {}

/**
 * Finds the rows of a chart text's bytes, or answers null when it cannot
 * vouch for where they lie: the text is not a plain JSON object, `cells`
 * or its `rows` is missing or repeated, a name on the way or the list
 * holds an escape, or an element of the list is not a string. The rows'
 * bytes are not looked into: a row that holds anything but the characters
 * of runs (digits, "x" and spaces) may be a string JSON refuses, so the
 * reader trusts a reading of the bytes only when every row decodes.
 */
export function locateCellRows(bytes: Uint8Array): LocatedRows | null {
  try {
    return walk.top(bytes);
  } catch (error) {
    if (error instanceof NotPlain) return null;
    throw error;
  } finally {
    walk.start(EMPTY);
  }
}

const EMPTY: Uint8Array = new Uint8Array(0);

class Walk {
  at = 0;
  private bytes = EMPTY;
  private n = 0;
  private slashFrom = Infinity;
  private slashAt = 0;

  /** Walks `bytes` from their start; an empty array lets the last text go. */
  start(bytes: Uint8Array): void {
    this.bytes = bytes;
    this.n = bytes.length;
    // The decoder drops one byte-order mark, as the text reader does.
    this.at = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
    this.slashFrom = Infinity;
    this.slashAt = 0;
  }

  top(bytes: Uint8Array): LocatedRows {
    this.start(bytes);
    let found: LocatedRows | undefined;
    this.members((name) => {
      if (!this.named(name, CELLS)) return this.skipValue();
      if (found) throw new NotPlain();
      found = this.cells();
    });
    this.space();
    if (this.at !== this.n || !found) throw new NotPlain();
    return found;
  }

  private cells(): LocatedRows {
    let found: LocatedRows | undefined;
    this.members((name) => {
      if (!this.named(name, ROWS)) return this.skipValue();
      if (found) throw new NotPlain();
      found = this.rows();
    });
    if (!found) throw new NotPlain();
    return found;
  }

  /** The members of the object at the cursor: `visit` gets each name's first byte and reads its value. */
  private members(visit: (name: number) => void): void {
    this.expect(OPEN_OBJECT);
    if (this.peek() === CLOSE_OBJECT) {
      this.at++;
      return;
    }
    for (;;) {
      this.space();
      const name = this.at;
      if (this.bytes[name] !== QUOTE) throw new NotPlain();
      const end = this.stringEnd(name);
      if (this.bytes.subarray(name, end).includes(SLASH)) throw new NotPlain();
      this.at = end;
      this.expect(COLON);
      this.space();
      visit(name);
      const c = this.peek();
      this.at++;
      if (c === CLOSE_OBJECT) return;
      if (c !== COMMA) throw new NotPlain();
    }
  }

  private named(at: number, name: readonly number[]): boolean {
    for (let i = 0; i < name.length; i++) if (this.bytes[at + i] !== name[i]) return false;
    return true;
  }

  private rows(): LocatedRows {
    const { bytes } = this;
    const start = this.at;
    this.expect(OPEN_LIST);
    const bounds: number[] = [];
    if (this.peek() === CLOSE_LIST) this.at++;
    else {
      for (;;) {
        this.space();
        if (bytes[this.at] !== QUOTE) throw new NotPlain();
        const from = this.at + 1;
        const to = bytes.indexOf(QUOTE, from);
        if (to < 0) throw new NotPlain();
        bounds.push(from, to);
        this.at = to + 1;
        const c = this.peek();
        this.at++;
        if (c === CLOSE_LIST) break;
        if (c !== COMMA) throw new NotPlain();
      }
    }
    // Without an escape in the list, every quote found above ends a row.
    if (this.nextSlash(start) < this.at) throw new NotPlain();
    return { start, end: this.at, bounds: Int32Array.from(bounds), count: bounds.length / 2 };
  }

  /** Moves past the value at the cursor; only its brackets and strings are looked at, the parse checks the rest. */
  private skipValue(): void {
    const { bytes, n } = this;
    let depth = 0;
    for (let i = this.at; i < n; i++) {
      const c = bytes[i];
      if (c === QUOTE) i = this.stringEnd(i) - 1;
      else if (c === OPEN_OBJECT || c === OPEN_LIST) depth++;
      else if (c === CLOSE_OBJECT || c === CLOSE_LIST || c === COMMA) {
        if (depth === 0) {
          this.at = i;
          return;
        }
        if (c !== COMMA) depth--;
      }
    }
    throw new NotPlain();
  }

  /** The byte after the closing quote of the string opening at `at`. */
  private stringEnd(at: number): number {
    for (let i = at + 1; ; ) {
      const quote = this.bytes.indexOf(QUOTE, i);
      if (quote < 0) throw new NotPlain();
      const slash = this.nextSlash(i);
      if (slash > quote) return quote + 1;
      // An escape before the quote: go on after the escaped byte.
      i = slash + 2;
    }
  }

  /**
   * The first backslash at or after `from` (the length for none). Most
   * strings hold none, so the last answer is kept while the walk has not
   * passed it: one search over the text, not one per string.
   */
  private nextSlash(from: number): number {
    if (from < this.slashFrom || from > this.slashAt) {
      this.slashFrom = from;
      const found = this.bytes.indexOf(SLASH, from);
      this.slashAt = found < 0 ? this.n : found;
    }
    return this.slashAt;
  }

  /** Skips white space and answers the byte after it. */
  private peek(): number {
    this.space();
    return this.at < this.n ? this.bytes[this.at] : -1;
  }

  private space(): void {
    while (this.at < this.n && isSpace(this.bytes[this.at])) this.at++;
  }

  private expect(c: number): void {
    if (this.peek() !== c) throw new NotPlain();
    this.at++;
  }
}

/**
 * The one walker of every text, as a walk runs to its end before the next
 * starts: a walker made for each text would leave the engine free to
 * collect the walkers' shape between opens, and with it the optimised code
 * of the walk, which the next open would then run unoptimised.
 */
const walk = new Walk();
