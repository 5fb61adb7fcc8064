import { isKnitCraft } from "./crafts";
import type { CellGrid, PaletteEntry, PaletteKey, Pattern, RowNumbering } from "./types";

/** Number of cells per key; key 0 only when asked. */
export function countKeys(grid: CellGrid, includeEmpty = false): Map<PaletteKey, number> {
  const counts = new Map<PaletteKey, number>();
  const { cells } = grid;
  for (let i = 0; i < cells.length; i++) {
    const key = cells[i] as PaletteKey;
    if (key === 0 && !includeEmpty) continue;
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return counts;
}

/** Number of cells per key, in ascending key order. */
export function countCellsByKey(
  pattern: Pattern,
  options: { readonly includeEmpty?: boolean } = {},
): Map<PaletteKey, number> {
  const histogram = new Uint32Array(65536);
  const { cells } = pattern;
  for (let i = 0; i < cells.length; i++) histogram[cells[i]]++;
  const counts = new Map<PaletteKey, number>();
  for (let key = options.includeEmpty ? 0 : 1; key < 65536; key++) {
    if (histogram[key] > 0) counts.set(key as PaletteKey, histogram[key]);
  }
  return counts;
}

export function cellAt(pattern: Pattern, col: number, row: number): PaletteKey | undefined {
  const { cols, rows } = pattern.grid;
  if (!Number.isInteger(col) || !Number.isInteger(row) || col < 0 || row < 0 || col >= cols || row >= rows) {
    return undefined;
  }
  return pattern.cells[row * cols + col] as PaletteKey;
}

/** Entries by `order`, ties by their place in the list. */
export function paletteInDisplayOrder(pattern: Pattern): PaletteEntry[] {
  return pattern.palette
    .map((entry, index) => ({ entry, index }))
    .sort((a, b) => a.entry.order - b.entry.order || a.index - b.index)
    .map(({ entry }) => entry);
}

/** The largest key among the palette and the cells (0 for none). */
export function maxKeyInUse(pattern: Pattern): number {
  let max = 0;
  for (const entry of pattern.palette) if (entry.key > max) max = entry.key;
  const { cells } = pattern;
  for (let i = 0; i < cells.length; i++) if (cells[i] > max) max = cells[i];
  return max;
}

export interface ChartNumbering {
  readonly rows: RowNumbering;
  readonly cols: "leftToRight" | "rightToLeft";
}

export function chartNumbering(pattern: Pattern): ChartNumbering {
  return {
    rows: pattern.instructions.rowNumbering === "topDown" ? "topDown" : "bottomUp",
    cols: isKnitCraft(pattern.craft) ? "rightToLeft" : "leftToRight",
  };
}

/** The displayed number of a row (from 1). */
export function rowNumber(numbering: ChartNumbering, row: number, rows: number): number {
  return numbering.rows === "bottomUp" ? rows - row : row + 1;
}

/** The displayed number of a column (from 1). */
export function colNumber(numbering: ChartNumbering, col: number, cols: number): number {
  return numbering.cols === "rightToLeft" ? cols - col : col + 1;
}

const keySets = new WeakMap<readonly PaletteEntry[], ReadonlySet<number>>();

/** The keys a palette holds; made once per palette list (lists are replaced, never changed). */
export function paletteKeys(palette: readonly PaletteEntry[]): ReadonlySet<number> {
  let keys = keySets.get(palette);
  if (!keys) {
    keys = new Set(palette.map((e) => e.key));
    keySets.set(palette, keys);
  }
  return keys;
}

/** Where the editor keeps the key it takes for the background. */
export const BACKGROUND_KEY_RECORD = "marrowlace.editor.backgroundKey";

/**
 * The chart's background key: 0 for cross stitch; otherwise the stored
 * background key when it names an entry, else the lowest palette key, else 0.
 */
export function backgroundKey(pattern: Pattern): number {
  if (pattern.craft === "crossStitch") return 0;
  const stored = pattern.extensions[BACKGROUND_KEY_RECORD];
  if (typeof stored === "number" && pattern.palette.some((e) => e.key === stored)) return stored;
  return pattern.palette.reduce((low, e) => (low === 0 || e.key < low ? e.key : low), 0);
}
