import type { ParsedFont } from "./parse";

/** A pixel font's grid: font units per cell and the cells of a capital's height. */
export interface PixelGrid {
  readonly unitsPerCell: number;
  readonly capCells: number;
}

const GRID_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

/**
 * The pixel grid the outlines of A to Z and 0 to 9 sit on, or null: any
 * curve, fewer than 8 coordinates, or no cap cell count from 3 to 48 whose
 * unit every coordinate lies near a multiple of.
 */
export function detectPixelGrid(font: ParsedFont, capHeight: number): PixelGrid | null {
  const coords: number[] = [];
  for (const ch of GRID_CHARACTERS) {
    const code = ch.codePointAt(0)!;
    if (!font.hasGlyphForCodePoint(code)) continue;
    for (const { command, args } of font.glyphForCodePoint(code).path.commands) {
      if (command === "quadraticCurveTo" || command === "bezierCurveTo") return null;
      coords.push(...args);
    }
  }
  if (coords.length < 8 || !(capHeight > 0)) return null;
  for (let capCells = 3; capCells <= 48; capCells++) {
    const unit = capHeight / capCells;
    const tolerance = Math.max(0.51, unit * 0.05);
    if (coords.every((c) => Math.abs(c - Math.round(c / unit) * unit) <= tolerance))
      return { unitsPerCell: unit, capCells };
  }
  return null;
}
