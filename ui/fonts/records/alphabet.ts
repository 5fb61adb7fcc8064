/** One glyph of a stitch alphabet: its columns and exactly `height` rows of ".", "#" and "o". */
export interface AlphabetGlyph {
  readonly width: number;
  readonly rows: readonly string[];
}

/** A bitmap font drawn square by square: "." an empty square, "#" a main square, "o" an accent square. */
export interface StitchAlphabet {
  readonly id: string;
  readonly name: string;
  readonly description: string;
  readonly height: number;
  readonly baseline: number;
  readonly tracking: number;
  readonly leading: number;
  readonly spaceWidth: number;
  readonly glyphs: Readonly<Record<string, AlphabetGlyph>>;
  readonly fallback: string;
}

export const ALPHABET_LIMITS = {
  minHeight: 3,
  maxHeight: 40,
  maxGlyphWidth: 40,
  maxName: 60,
  defaultTracking: 1,
  defaultLeading: 2,
} as const;

const isObject = (v: unknown): v is Record<string, unknown> => !!v && typeof v === "object" && !Array.isArray(v);
const isWhole = (v: unknown, min: number, max: number): v is number =>
  typeof v === "number" && Number.isInteger(v) && v >= min && v <= max;

/** A whole number within the range, else the default. */
const wholeOr = (v: unknown, min: number, max: number, fallback: number): number =>
  isWhole(v, min, max) ? v : fallback;

function readRow(row: string, width: number): string {
  let out = "";
  for (const ch of row) {
    if (out.length === width) break;
    out += ch === "." || ch === " " ? "." : ch === "o" ? "o" : "#";
  }
  return out.padEnd(width, ".");
}

function readGlyph(value: unknown, height: number): AlphabetGlyph | undefined {
  if (!isObject(value) || !isWhole(value.width, 1, ALPHABET_LIMITS.maxGlyphWidth)) return undefined;
  const { width, rows } = value;
  if (!Array.isArray(rows) || rows.length !== height || !rows.every((r) => typeof r === "string")) return undefined;
  return { width, rows: rows.map((r: string) => readRow(r, width)) };
}

/**
 * A stitch alphabet read from stored data and normalised, or undefined when
 * it is rejected (no id, a height outside 3 to 40, no glyph object, or one
 * bad glyph).
 */
export function readStitchAlphabet(value: unknown): StitchAlphabet | undefined {
  if (!isObject(value) || typeof value.id !== "string" || value.id === "") return undefined;
  const { id, height } = value;
  if (!isWhole(height, ALPHABET_LIMITS.minHeight, ALPHABET_LIMITS.maxHeight) || !isObject(value.glyphs))
    return undefined;
  const glyphs: Record<string, AlphabetGlyph> = {};
  for (const [ch, stored] of Object.entries(value.glyphs)) {
    if (ch === "") continue;
    const glyph = readGlyph(stored, height);
    if (!glyph) return undefined;
    glyphs[ch] = glyph;
  }
  const fallback =
    typeof value.fallback === "string" && Object.prototype.hasOwnProperty.call(glyphs, value.fallback)
      ? value.fallback
      : "";
  return {
    id,
    name: (typeof value.name === "string" ? value.name : id).slice(0, ALPHABET_LIMITS.maxName),
    description: typeof value.description === "string" ? value.description : "",
    height,
    baseline: wholeOr(value.baseline, 0, height - 1, height - 1),
    tracking: wholeOr(value.tracking, 0, 40, ALPHABET_LIMITS.defaultTracking),
    leading: wholeOr(value.leading, 0, 40, ALPHABET_LIMITS.defaultLeading),
    spaceWidth: wholeOr(value.spaceWidth, 1, 40, 2),
    glyphs,
    fallback,
  };
}

/** The problems of an alphabet, each as the text shown to the user; an empty list means valid. */
export function validateStitchAlphabet(font: StitchAlphabet): string[] {
  const problems: string[] = [];
  if (!font.id) problems.push("alphabet has no id");
  const id = font.id;
  if (!(font.height > 0)) problems.push(`${id}: height must be > 0`);
  if (font.baseline < 0 || font.baseline > font.height - 1) problems.push(`${id}: baseline outside height`);
  if (font.fallback && !Object.prototype.hasOwnProperty.call(font.glyphs, font.fallback))
    problems.push(`${id}: fallback glyph "${font.fallback}" is missing`);
  for (const [ch, glyph] of Object.entries(font.glyphs)) {
    if (glyph.rows.length !== font.height)
      problems.push(`${id} "${ch}": ${glyph.rows.length} rows, expected ${font.height}`);
    if (!(glyph.width > 0)) problems.push(`${id} "${ch}": width must be > 0`);
    glyph.rows.forEach((row, i) => {
      if (row.length !== glyph.width)
        problems.push(`${id} "${ch}" row ${i}: ${row.length} chars, expected ${glyph.width}`);
    });
  }
  if (font.name.trim() === "") problems.push(`${id}: a font needs a name`);
  return problems;
}
