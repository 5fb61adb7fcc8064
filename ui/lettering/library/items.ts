// The object library's items (motifs, stitch alphabets and borders), the
// built-in library, motifs made from chart cells and stamped back with the
// chart's palette keys.
import type { Rgb } from "../../base/vocabulary";
import type { StitchAlphabet } from "../../fonts";
import { builtinAlphabets } from "../alphabets/builtin";
import type { CellStamp } from "../raster/types";
import { BUILTIN_BORDERS, type BorderPattern } from "./borders";

export type LibraryKind = "motif" | "alphabet" | "border";

interface ItemBase {
  readonly id: string;
  readonly name: string;
  readonly category: string;
  readonly tags: readonly string[];
  /** ISO 8601 times. */
  readonly createdAt: string;
  readonly updatedAt: string;
  /** True for the items that ship with the program, which cannot be deleted. */
  readonly builtIn?: boolean;
}

export interface MotifSwatch {
  readonly rgb: Rgb;
  readonly name: string;
}

/** A small picture: cols × rows swatch numbers, 0 empty, n the n-th swatch. */
export interface MotifItem extends ItemBase {
  readonly kind: "motif";
  readonly cols: number;
  readonly rows: number;
  readonly swatches: readonly MotifSwatch[];
  readonly cells: readonly number[];
}

export interface AlphabetItem extends ItemBase {
  readonly kind: "alphabet";
  readonly alphabet: StitchAlphabet;
}

export interface BorderItem extends ItemBase {
  readonly kind: "border";
  readonly border: BorderPattern;
}

export type LibraryItem = MotifItem | AlphabetItem | BorderItem;

const BUILTIN_TIME = "2026-09-19T00:00:00.000Z";
const MOTIF_SWATCHES: readonly MotifSwatch[] = [
  { name: "Motif", rgb: { r: 47, g: 60, b: 86 } },
  { name: "Accent", rgb: { r: 178, g: 74, b: 62 } },
];

function motif(id: string, name: string, category: string, tags: string[], rows: string[]): MotifItem {
  const cols = rows[0]!.length;
  const cells = rows.flatMap((row) => [...row].map((ch) => (ch === "#" ? 1 : ch === "o" ? 2 : 0)));
  return {
    id,
    kind: "motif",
    name,
    category,
    tags,
    createdAt: BUILTIN_TIME,
    updatedAt: BUILTIN_TIME,
    builtIn: true,
    cols,
    rows: rows.length,
    swatches: MOTIF_SWATCHES,
    cells,
  };
}

const BUILTIN_MOTIFS: readonly MotifItem[] = [
  motif(
    "vq.motif.heart",
    "Heart",
    "Shapes",
    ["heart", "love"],
    [".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."],
  ),
  motif(
    "vq.motif.star",
    "Star",
    "Shapes",
    ["star"],
    ["...#...", "...#...", "#######", ".#####.", "..###..", ".##.##.", "#.....#"],
  ),
  motif(
    "vq.motif.snowflake",
    "Snowflake",
    "Seasonal",
    ["winter", "snow"],
    ["#..#..#", ".#.#.#.", "..###..", "#######", "..###..", ".#.#.#.", "#..#..#"],
  ),
  motif(
    "vq.motif.leaf",
    "Leaf",
    "Nature",
    ["plant", "leaf"],
    ["...oo..", "..oooo.", ".oo#ooo", "oo#ooo.", ".#ooo..", "#.oo...", "#......"],
  ),
  motif(
    "vq.motif.tulip",
    "Tulip",
    "Nature",
    ["flower", "spring"],
    [".o.o.o.", "ooo.ooo", "ooooooo", ".ooooo.", "...#...", ".#.#...", "..##..."],
  ),
  motif(
    "vq.motif.check",
    "Checker square",
    "Fills",
    ["fill", "geometric"],
    ["#.#.#.", ".#.#.#", "#.#.#.", ".#.#.#", "#.#.#.", ".#.#.#"],
  ),
  motif(
    "vq.motif.border-corner",
    "Diamond knot",
    "Shapes",
    ["diamond", "knot"],
    ["..#..", ".#o#.", "#o#o#", ".#o#.", "..#.."],
  ),
];

const builtinBase = { createdAt: BUILTIN_TIME, updatedAt: BUILTIN_TIME, builtIn: true } as const;

/** The built-in library: the motifs, then the built-in alphabets, then the built-in borders. */
export const BUILTIN_LIBRARY: readonly LibraryItem[] = Object.freeze([
  ...BUILTIN_MOTIFS,
  ...builtinAlphabets().map(
    (alphabet): AlphabetItem => ({
      id: `builtin.alphabet.${alphabet.id}`,
      kind: "alphabet",
      name: alphabet.name,
      category: "Alphabets",
      tags: ["alphabet", "text"],
      alphabet,
      ...builtinBase,
    }),
  ),
  ...BUILTIN_BORDERS.map(
    (border): BorderItem => ({
      id: `builtin.border.${border.id}`,
      kind: "border",
      name: border.name,
      category: "Borders",
      tags: ["border", "edging"],
      border,
      ...builtinBase,
    }),
  ),
]);

/** A block of chart cells: row-major palette keys. */
export interface KeyBlockLike {
  readonly cols: number;
  readonly rows: number;
  readonly cells: ArrayLike<number>;
}

const UNKNOWN_SWATCH: MotifSwatch = { rgb: { r: 158, g: 158, b: 158 }, name: "" };

/**
 * A motif from a block of cells: swatches in the order their keys first
 * appear reading rows top to bottom, each with the palette entry's colour
 * and name (grey and no name for a key the palette lacks).
 */
export function motifFromBlock(
  block: KeyBlockLike,
  lookup: (key: number) => MotifSwatch | undefined,
  item: {
    readonly id: string;
    readonly name: string;
    readonly category: string;
    readonly tags: readonly string[];
    readonly now: string;
  },
): MotifItem {
  const numbers = new Map<number, number>();
  const swatches: MotifSwatch[] = [];
  const cells: number[] = [];
  for (let i = 0; i < block.cols * block.rows; i++) {
    const key = block.cells[i] ?? 0;
    if (key === 0) {
      cells.push(0);
      continue;
    }
    let n = numbers.get(key);
    if (n === undefined) {
      const found = lookup(key);
      swatches.push(found ? { rgb: { ...found.rgb }, name: found.name } : UNKNOWN_SWATCH);
      n = swatches.length;
      numbers.set(key, n);
    }
    cells.push(n);
  }
  return {
    id: item.id,
    kind: "motif",
    name: item.name,
    category: item.category,
    tags: [...item.tags],
    createdAt: item.now,
    updatedAt: item.now,
    cols: block.cols,
    rows: block.rows,
    swatches,
    cells,
  };
}

const sameRgb = (a: Rgb, b: Rgb): boolean => a.r === b.r && a.g === b.g && a.b === b.b;

/** Each swatch's palette key (the first entry of exactly its colour, else 0), and the swatches with none. */
export function matchSwatches(
  item: Pick<MotifItem, "swatches">,
  palette: readonly { readonly key: number; readonly rgb: Rgb }[],
): { keys: number[]; missing: number[] } {
  const keys: number[] = [];
  const missing: number[] = [];
  item.swatches.forEach((swatch, i) => {
    const key = palette.find((entry) => sameRgb(entry.rgb, swatch.rgb))?.key ?? 0;
    keys.push(key);
    if (key === 0) missing.push(i);
  });
  return { keys, missing };
}

/** The motif's cells as palette keys, swatch n taking keys[n − 1]. */
export function motifStamp(item: Pick<MotifItem, "cols" | "rows" | "cells">, keys: readonly number[]): CellStamp {
  const cells = new Uint16Array(item.cols * item.rows);
  for (let i = 0; i < cells.length; i++) {
    const n = item.cells[i] ?? 0;
    cells[i] = n > 0 ? (keys[n - 1] ?? 0) : 0;
  }
  return { cols: item.cols, rows: item.rows, cells };
}
