// A blanket chart made from the built-in blanket size sheet, for the tests
// and benchmark of a design printed in the sheet's other sizes.
import type { PaletteKey, Pattern } from "../../document";
import { BLANK_SIZE_RECIPE_KEY, blankChartFromSizeTemplate, SIZE_SHEETS } from "../../templates";

export const BLANKET_SHEET = SIZE_SHEETS[0];
export const BACKGROUND = 1 as PaletteKey;
export const MOTIF = 2 as PaletteKey;

export interface Motif {
  readonly col: number;
  readonly row: number;
  readonly width: number;
  readonly height: number;
}

export interface BlanketOptions {
  readonly size?: string;
  readonly stitch?: "sc" | "hdc";
  readonly tapestry?: boolean;
  /** Where the motif goes; 20 × 10 at column 55, row 60 by default. */
  readonly motif?: Motif;
  /** False: the chart keeps no recipe of its size sheet. */
  readonly recipe?: boolean;
}

/**
 * A chart of a blanket size (the 130 × 130 medium crib by default) on key 1,
 * with a motif of key 2 holding one cell of key 1 near its corner; each
 * colour has a yarn with three skeins typed in.
 */
export function blanketChart(options: BlanketOptions = {}): Pattern {
  const chart = blankChartFromSizeTemplate(BLANKET_SHEET, {
    sizeId: options.size ?? "crib-130x130",
    stitch: options.stitch ?? "hdc",
    tapestry: options.tapestry,
    units: "imperial",
    terms: "US",
  });
  const { cols } = chart.grid;
  const cells = new Uint16Array(chart.cells.length).fill(BACKGROUND);
  const motif = options.motif ?? { col: 55, row: 60, width: 20, height: 10 };
  for (let r = 0; r < motif.height; r++) {
    const start = (motif.row + r) * cols + motif.col;
    cells.fill(MOTIF, start, start + motif.width);
  }
  cells[(motif.row + 1) * cols + motif.col + 1] = BACKGROUND;
  const palette = chart.palette.map((entry) => ({
    ...entry,
    yarn: { name: `Yarn ${entry.key}`, skeinsNeeded: 3, skeinsNeededOverride: true },
  }));
  const extensions = { ...chart.extensions };
  if (options.recipe === false) delete extensions[BLANK_SIZE_RECIPE_KEY];
  return { ...chart, cells, palette, extensions };
}
