import { pdfNumber } from "./format";

const SPACE = 32;
const MINUS = 45;
const POINT = 46;
const ZERO = 48;

/** The buffer a finished content stream left for the next one: pages are painted one after another, and most are alike in length. */
let spare: Uint8Array | null = null;

/**
 * A content stream written straight as bytes into one growing buffer: its
 * operators, names and hexadecimal strings are ASCII, and numbers are
 * written digit by digit in the file's number format, so a page of
 * thousands of operators builds no strings on the way.
 */
export class ContentBytes {
  private buffer: Uint8Array;
  private at = 0;
  private readonly digits = new Uint8Array(16);

  constructor() {
    this.buffer = spare ?? new Uint8Array(1 << 14);
    spare = null;
  }

  get length(): number {
    return this.at;
  }

  /** The bytes written from `from` to `to` (the end by default), copied. */
  bytes(from = 0, to = this.at): Uint8Array {
    return this.buffer.slice(from, to);
  }

  /**
   * All the bytes written, copied out; the buffer is handed on to the next
   * content stream, and this one keeps only its bytes (writing on is still
   * allowed).
   */
  finish(): Uint8Array {
    const done = this.buffer.slice(0, this.at);
    spare = this.buffer;
    this.buffer = done;
    return done;
  }

  /** Text of ASCII characters only. */
  ascii(text: string): void {
    const n = text.length;
    this.reserve(n);
    const buffer = this.buffer;
    let at = this.at;
    for (let i = 0; i < n; i++) buffer[at++] = text.charCodeAt(i);
    this.at = at;
  }

  /** The number as `pdfNumber` writes it, then a blank. */
  number(value: number): void {
    const thousandths = Math.round(value * 1000);
    // Up to 15 digits, the whole part and the decimals are the shortest text of the rounded value.
    if (!(Math.abs(thousandths) < 1e15)) {
      this.ascii(pdfNumber(value));
      this.byte(SPACE);
      return;
    }
    this.reserve(20);
    const buffer = this.buffer;
    if (thousandths === 0) {
      buffer[this.at++] = ZERO;
      buffer[this.at++] = SPACE;
      return;
    }
    if (thousandths < 0) buffer[this.at++] = MINUS;
    const magnitude = Math.abs(thousandths);
    let whole = Math.floor(magnitude / 1000);
    const fraction = magnitude - whole * 1000;
    let count = 0;
    do {
      const next = Math.floor(whole / 10);
      this.digits[count++] = ZERO + whole - next * 10;
      whole = next;
    } while (whole > 0);
    while (count > 0) buffer[this.at++] = this.digits[--count];
    if (fraction > 0) {
      buffer[this.at++] = POINT;
      const tenths = Math.floor(fraction / 100);
      const hundredths = Math.floor(fraction / 10) % 10;
      const last = fraction % 10;
      buffer[this.at++] = ZERO + tenths;
      if (hundredths > 0 || last > 0) buffer[this.at++] = ZERO + hundredths;
      if (last > 0) buffer[this.at++] = ZERO + last;
    }
    buffer[this.at++] = SPACE;
  }

  /** The value as lower-case hexadecimal digits, at least `width` of them. */
  hex(value: number, width: number): void {
    const text = value.toString(16);
    for (let i = text.length; i < width; i++) this.byte(ZERO);
    this.ascii(text);
  }

  byte(value: number): void {
    this.reserve(1);
    this.buffer[this.at++] = value;
  }

  private reserve(n: number): void {
    if (this.at + n <= this.buffer.length) return;
    let size = this.buffer.length * 2;
    while (size < this.at + n) size *= 2;
    const grown = new Uint8Array(size);
    grown.set(this.buffer.subarray(0, this.at));
    this.buffer = grown;
  }
}
