import { INK_COLORS } from "../core/ink";
import type { PathCommand, PrintTarget, Rgb } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";
import { drawCellMarker } from "../pages/cell-marker";
import { numberStep } from "../pages/chart/grid/geometry";
import { drawTextRun, measureTextRun } from "../text/print-text";
import { benchSymbol } from "./chart-pages";

/** What a key prints in its cells: a letter label, or a symbol when `symbol` is 0 or more, in its ink. */
export interface LetterKey {
  readonly label: string;
  readonly symbol: number;
  readonly ink: Rgb;
}

/**
 * Plain letter-size grid pages for the PDF benchmark, as a black-and-white
 * chart sheet prints them: no cell colours, a letter or a symbol in each
 * stitched cell, minor and major grid lines, a border and row and column
 * numbers. Plain data, so that the yardstick draws exactly the same pages.
 */
export interface LetterGridSpec {
  readonly pageWidth: number;
  readonly pageHeight: number;
  readonly cols: number;
  readonly rows: number;
  readonly cell: number;
  readonly left: number;
  readonly top: number;
  readonly numberSize: number;
  /** Index 0 is the empty cell. */
  readonly keys: readonly LetterKey[];
  readonly symbols: readonly (readonly PathCommand[])[];
  readonly colors: { readonly minor: Rgb; readonly major: Rgb; readonly numbers: Rgb; readonly title: Rgb };
  readonly widths: { readonly minor: number; readonly major: number; readonly border: number };
  /** Per page, cols x rows key indices, row by row. */
  readonly pages: readonly (readonly number[])[];
}

const LETTERS = "ABCDEFGHJKLMNPRSTUVWXYZ";
const SYMBOL_KEYS = 7;
const SYMBOL_INKS: readonly Rgb[] = [INK_COLORS.black, { r: 150, g: 30, b: 30 }, { r: 30, g: 60, b: 150 }];

/** 50 x 66 cells of 10 pt on letter paper: blotches of one key, some empty, a few stray cells; the same for the same page count. */
export function letterGridSpec(pageCount: number): LetterGridSpec {
  const cols = 50;
  const rows = 66;
  const cell = 10;
  const keys: LetterKey[] = [{ label: "", symbol: -1, ink: INK_COLORS.black }];
  for (const label of LETTERS) keys.push({ label, symbol: -1, ink: INK_COLORS.black });
  for (let s = 0; s < SYMBOL_KEYS; s++) keys.push({ label: "", symbol: s, ink: SYMBOL_INKS[s % SYMBOL_INKS.length] });
  let seed = 4711;
  const random = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 4294967296;
  const pages = Array.from({ length: pageCount }, (_, p) => {
    const cells: number[] = [];
    for (let r = 0; r < rows; r++) {
      for (let c = 0; c < cols; c++) {
        const blotch =
          Math.floor((c + 4 * Math.sin((r + p) / 6)) / 5) * 5 + Math.floor((r + 3 * Math.cos(c / 5)) / 4) * 11;
        const spread = keys.length + 4;
        const key = (((blotch + p + (random() < 0.1 ? 1 : 0)) % spread) + spread) % spread;
        cells.push(key < keys.length ? key : 0);
      }
    }
    return cells;
  });
  return {
    pageWidth: 612,
    pageHeight: 792,
    cols,
    rows,
    cell,
    left: (612 - cols * cell) / 2,
    top: 80,
    numberSize: 6,
    keys,
    symbols: Array.from({ length: SYMBOL_KEYS }, (_, i) => benchSymbol(i)),
    colors: {
      minor: INK_COLORS.minorGrid,
      major: INK_COLORS.major,
      numbers: INK_COLORS.secondary,
      title: INK_COLORS.ink,
    },
    widths: { minor: 0.25, major: 0.8, border: 1.1 },
    pages,
  };
}

/**
 * Paints one letter grid page through the print path's cell markers and
 * number runs: title, the markers row by row, minor lines, major lines every
 * 10, the border, row numbers on both sides and column numbers above and
 * below, stepped as chart pages step them.
 */
export function drawLetterPage(spec: LetterGridSpec, fonts: PrintFontSet, pageIndex: number, t: PrintTarget): void {
  const { cols, rows, cell, left, top, keys, colors, widths, numberSize: z } = spec;
  const cells = spec.pages[pageIndex];
  const gridW = cols * cell;
  const gridH = rows * cell;
  t.text(`Letter chart page ${pageIndex + 1} of ${spec.pages.length}`, left, top - 30, "sans", 12, colors.title);
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      const k = cells[r * cols + c];
      if (k === 0) continue;
      const key = keys[k];
      const row = { symbolIndex: key.symbol, label: key.label };
      drawCellMarker(t, fonts, row, left + c * cell, top + r * cell, cell, cell, key.ink);
    }
  }
  for (let k = 1; k < cols; k++)
    if (k % 10 !== 0) t.line(left + k * cell, top, left + k * cell, top + gridH, colors.minor, widths.minor);
  for (let k = 1; k < rows; k++)
    if (k % 10 !== 0) t.line(left, top + k * cell, left + gridW, top + k * cell, colors.minor, widths.minor);
  for (let k = 10; k < cols; k += 10)
    t.line(left + k * cell, top, left + k * cell, top + gridH, colors.major, widths.major);
  for (let k = 10; k < rows; k += 10)
    t.line(left, top + k * cell, left + gridW, top + k * cell, colors.major, widths.major);
  t.strokeRect(left, top, gridW, gridH, colors.major, widths.border);
  const rowStep = numberStep(cell, 1.6 * z);
  const colStep = numberStep(cell, measureTextRun(fonts, String(cols), "mono", z) + 3);
  const shown = (n: number, step: number) => n % step === 0 || (n === 1 && step <= 5);
  for (let r = 0; r < rows; r++) {
    const n = rows - r;
    if (!shown(n, rowStep)) continue;
    const y = top + (r + 0.5) * cell + 0.35 * z;
    drawTextRun(t, fonts, String(n), left - 3, y, "mono", z, colors.numbers, "right");
    drawTextRun(t, fonts, String(n), left + gridW + 3, y, "mono", z, colors.numbers, "left");
  }
  for (let c = 0; c < cols; c++) {
    const n = c + 1;
    if (!shown(n, colStep)) continue;
    const x = left + (c + 0.5) * cell;
    drawTextRun(t, fonts, String(n), x, top - 3, "mono", z, colors.numbers, "center");
    drawTextRun(t, fonts, String(n), x, top + gridH + z + 2, "mono", z, colors.numbers, "center");
  }
}
