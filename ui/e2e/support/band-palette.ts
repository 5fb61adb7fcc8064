// The boot fixtures' four band colours as a chart palette, and the diagonal
// bands they are painted in, for the fixture scripts that write garment
// piece charts the tests find on screen as they find the boot fixtures.
import type { PaletteEntry, PaletteKey } from "../../document";

const COLORS = [
  { r: 32, g: 96, b: 160 },
  { r: 230, g: 180, b: 40 },
  { r: 40, g: 140, b: 80 },
  { r: 200, g: 60, b: 60 },
];

/** The drafting colour choices in the four bands: the body the first, the sleeves the second, the stripes the rest. */
export const BAND_GARMENT_COLORS = {
  body: { name: "Band 1", hex: "#2060A0" },
  sleeves: { name: "Band 2", hex: "#E6B428" },
  stripeA: { name: "Band 3", hex: "#288C50" },
  stripeB: { name: "Band 4", hex: "#C83C3C" },
};

/** "Band 1" to "Band 4", keys 1 to 4. */
export const bandPalette = (): PaletteEntry[] =>
  COLORS.map((rgb, i) => ({
    key: (i + 1) as PaletteKey,
    name: `Band ${i + 1}`,
    abbrev: "",
    rgb,
    symbolId: "",
    order: i,
  }));

/** The band a cell is painted in: diagonals 8 cells wide. */
export const bandKey = (row: number, col: number): number => 1 + (Math.floor((row + col) / 8) % 4);
