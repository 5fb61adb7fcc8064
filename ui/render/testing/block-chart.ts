// Small charts for the finished look's tests, goldens and benches.
import type { Craft } from "../../base/vocabulary";
import type { RenderPaletteEntry, RenderSource } from "../source/types";

export const FINISHED_TEST_PALETTE: readonly RenderPaletteEntry[] = [
  { key: 1, rgb: { r: 196, g: 84, b: 62 }, symbolId: "", abbrev: "" },
  { key: 2, rgb: { r: 40, g: 90, b: 160 }, symbolId: "", abbrev: "" },
  { key: 3, rgb: { r: 232, g: 196, b: 70 }, symbolId: "", abbrev: "" },
  {
    key: 4,
    rgb: { r: 90, g: 150, b: 80 },
    symbolId: "",
    abbrev: "",
    variegated: [
      { r: 90, g: 150, b: 80 },
      { r: 150, g: 200, b: 120 },
    ],
  },
];

/** A cols × rows chart of blocks in four colours with a few empty cells, on the given craft. */
export function blockChart(cols: number, rows: number, craft?: Craft, cellAspect = 1): RenderSource {
  const cells = new Uint16Array(cols * rows);
  for (let r = 0; r < rows; r++) for (let c = 0; c < cols; c++) cells[r * cols + c] = (((c >> 2) + (r >> 2)) % 5) % 5;
  return { grid: { cols, rows, cellAspect }, cells, palette: FINISHED_TEST_PALETTE, craft };
}
