import type { PaletteKey } from "../../document";

/** A palette of two yarns, "Yarn 1" and "Yarn 2", for charts of the panels' and instructions' tests. */
export const TWO_YARNS = [1, 2].map((key) => ({
  key: key as PaletteKey,
  name: `Yarn ${key}`,
  abbrev: "",
  rgb: { r: key * 80, g: 40, b: 90 },
  symbolId: "",
  order: key,
}));
