// Border patterns: a corner and a side strip repeated around a rectangle,
// the six built-in patterns, and their checks.
import type { CellRect } from "../../base/vocabulary";
import type { CellStamp } from "../raster/types";

/**
 * A repeating edge. `side` is the top edge read left to right, outer row
 * first (`width` strings of `period` characters); `corner` the top-left
 * corner (`width` strings of `width` characters). "." or a space is empty,
 * "o" the accent colour, any other character the main colour.
 */
export interface BorderPattern {
  readonly id: string;
  readonly name: string;
  readonly description: string;
  readonly width: number;
  readonly period: number;
  readonly side: readonly string[];
  readonly corner: readonly string[];
  /** Each side row reads the same both ways. */
  readonly symmetric: boolean;
}

export type BorderFit = "pad" | "crop";

export interface BorderOptions {
  readonly key: number;
  /** The accent's key; null or absent draws the accent in `key`. */
  readonly accentKey?: number | null;
  readonly margin: number;
  readonly fit: BorderFit;
}

export interface BorderBuild {
  readonly stamp: CellStamp;
  readonly margin: number;
  readonly repeats: { readonly horizontal: number; readonly vertical: number };
  /** No repeat fits either way (or not even the corners do). */
  readonly cornersOnly: boolean;
}

const border = (
  id: string,
  name: string,
  description: string,
  period: number,
  side: string[],
  corner: string[],
  symmetric: boolean,
): BorderPattern => ({ id, name, description, width: side.length, period, side, corner, symmetric });

/** The built-in borders, in the order the border tool lists them; the first is the default. */
export const BUILTIN_BORDERS: readonly BorderPattern[] = Object.freeze([
  border(
    "vq.picot-rule",
    "Picot Rule",
    "2 cells thick · a plain rule with a bump every 4",
    4,
    ["####", "o..."],
    ["##", "#."],
    false,
  ),
  border(
    "vq.chain-link",
    "Chain Link",
    "3 cells thick · linked squares, repeat of 4",
    4,
    [".##.", "#..#", ".##."],
    ["###", "#.#", "###"],
    true,
  ),
  border(
    "vq.sawtooth",
    "Sawtooth",
    "3 cells thick · triangles, repeat of 6",
    6,
    ["..##..", ".####.", "######"],
    ["###", ".##", "..#"],
    true,
  ),
  border(
    "vq.tarn-step",
    "Tarn Step",
    "4 cells thick · stepped fret, repeat of 8",
    8,
    ["########", "#..#..#.", "#..#..#.", "####..##"],
    ["####", "#...", "#.##", "#.#."],
    false,
  ),
  border(
    "vq.open-diamond",
    "Open Diamond",
    "5 cells thick · outlined diamonds, repeat of 8",
    8,
    ["...##...", "..#..#..", ".#....#.", "..#..#..", "...##..."],
    ["#####", "#...#", "#.o.#", "#...#", "#####"],
    true,
  ),
  border(
    "vq.vine-and-leaf",
    "Vine & Leaf",
    "5 cells thick · two colours, repeat of 8",
    8,
    ["..oo....", ".oo.....", "########", ".....oo.", "....oo.."],
    ["#####", "#..oo", "#.oo.", "#o...", "#...."],
    false,
  ),
]);

export const DEFAULT_BORDER_ID = "vq.picot-rule";

export const builtinBorder = (id: string): BorderPattern | undefined => BUILTIN_BORDERS.find((b) => b.id === id);

/** A pattern character as 0 empty, 1 main, 2 accent. */
const codeOf = (ch: string | undefined): number =>
  ch === undefined || ch === "." || ch === " " ? 0 : ch === "o" ? 2 : 1;

/** Where repeats of `period` start along an inner length: whole ones centred ("pad"), or from 0 while below the length ("crop"). */
export function repeatStarts(length: number, period: number, fit: BorderFit): number[] {
  if (length <= 0 || period <= 0) return [];
  const starts: number[] = [];
  if (fit === "pad") {
    const n = Math.floor(length / period);
    const first = Math.floor((length - n * period) / 2);
    for (let k = 0; k < n; k++) starts.push(first + k * period);
  } else {
    for (let s = 0; s < length; s += period) starts.push(s);
  }
  return starts;
}

/** The top strip (width rows × length cells) with the side repeated at the starts, cut at the length. */
function strip(pattern: BorderPattern, length: number, starts: readonly number[]): Uint8Array {
  const { width, period } = pattern;
  const out = new Uint8Array(width * length);
  for (const s of starts) {
    for (let r = 0; r < width; r++) {
      const row = pattern.side[r] ?? "";
      for (let i = 0; i < period && s + i < length; i++) out[r * length + s + i] = codeOf(row[i]);
    }
  }
  return out;
}

/**
 * Builds a border of cols × rows cells: the corner in all four corners
 * turned clockwise by 0 to 3 quarter turns, the side along the top as it
 * is, along the right turned a quarter, the bottom a half and the left
 * three quarters.
 */
export function buildBorder(pattern: BorderPattern, cols: number, rows: number, options: BorderOptions): BorderBuild {
  const w = pattern.width;
  const margin = Math.max(0, Math.round(options.margin) || 0);
  const c = Math.max(0, Math.floor(cols) || 0);
  const r = Math.max(0, Math.floor(rows) || 0);
  if (c < 2 * w || r < 2 * w || w <= 0) {
    return {
      stamp: { cols: c, rows: r, cells: new Uint16Array(c * r) },
      margin,
      repeats: { horizontal: 0, vertical: 0 },
      cornersOnly: true,
    };
  }
  const accent = options.accentKey ?? options.key;
  const keys = [0, options.key, accent];
  const cells = new Uint16Array(c * r);
  const put = (x: number, y: number, code: number) => {
    if (code !== 0) cells[y * c + x] = keys[code]!;
  };
  for (let y = 0; y < w; y++) {
    for (let x = 0; x < w; x++) {
      const code = codeOf(pattern.corner[y]?.[x]);
      put(x, y, code); // top-left
      put(c - 1 - y, x, code); // top-right: one quarter turn
      put(c - 1 - x, r - 1 - y, code); // bottom-right: half turn
      put(y, r - 1 - x, code); // bottom-left: three quarter turns
    }
  }
  const across = c - 2 * w;
  const down = r - 2 * w;
  const hStarts = repeatStarts(across, pattern.period, options.fit);
  const vStarts = repeatStarts(down, pattern.period, options.fit);
  const top = strip(pattern, across, hStarts);
  for (let y = 0; y < w; y++) {
    for (let i = 0; i < across; i++) {
      const code = top[y * across + i]!;
      put(w + i, y, code);
      put(w + across - 1 - i, r - 1 - y, code);
    }
  }
  const side = strip(pattern, down, vStarts);
  for (let y = 0; y < w; y++) {
    for (let i = 0; i < down; i++) {
      const code = side[y * down + i]!;
      put(c - 1 - y, w + i, code);
      put(y, w + down - 1 - i, code);
    }
  }
  const repeats = { horizontal: hStarts.length, vertical: vStarts.length };
  return {
    stamp: { cols: c, rows: r, cells },
    margin,
    repeats,
    cornersOnly: repeats.horizontal === 0 && repeats.vertical === 0,
  };
}

/** A border framing a rectangle `margin` cells outside it: the frame reaches margin + width cells out on every side. */
export function borderAround(
  pattern: BorderPattern,
  rect: CellRect,
  options: BorderOptions,
): { build: BorderBuild; col: number; row: number } {
  const margin = Math.max(0, Math.round(options.margin) || 0);
  const out = margin + pattern.width;
  return {
    build: buildBorder(pattern, rect.cols + 2 * out, rect.rows + 2 * out, options),
    col: rect.col - out,
    row: rect.row - out,
  };
}

/** The problems of a border pattern as messages; empty when it is valid. */
export function validateBorder(pattern: BorderPattern): string[] {
  if (!pattern.id) return ["border has no id"];
  const id = pattern.id;
  const problems: string[] = [];
  const { width, period } = pattern;
  if (!(width > 0)) problems.push(`${id}: width must be > 0`);
  if (!(period > 0)) problems.push(`${id}: period must be > 0`);
  if (pattern.side.length !== width) problems.push(`${id}: side has ${pattern.side.length} rows, expected ${width}`);
  pattern.side.forEach((row, i) => {
    if (row.length !== period) problems.push(`${id}: side row ${i} has ${row.length} cells, expected ${period}`);
    else if (pattern.symmetric && [...row].reverse().join("") !== row)
      problems.push(`${id}: side row ${i} is marked symmetric but is not a mirror of itself`);
  });
  if (pattern.corner.length !== width)
    problems.push(`${id}: corner has ${pattern.corner.length} rows, expected ${width}`);
  pattern.corner.forEach((row, i) => {
    if (row.length !== width) problems.push(`${id}: corner row ${i} has ${row.length} cells, expected ${width}`);
  });
  return problems;
}
