// The font maker's editing state: a stitch alphabet drawn square by square,
// with its own undo history. Every operation is a pure function that returns
// a new state, or the same state when nothing changes.
import { ALPHABET_LIMITS, type AlphabetGlyph, type StitchAlphabet } from "../../fonts";

export type FontLabGroup = "uppercase" | "lowercase" | "digits" | "punctuation";
export type FontLabPen = "main" | "accent" | "erase";

export interface FontLabState {
  readonly font: StitchAlphabet;
  /** The library item the font was opened from or saved as. */
  readonly itemId: string | null;
  readonly char: string;
  readonly group: FontLabGroup;
  readonly pen: FontLabPen;
  readonly sample: string;
  /** The font as last saved; the state has unsaved changes while `font` is another record. */
  readonly saved: StitchAlphabet | null;
  readonly past: readonly StitchAlphabet[];
  readonly future: readonly StitchAlphabet[];
  readonly strokeOpen: boolean;
  readonly strokePushed: boolean;
  /**
   * The "Same width for every letter" switch as the user left it: read from
   * the glyphs when the font opens and after undo or redo, never while
   * drawing makes two letters as wide as each other.
   */
  readonly sameWidth: boolean;
}

const range = (from: string, to: string): string[] =>
  Array.from({ length: to.charCodeAt(0) - from.charCodeAt(0) + 1 }, (_, i) =>
    String.fromCharCode(from.charCodeAt(0) + i),
  );

export const FONT_LAB_GROUPS: Readonly<Record<FontLabGroup, readonly string[]>> = {
  uppercase: range("A", "Z"),
  lowercase: range("a", "z"),
  digits: range("0", "9"),
  punctuation: [...".,'\"!?-+&/:;()*#@=$%"],
};
export const FONT_LAB_GROUP_ORDER: readonly FontLabGroup[] = ["uppercase", "lowercase", "digits", "punctuation"];

const PEN_MARK: Readonly<Record<FontLabPen, string>> = { main: "#", accent: "o", erase: "." };
const LIMITS = { maxWidth: ALPHABET_LIMITS.maxGlyphWidth, maxSpacing: 40, blankHeight: 7, blankWidth: 5 } as const;
/** Undo steps kept; the oldest go first. */
const HISTORY_LIMIT = 200;

const clamp = (n: number, min: number, max: number): number =>
  Math.min(max, Math.max(min, Number.isFinite(n) ? Math.round(n) : min));

/** A new font id: "font.", the time in milliseconds and a random number below 10^9, both in base 36. */
export function newFontId(now = Date.now(), random = Math.random()): string {
  return `font.${now.toString(36)}.${Math.floor(random * 1e9).toString(36)}`;
}

const emptyGlyph = (width: number, height: number): AlphabetGlyph => ({
  width,
  rows: Array.from({ length: height }, () => ".".repeat(width)),
});

/** The glyph's rows cut or padded with empty rows at the top, so its bottom stays in place. */
function toHeight(glyph: AlphabetGlyph, height: number): AlphabetGlyph {
  const rows = glyph.rows.slice(Math.max(0, glyph.rows.length - height));
  const pad = Array.from({ length: height - rows.length }, () => ".".repeat(glyph.width));
  return { width: glyph.width, rows: [...pad, ...rows] };
}

/** The glyph cut or padded with empty columns on the right. */
function toWidth(glyph: AlphabetGlyph, width: number): AlphabetGlyph {
  return { width, rows: glyph.rows.map((r) => r.slice(0, width).padEnd(width, ".")) };
}

const isEmptyColumn = (glyph: AlphabetGlyph, col: number) => glyph.rows.every((r) => r[col] === ".");

/** The glyph without its empty side columns; an empty glyph as it is. */
function trimmed(glyph: AlphabetGlyph): AlphabetGlyph {
  let left = 0;
  while (left < glyph.width && isEmptyColumn(glyph, left)) left++;
  if (left === glyph.width) return glyph;
  let right = glyph.width;
  while (isEmptyColumn(glyph, right - 1)) right--;
  if (left === 0 && right === glyph.width) return glyph;
  return { width: right - left, rows: glyph.rows.map((r) => r.slice(left, right)) };
}

/** The glyph centred in `width` columns, the smaller half of the extra columns on the left. */
function centred(glyph: AlphabetGlyph, width: number): AlphabetGlyph {
  const extra = width - glyph.width;
  if (extra <= 0) return glyph;
  const left = Math.floor(extra / 2);
  return { width, rows: glyph.rows.map((r) => ".".repeat(left) + r + ".".repeat(extra - left)) };
}

/** The width most glyphs have (the wider on a tie), or 5 without glyphs. */
function commonWidth(font: StitchAlphabet): number {
  const counts = new Map<number, number>();
  for (const g of Object.values(font.glyphs)) counts.set(g.width, (counts.get(g.width) ?? 0) + 1);
  let best: number = LIMITS.blankWidth;
  let bestCount = 0;
  for (const [width, count] of counts)
    if (count > bestCount || (count === bestCount && width > best)) [best, bestCount] = [width, count];
  return best;
}

/** The character's glyph, or the empty glyph shown for a character not drawn yet. */
export function shownGlyph(font: StitchAlphabet, char: string): AlphabetGlyph {
  return font.glyphs[char] ?? emptyGlyph(commonWidth(font), font.height);
}

export const isDrawn = (font: StitchAlphabet, char: string): boolean =>
  Object.prototype.hasOwnProperty.call(font.glyphs, char);

/** Squares of the glyph that are not empty. */
export const filledSquares = (glyph: AlphabetGlyph): number =>
  glyph.rows.reduce((n, r) => n + [...r].filter((c) => c !== ".").length, 0);

export interface FontCoverage {
  readonly groups: Readonly<Record<FontLabGroup, { readonly drawn: number; readonly total: number }>>;
  readonly drawn: number;
  readonly total: number;
}

export function fontCoverage(font: StitchAlphabet): FontCoverage {
  const groups = Object.fromEntries(
    FONT_LAB_GROUP_ORDER.map((g) => {
      const chars = FONT_LAB_GROUPS[g];
      return [g, { drawn: chars.filter((c) => isDrawn(font, c)).length, total: chars.length }];
    }),
  ) as Record<FontLabGroup, { drawn: number; total: number }>;
  const all = Object.values(groups);
  return {
    groups,
    drawn: all.reduce((n, g) => n + g.drawn, 0),
    total: all.reduce((n, g) => n + g.total, 0),
  };
}

/** Whether the glyphs say "Same width for every letter": at least two, all of one width. */
function allOneWidth(font: StitchAlphabet): boolean {
  const widths = Object.values(font.glyphs).map((g) => g.width);
  return widths.length >= 2 && widths.every((w) => w === widths[0]);
}

export const hasUnsavedChanges = (state: FontLabState): boolean => state.font !== state.saved;

const initial = (font: StitchAlphabet, itemId: string | null, saved: StitchAlphabet | null): FontLabState => ({
  font,
  itemId,
  char: "A",
  group: "uppercase",
  pen: "main",
  sample: "Hello",
  saved,
  past: [],
  future: [],
  strokeOpen: false,
  strokePushed: false,
  sameWidth: allOneWidth(font),
});

/** A new font: the template's size and copies of its glyphs (unsaved), or a blank 7-row font (saved). */
export function startFontLab(id: string, name: string, template?: StitchAlphabet): FontLabState {
  const height = template?.height ?? LIMITS.blankHeight;
  const glyphs = template
    ? Object.fromEntries(Object.entries(template.glyphs).map(([c, g]) => [c, toHeight(g, height)]))
    : {};
  const font: StitchAlphabet = {
    id,
    name: name.slice(0, ALPHABET_LIMITS.maxName),
    description: "",
    height,
    baseline: template ? clamp(template.baseline, 0, height - 1) : 6,
    tracking: template?.tracking ?? ALPHABET_LIMITS.defaultTracking,
    leading: template?.leading ?? ALPHABET_LIMITS.defaultLeading,
    spaceWidth: template?.spaceWidth ?? Math.max(1, Math.round(height / 3)),
    glyphs,
    fallback: template && isDrawn(template, template.fallback) ? template.fallback : "",
  };
  return initial(font, null, template ? null : font);
}

/** An existing font, saved, with an empty history. */
export const openFontLab = (font: StitchAlphabet, itemId: string | null): FontLabState => initial(font, itemId, font);

/** Every change of the font goes through here: one undo step per change, or per open stroke. */
function step(state: FontLabState, font: StitchAlphabet): FontLabState {
  if (font === state.font) return state;
  const push = !state.strokeOpen || !state.strokePushed;
  return {
    ...state,
    font,
    past: push ? [...state.past, state.font].slice(-HISTORY_LIMIT) : state.past,
    future: [],
    strokePushed: state.strokeOpen,
  };
}

const withGlyph = (font: StitchAlphabet, char: string, glyph: AlphabetGlyph): StitchAlphabet => ({
  ...font,
  glyphs: { ...font.glyphs, [char]: glyph },
});

function paint(state: FontLabState, col: number, row: number, pen: FontLabPen): FontLabState {
  const { font, char } = state;
  const glyph = shownGlyph(font, char);
  if (!Number.isInteger(col) || !Number.isInteger(row)) return state;
  if (col < 0 || row < 0 || col >= glyph.width || row >= font.height) return state;
  const mark = PEN_MARK[pen];
  if (glyph.rows[row]![col] === mark) return state;
  const rows = glyph.rows.map((r, i) => (i === row ? r.slice(0, col) + mark + r.slice(col + 1) : r));
  return step(state, withGlyph(font, char, { width: glyph.width, rows }));
}

function clearLetter(state: FontLabState): FontLabState {
  const { font, char } = state;
  if (!isDrawn(font, char)) return state;
  const { [char]: _gone, ...glyphs } = font.glyphs;
  return step(state, { ...font, glyphs, fallback: font.fallback === char ? "" : font.fallback });
}

function letterWidth(state: FontLabState, width: number): FontLabState {
  const { font, char } = state;
  const n = clamp(width, 1, LIMITS.maxWidth);
  const glyph = shownGlyph(font, char);
  if (isDrawn(font, char) && glyph.width === n) return state;
  return step(state, withGlyph(font, char, toWidth(glyph, n)));
}

function trimLetter(state: FontLabState): FontLabState {
  const glyph = state.font.glyphs[state.char];
  if (!glyph) return state;
  const cut = trimmed(glyph);
  return cut === glyph ? state : step(state, withGlyph(state.font, state.char, cut));
}

function lowercaseFromCapitals(state: FontLabState): FontLabState {
  const { font } = state;
  const copies = FONT_LAB_GROUPS.lowercase.filter((c) => !isDrawn(font, c) && isDrawn(font, c.toUpperCase()));
  if (copies.length === 0) return state;
  const glyphs = { ...font.glyphs };
  for (const c of copies) glyphs[c] = font.glyphs[c.toUpperCase()]!;
  return step(state, { ...font, glyphs });
}

function rename(state: FontLabState, name: string): FontLabState {
  const cut = name.slice(0, ALPHABET_LIMITS.maxName);
  return cut === state.font.name ? state : step(state, { ...state.font, name: cut });
}

export interface FontSettings {
  readonly height?: number;
  readonly baseline?: number;
  readonly tracking?: number;
  readonly leading?: number;
  readonly spaceWidth?: number;
}

function settings(state: FontLabState, change: FontSettings): FontLabState {
  const { font } = state;
  const height = change.height === undefined ? font.height : clamp(change.height, 3, ALPHABET_LIMITS.maxHeight);
  // Rows come and go at the top, so the baseline stays under the same row of every glyph.
  const baseline = clamp(change.baseline ?? font.baseline + height - font.height, 0, height - 1);
  const next: StitchAlphabet = {
    ...font,
    height,
    baseline,
    tracking: change.tracking === undefined ? font.tracking : clamp(change.tracking, 0, LIMITS.maxSpacing),
    leading: change.leading === undefined ? font.leading : clamp(change.leading, 0, LIMITS.maxSpacing),
    spaceWidth: change.spaceWidth === undefined ? font.spaceWidth : clamp(change.spaceWidth, 1, LIMITS.maxSpacing),
    glyphs:
      height === font.height
        ? font.glyphs
        : Object.fromEntries(Object.entries(font.glyphs).map(([c, g]) => [c, toHeight(g, height)])),
  };
  const same = (["height", "baseline", "tracking", "leading", "spaceWidth"] as const).every((k) => next[k] === font[k]);
  return same ? state : step(state, next);
}

function sameWidth(state: FontLabState, on: boolean): FontLabState {
  const { font } = state;
  const cut = Object.entries(font.glyphs).map(([c, g]) => [c, trimmed(g)] as const);
  const widest = Math.max(0, ...cut.map(([, g]) => g.width));
  const glyphs = Object.fromEntries(on ? cut.map(([c, g]) => [c, centred(g, widest)]) : cut);
  const changed = Object.entries(glyphs).some(
    ([c, g]) => g.width !== font.glyphs[c]!.width || g.rows.some((r, i) => r !== font.glyphs[c]!.rows[i]),
  );
  return { ...(changed ? step(state, { ...font, glyphs }) : state), sameWidth: on };
}

function undo(state: FontLabState): FontLabState {
  const previous = state.past.at(-1);
  if (!previous) return state;
  return {
    ...state,
    font: previous,
    past: state.past.slice(0, -1),
    future: [state.font, ...state.future],
    strokeOpen: false,
    strokePushed: false,
    sameWidth: allOneWidth(previous),
  };
}

function redo(state: FontLabState): FontLabState {
  const next = state.future[0];
  if (!next) return state;
  return {
    ...state,
    font: next,
    past: [...state.past, state.font],
    future: state.future.slice(1),
    strokeOpen: false,
    strokePushed: false,
    sameWidth: allOneWidth(next),
  };
}

export type FontLabChange =
  | { readonly op: "paint"; readonly col: number; readonly row: number; readonly pen?: FontLabPen }
  | { readonly op: "beginStroke" }
  | { readonly op: "endStroke" }
  | { readonly op: "clearLetter" }
  | { readonly op: "width"; readonly width: number }
  | { readonly op: "trim" }
  | { readonly op: "lowercase" }
  | { readonly op: "rename"; readonly name: string }
  | { readonly op: "settings"; readonly settings: FontSettings }
  | { readonly op: "sameWidth"; readonly on: boolean }
  | { readonly op: "char"; readonly char: string }
  | { readonly op: "group"; readonly group: FontLabGroup }
  | { readonly op: "pen"; readonly pen: FontLabPen }
  | { readonly op: "sample"; readonly sample: string }
  | { readonly op: "undo" }
  | { readonly op: "redo" };

/** Applies one operation of the font maker. */
export function updateFontLab(state: FontLabState, change: FontLabChange): FontLabState {
  switch (change.op) {
    case "paint":
      return paint(state, change.col, change.row, change.pen ?? state.pen);
    case "beginStroke":
      return { ...state, strokeOpen: true, strokePushed: false };
    case "endStroke":
      return state.strokeOpen ? { ...state, strokeOpen: false, strokePushed: false } : state;
    case "clearLetter":
      return clearLetter(state);
    case "width":
      return letterWidth(state, change.width);
    case "trim":
      return trimLetter(state);
    case "lowercase":
      return lowercaseFromCapitals(state);
    case "rename":
      return rename(state, change.name);
    case "settings":
      return settings(state, change.settings);
    case "sameWidth":
      return sameWidth(state, change.on);
    case "char":
      return change.char === "" || change.char === state.char ? state : { ...state, char: [...change.char][0]! };
    case "group":
      return { ...state, group: change.group, char: FONT_LAB_GROUPS[change.group][0]! };
    case "pen":
      return change.pen === state.pen ? state : { ...state, pen: change.pen };
    case "sample":
      return change.sample === state.sample ? state : { ...state, sample: change.sample };
    case "undo":
      return undo(state);
    case "redo":
      return redo(state);
  }
}

/** The font saved (as the library item `itemId`): it becomes the font being edited and the saved one. */
export const markFontSaved = (state: FontLabState, itemId: string, font: StitchAlphabet): FontLabState => ({
  ...state,
  font,
  itemId,
  saved: font,
});
