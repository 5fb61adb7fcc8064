// Block letters for the hoodie's appliqué patches: the 5 × 7 glyphs, the
// layout of a text in a lettering area at a gauge, and the patch of one
// letter, its fill ringed by a one-stitch outline. The texts are the maker's
// own typing: only A–Z, a–z, 0–9 and blanks are drawn, each character by its
// own entry of the table, and nothing in them is looked up or interpreted
// otherwise.
import { buildDraftPiece, type DraftPiece } from "../../framework";
import type { Interval } from "../../maths";
import type { GarmentGauge } from "../../sizes";
import { LETTER_AREAS, type AreaSize, type LetterArea } from "./table";

const GLYPH_ROWS: Readonly<Record<string, string>> = {
  A: "01110 11011 11011 11111 11011 11011 11011",
  B: "11110 11011 11011 11110 11011 11011 11110",
  C: "01111 11000 11000 11000 11000 11000 01111",
  D: "11110 11011 11011 11011 11011 11011 11110",
  E: "11111 11000 11000 11110 11000 11000 11111",
  F: "11111 11000 11000 11110 11000 11000 11000",
  G: "01111 11000 11000 11011 11001 11011 01110",
  H: "11011 11011 11011 11111 11011 11011 11011",
  I: "11111 00100 00100 00100 00100 00100 11111",
  J: "01111 00011 00011 00011 11011 11011 01110",
  K: "11011 11010 11100 11100 11010 11011 11011",
  L: "11000 11000 11000 11000 11000 11000 11111",
  M: "11011 11111 11111 10101 10101 10001 10001",
  N: "11001 11101 11101 10111 10111 10011 10011",
  O: "01110 11011 11011 11011 11011 11011 01110",
  P: "11110 11011 11011 11110 11000 11000 11000",
  Q: "01110 11011 11011 11011 11111 01110 00011",
  R: "11110 11011 11011 11110 11100 11010 11011",
  S: "01111 11000 11000 01110 00011 00011 11110",
  T: "11111 00100 00100 00100 00100 00100 00100",
  U: "11011 11011 11011 11011 11011 11011 01110",
  V: "11011 11011 11011 11011 01010 01010 00100",
  W: "10001 10001 10001 10101 10101 11011 01010",
  X: "11011 11011 01010 00100 01010 11011 11011",
  Y: "11011 11011 01010 00100 00100 00100 00100",
  Z: "11111 00011 00110 00100 01100 11000 11111",
  "0": "01110 11011 11111 11111 11011 11011 01110",
  "1": "00100 01100 00100 00100 00100 00100 01110",
  "2": "11110 00011 00011 01110 11000 11000 11111",
  "3": "11110 00011 00011 01110 00011 00011 11110",
  "4": "11011 11011 11011 11111 00011 00011 00011",
  "5": "11111 11000 11000 11110 00011 00011 11110",
  "6": "01111 11000 11000 11110 11011 11011 01110",
  "7": "11111 00011 00010 00100 00100 01100 01100",
  "8": "01110 11011 11011 01110 11011 11011 01110",
  "9": "01110 11011 11011 01111 00011 00011 11110",
};

/** Each character's 7 rows of 5 cells, top row first, true where the letter is filled. */
export const GLYPHS: ReadonlyMap<string, readonly (readonly boolean[])[]> = new Map(
  Object.entries(GLYPH_ROWS).map(([char, rows]) => [
    char,
    Object.freeze(rows.split(" ").map((row) => Object.freeze([...row].map((cell) => cell === "1")))),
  ]),
);

const GLYPH_COLS = 5;
const GLYPH_ROWS_HIGH = 7;
const MAX_CHARACTERS = 32;
const GAUGE_RANGE = { lo: 8, hi: 60 } as const;
const AREA_LIMIT = 40;
/** Keeps an exact whole number of stitches from flooring one short. */
const FLOOR_GUARD = 1e-9;
const DRAWN = /^[A-Za-z0-9 ]*$/;

const FILL = "letteringFill";
const OUTLINE = "letteringOutline";

export interface LetterPlacement {
  readonly pieceId: string;
  readonly area: LetterArea;
  readonly character: string;
  /** The character's place in the trimmed text, from 0. */
  readonly index: number;
  /** The patch's corner and size in the area, in inches. */
  readonly xIn: number;
  readonly yIn: number;
  readonly widthIn: number;
  readonly heightIn: number;
}

export interface AreaLayout extends AreaSize {
  /** The text trimmed and upper-cased. */
  readonly text: string;
  readonly availableCols: number;
  readonly availableRows: number;
  readonly maxCharacters: number;
  readonly scale: number;
  /** The block of letters, in inches. */
  readonly widthIn: number;
  readonly heightIn: number;
}

export interface LetteringLayout {
  readonly pieces: readonly DraftPiece[];
  readonly placements: readonly LetterPlacement[];
  readonly areas: Readonly<Record<LetterArea, AreaLayout>>;
}

/** Why a layout cannot be made: an error code of the lettering and the area it concerns, when one does. */
export interface LetteringFailure {
  readonly code:
    | "hoodieLetteringGauge"
    | "hoodieLetteringArea"
    | "hoodieLetteringCharacters"
    | "hoodieLetteringOverflow";
  readonly area?: LetterArea;
}

/** The input field an area's text comes from: "letter" and the area's name capitalised. */
export const letterField = (area: LetterArea) => `letter${area[0].toUpperCase()}${area.slice(1)}`;

/** The text as it is laid out: its ends trimmed, upper-cased. */
export const laidOutText = (text: string) => text.trim().toUpperCase();

/** The most letters an area of that many stitches and rows takes: none under 9 rows. */
const maxCharactersOf = (cols: number, rows: number) =>
  rows >= 9 ? Math.min(MAX_CHARACTERS, Math.floor((cols + 1) / 8)) : 0;

/** The scale of n letters in that many stitches and rows: each letter 5p + 2 wide with a stitch between. */
const letterScale = (n: number, cols: number, rows: number) =>
  Math.min(Math.floor((cols - 3 * n + 1) / (5 * n)), Math.floor((rows - 2) / GLYPH_ROWS_HIGH));

/** The letter's patch cells, bottom row first: its fill, the outline round it, "" elsewhere. */
export function letterCells(character: string, scale: number): string[][] {
  const glyph = GLYPHS.get(character);
  if (!glyph) throw new RangeError(`No block letter for "${character}"`);
  const cols = GLYPH_COLS * scale + 2;
  const rows = GLYPH_ROWS_HIGH * scale + 2;
  const filled = (top: number, col: number) => {
    const gr = top - 1;
    const gc = col - 1;
    if (gr < 0 || gc < 0 || gr >= GLYPH_ROWS_HIGH * scale || gc >= GLYPH_COLS * scale) return false;
    return glyph[Math.floor(gr / scale)][Math.floor(gc / scale)];
  };
  return Array.from({ length: rows }, (_, r) => {
    const top = rows - 1 - r;
    return Array.from({ length: cols }, (_, c) => {
      if (filled(top, c)) return FILL;
      for (let dr = -1; dr <= 1; dr++) for (let dc = -1; dc <= 1; dc++) if (filled(top + dr, c + dc)) return OUTLINE;
      return "";
    });
  });
}

/** The runs of cells that are not empty, as a row's intervals. */
function runsOf(row: readonly string[]): Interval[] {
  const runs: [number, number][] = [];
  row.forEach((cell, c) => {
    if (cell === "") return;
    const last = runs.at(-1);
    if (last && last[1] === c) last[1] = c + 1;
    else runs.push([c, c + 1]);
  });
  return runs;
}

/** The patch of one letter: id `hoodie_letter_<area>_<position>`, worked from the bottom up. */
export function letterPiece(
  character: string,
  area: LetterArea,
  position: number,
  scale: number,
  gauge: GarmentGauge,
): DraftPiece {
  const cells = letterCells(character, scale);
  const outlineCells = cells.reduce((sum, row) => sum + row.filter((cell) => cell === OUTLINE).length, 0);
  const piece = buildDraftPiece({
    id: `hoodie_letter_${area}_${position}`,
    qty: 1,
    section: FILL,
    construction: "applique",
    worked: "bottomUp",
    gauge,
    raw: { base: cells[0].length, rows: cells.map(runsOf) },
    counts: { glyph_scale: scale, outline_cells: outlineCells },
    matchPoints: { character, area },
    noteCodes: ["note.hoodieLettering", "note.hoodieLetteringContour"],
  });
  // A glyph with an empty first or last column has no stitches there: its cells start at its first stitch.
  const first = Math.min(...piece.profile.map((row) => row[0][0]));
  return { ...piece, sectionByCell: cells.map((row) => row.slice(first, first + piece.cols)) };
}

const gaugeFits = (figure: number) => figure >= GAUGE_RANGE.lo && figure <= GAUGE_RANGE.hi;
const areaFits = (size: number) => size > 0 && size <= AREA_LIMIT;

/**
 * The letters of the four texts laid out in their areas at a gauge, or why they cannot be: a gauge outside
 * 8–60, an area outside (0, 40] in, a character that is not drawn, more than 32 characters or a scale
 * under 1.
 */
export function layoutLettering(
  texts: Readonly<Record<LetterArea, string>>,
  gauge: GarmentGauge,
  areas: Readonly<Record<LetterArea, AreaSize>>,
): LetteringLayout | LetteringFailure {
  if (!gaugeFits(gauge.stitchesPer4in) || !gaugeFits(gauge.rowsPer4in)) return { code: "hoodieLetteringGauge" };
  const spi = gauge.stitchesPer4in / 4;
  const rpi = gauge.rowsPer4in / 4;
  const pieces: DraftPiece[] = [];
  const placements: LetterPlacement[] = [];
  const laid = {} as Record<LetterArea, AreaLayout>;
  for (const area of LETTER_AREAS) {
    const { width, height } = areas[area];
    if (!areaFits(width) || !areaFits(height)) return { code: "hoodieLetteringArea", area };
    if (!DRAWN.test(texts[area])) return { code: "hoodieLetteringCharacters", area };
    const text = laidOutText(texts[area]);
    const characters = [...text];
    const n = characters.length;
    if (n > MAX_CHARACTERS) return { code: "hoodieLetteringOverflow", area };
    const availableCols = Math.floor(width * spi + FLOOR_GUARD);
    const availableRows = Math.floor(height * rpi + FLOOR_GUARD);
    const maxCharacters = maxCharactersOf(availableCols, availableRows);
    const scale = n === 0 ? 0 : letterScale(n, availableCols, availableRows);
    if (n > 0 && scale < 1) return { code: "hoodieLetteringOverflow", area };
    const blockCols = n === 0 ? 0 : n * (GLYPH_COLS * scale + 2) + n - 1;
    const blockRows = n === 0 ? 0 : GLYPH_ROWS_HIGH * scale + 2;
    const widthIn = blockCols / spi;
    const heightIn = blockRows / rpi;
    const left = (width - widthIn) / 2;
    const bottom = (height - heightIn) / 2;
    characters.forEach((character, index) => {
      if (character === " ") return;
      const piece = letterPiece(character, area, index + 1, scale, gauge);
      pieces.push(piece);
      placements.push({
        pieceId: piece.id,
        area,
        character,
        index,
        xIn: left + (index * (GLYPH_COLS * scale + 3)) / spi,
        yIn: bottom,
        widthIn: (GLYPH_COLS * scale + 2) / spi,
        heightIn: blockRows / rpi,
      });
    });
    laid[area] = { width, height, text, availableCols, availableRows, maxCharacters, scale, widthIn, heightIn };
  }
  return { pieces, placements, areas: laid };
}

export const isLetteringFailure = (layout: LetteringLayout | LetteringFailure): layout is LetteringFailure =>
  "code" in layout;
