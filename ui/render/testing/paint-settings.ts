import type { CellPaintSettings } from "../paint/paint-cells";

/** Cell painting settings of the tests: plain blocks on white, black symbols, with changes. */
export const paintSettings = (over: Partial<CellPaintSettings> = {}): CellPaintSettings => ({
  mode: "blocks",
  showSymbols: false,
  symbolInk: "#000000",
  backdrop: { r: 255, g: 255, b: 255 },
  virtualStyle: "cross",
  fabricCss: null,
  noStitch: null,
  ...over,
});
