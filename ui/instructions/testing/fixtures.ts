// Small palettes and grids made in code for the instruction tests and benchmark.
import type { CellGrid, PaletteEntry, PaletteKey } from "../../document";

export function entry(key: number, extra: Partial<PaletteEntry> = {}): PaletteEntry {
  return { key: key as PaletteKey, name: `Colour ${key}`, abbrev: "", rgb: { r: key % 256, g: 40, b: 90 }, symbolId: "", order: key, ...extra };
}

export function paletteOf(count: number): PaletteEntry[] {
  return Array.from({ length: count }, (_, i) => entry(i + 1));
}

/** A grid from rows of digits, top row first: "12 30". */
export function gridOf(text: string): CellGrid {
  const rows = text.trim().split(/\s+/);
  return { cols: rows[0].length, rows: rows.length, cells: Uint16Array.from(rows.join(""), Number) };
}
