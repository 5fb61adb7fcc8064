import type { AlphabetGlyph, StitchAlphabet } from "../../fonts";
import type { Mask } from "./geometry";
import { StampTooBig } from "../cells/limits";
import type { TextAlign } from "./types";

/** One glyph or space placed on a line, in cells from the line's start. */
export interface PlacedGlyph {
  /** The glyph drawn (a space has none). */
  readonly glyph: AlphabetGlyph | null;
  readonly x: number;
  readonly width: number;
  /** Where its character starts in the line, in UTF-16 code units. */
  readonly at: number;
}

/** Stitch-alphabet text laid out in cells: its lines, the block size and the size of the whole. */
export interface BitmapLayout {
  readonly block: number;
  readonly cols: number;
  readonly rows: number;
  readonly pitch: number;
  readonly lines: readonly (readonly PlacedGlyph[])[];
  /** Where each line's pen starts once aligned (where a line without glyphs keeps its caret). */
  readonly starts: readonly number[];
  readonly missing: readonly string[];
}

export interface BitmapOptions {
  readonly size: number;
  readonly letterSpacing: number;
  readonly lineSpacing: number;
  readonly align: TextAlign;
}

const whole = (v: number): number => (Number.isFinite(v) ? Math.round(v) : 0);

/** A character's glyph as written, then in upper case, then in lower case. */
function glyphFor(alphabet: StitchAlphabet, ch: string): AlphabetGlyph | undefined {
  const own = (c: string) =>
    Object.prototype.hasOwnProperty.call(alphabet.glyphs, c) ? alphabet.glyphs[c] : undefined;
  return own(ch) ?? own(ch.toUpperCase()) ?? own(ch.toLowerCase());
}

/**
 * The columns each gap gets when a line is justified: n word gaps (a
 * non-space after a space after an earlier non-space) share e extra
 * columns, floor(e / n) each and the first e mod n one more. Answers the
 * shift of every character (by index), 0 before the first gap.
 */
export function justifyShifts(characters: readonly string[], extra: number): number[] {
  const gaps: number[] = [];
  let seenLetter = false;
  characters.forEach((ch, i) => {
    if (ch !== " " && i > 0 && characters[i - 1] === " " && seenLetter) gaps.push(i);
    if (ch !== " ") seenLetter = true;
  });
  const shifts = new Array<number>(characters.length).fill(0);
  if (gaps.length === 0 || extra <= 0) return shifts;
  let moved = 0;
  let g = 0;
  for (let i = 0; i < characters.length; i++) {
    if (g < gaps.length && gaps[g] === i) {
      moved += Math.floor(extra / gaps.length) + (g < extra % gaps.length ? 1 : 0);
      g++;
    }
    shifts[i] = moved;
  }
  return shifts;
}

/**
 * Lays out stitch-alphabet text at s = max(1, round(size / height)) cells
 * per square: tracking plus letter spacing between glyphs and spaces (not
 * multiplied by s), missing characters drawn as the fallback glyph or
 * skipped, lines aligned to the widest one.
 */
export function layoutBitmapText(alphabet: StitchAlphabet, text: string, options: BitmapOptions): BitmapLayout {
  const block = Math.max(1, whole(options.size / alphabet.height));
  const gap = alphabet.tracking + whole(options.letterSpacing);
  const missing: string[] = [];
  const fallback = alphabet.fallback ? glyphFor(alphabet, alphabet.fallback) : undefined;
  const sourceLines = text.split(/\r?\n/);
  const laid = sourceLines.map((line) => {
    const characters: string[] = [];
    const glyphs: PlacedGlyph[] = [];
    let pen = 0;
    let next = 0;
    for (const ch of line) {
      const at = next;
      next += ch.length;
      let glyph: AlphabetGlyph | null = null;
      if (ch !== " ") {
        const found = glyphFor(alphabet, ch);
        if (!found && !missing.includes(ch)) missing.push(ch);
        glyph = found ?? fallback ?? null;
        if (!glyph) continue;
      }
      if (glyphs.length > 0) pen += gap;
      const width = (glyph ? glyph.width : alphabet.spaceWidth) * block;
      glyphs.push({ glyph, x: pen, width, at });
      characters.push(ch);
      pen += width;
    }
    const left = glyphs.length > 0 ? Math.min(0, ...glyphs.map((g) => g.x)) : 0;
    const right = glyphs.length > 0 ? Math.max(...glyphs.map((g) => g.x + g.width)) : 0;
    // letter spacing below −1 can pull a glyph left of the line's start
    return { characters, glyphs: glyphs.map((g) => ({ ...g, x: g.x - left })), width: right - left };
  });
  const cols = Math.max(0, ...laid.map((l) => l.width));
  const pitch = alphabet.height * block + alphabet.leading + whole(options.lineSpacing);
  const lineCount = sourceLines.length;
  const rows = Math.max(0, lineCount * alphabet.height * block + (lineCount - 1) * (pitch - alphabet.height * block));
  const starts: number[] = [];
  const lines = laid.map((line, index) => {
    const spare = cols - line.width;
    if (options.align === "justify" && index < lineCount - 1) {
      starts.push(line.glyphs[0]?.x ?? 0);
      const shifts = justifyShifts(line.characters, spare);
      return line.glyphs.map((g, i) => ({ ...g, x: g.x + shifts[i]! }));
    }
    const start = options.align === "center" ? Math.floor(spare / 2) : options.align === "right" ? spare : 0;
    starts.push((line.glyphs[0]?.x ?? 0) + start);
    return line.glyphs.map((g) => ({ ...g, x: g.x + start }));
  });
  return { block, cols, rows, pitch, lines, starts, missing };
}

/** The laid-out text as a mask at the anchor: every square an s × s block, accent squares 2, the others 1. */
export function drawBitmapLayout(layout: BitmapLayout): Mask {
  const { block, cols, rows } = layout;
  StampTooBig.check(cols, rows);
  const cells = new Uint8Array(cols * rows);
  layout.lines.forEach((line, index) => {
    const top = index * layout.pitch;
    for (const placed of line) {
      if (!placed.glyph) continue;
      placed.glyph.rows.forEach((squares, gy) => {
        for (let gx = 0; gx < squares.length; gx++) {
          const square = squares[gx];
          if (square === "." || square === " ") continue;
          const value = square === "o" ? 2 : 1;
          for (let v = 0; v < block; v++) {
            const row = top + gy * block + v;
            if (row < 0 || row >= rows) continue;
            for (let u = 0; u < block; u++) {
              const col = placed.x + gx * block + u;
              if (col >= 0 && col < cols) cells[row * cols + col] = value;
            }
          }
        }
      });
    }
  });
  return { cols, rows, col: 0, row: 0, cells };
}
