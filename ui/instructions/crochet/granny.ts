import type { CellGrid, InstructionSettings, PaletteEntry } from "../../document";
import { rowDirection } from "../model/runs";
import { acrossRows } from "../model/straight";
import type { InstructionResult } from "../model/types";
import { blankWarnings, filledSettings, headerBase, startWriter, type WriterOptions } from "../model/writer";

/**
 * Granny-square pixel blankets: one square per cell, one layout row per
 * chart row; the rows are the placement map for squares made first.
 */
export function generateGranny(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: WriterOptions = {},
): InstructionResult {
  const start = startWriter(grid, palette, settings, { ...options, cellStitches: 1, cellRows: 1 });
  const order = settings.rowOrder ?? "alternating";
  const { rows, blanks, blankRows } = acrossRows(grid, start, (n) =>
    rowDirection(n, order, settings.leftHanded === true),
  );
  return {
    header: {
      kind: "granny",
      craft: "grannyPixel",
      ...headerBase(grid, start, rows.length),
      settings: filledSettings(settings),
      unit: "squares",
      stitch: "dc",
      granny: { squares: grid.cols * grid.rows, squaresPerRow: grid.cols, squaresPerColumn: grid.rows, blanks },
    },
    rows,
    warnings: blankWarnings(start, blanks, blankRows, "granny"),
  };
}
