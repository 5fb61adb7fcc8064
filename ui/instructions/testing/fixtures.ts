// Small palettes and grids made in code for the instruction tests and benchmark.
import type { Craft } from "../../base/vocabulary";
import {
  createPattern,
  NoStitchMask,
  writeNoStitch,
  type CellGrid,
  type Gauge,
  type InstructionSettings,
  type PaletteEntry,
  type PaletteKey,
  type Pattern,
} from "../../document";

export function entry(key: number, extra: Partial<PaletteEntry> = {}): PaletteEntry {
  return {
    key: key as PaletteKey,
    name: `Colour ${key}`,
    abbrev: "",
    rgb: { r: key % 256, g: 40, b: 90 },
    symbolId: "",
    order: key,
    ...extra,
  };
}

export function paletteOf(count: number): PaletteEntry[] {
  return Array.from({ length: count }, (_, i) => entry(i + 1));
}

/** A grid from rows of digits, top row first: "12 30". */
export function gridOf(text: string): CellGrid {
  const rows = text.trim().split(/\s+/);
  return { cols: rows[0].length, rows: rows.length, cells: Uint16Array.from(rows.join(""), Number) };
}

/** A chart of the craft from rows of digits (top row first), with marks where `marks` has a 1. */
export function chartOf(
  craft: Craft,
  cells: string,
  options: { marks?: string; settings?: Partial<InstructionSettings>; gauge?: Gauge } = {},
): Pattern {
  const rows = cells.trim().split(/\s+/);
  const pattern = createPattern({
    craft,
    cols: rows[0].length,
    rows: rows.length,
    id: "t",
    now: new Date(0),
    palette: [entry(1), entry(2)],
    gauge: options.gauge,
  });
  pattern.cells.set(Uint16Array.from(rows.join(""), Number));
  Object.assign(pattern, { instructions: { ...pattern.instructions, ...options.settings } });
  if (options.marks) {
    const mask = Uint8Array.from(options.marks.replace(/\s+/g, ""), Number);
    mask.forEach((m, i) => m && (pattern.cells[i] = 0));
    writeNoStitch(pattern, new NoStitchMask(rows[0].length, rows.length, mask));
  }
  return pattern;
}
