import type { CellGrid, InstructionSettings, PaletteEntry } from "../../document";
import { rowDirection } from "../model/runs";
import { writeStraightRows } from "../model/straight";
import type { InstructionResult } from "../model/types";
import { blankWarnings, filledSettings, startWriter, type WriterOptions } from "../model/writer";

/**
 * Granny-square pixel blankets: one square per cell, one layout row per
 * chart row; the rows are the placement map for squares made first.
 */
export function generateGranny(grid: CellGrid, palette: readonly PaletteEntry[], settings: InstructionSettings, options: WriterOptions = {}): InstructionResult {
  const start = startWriter(grid, palette, settings, { ...options, cellStitches: 1, cellRows: 1 });
  const order = settings.rowOrder ?? "alternating";
  const { rows, blanks, blankRows } = writeStraightRows({
    grid,
    cellStitches: 1,
    cellRows: 1,
    fromStart: start.topDown,
    across: "rows",
    direction: (n) => rowDirection(n, order, settings.leftHanded === true),
  });
  return {
    header: {
      kind: "granny",
      craft: "grannyPixel",
      title: start.title,
      settings: filledSettings(settings),
      unit: "squares",
      chartCols: grid.cols,
      chartRows: grid.rows,
      rowCount: rows.length,
      colorKey: start.key.entries,
      stitch: "dc",
      cellStitches: 1,
      cellRows: 1,
      granny: { squares: grid.cols * grid.rows, squaresPerRow: grid.cols, squaresPerColumn: grid.rows, blanks },
    },
    rows,
    warnings: blankWarnings(start, blanks, blankRows, "granny"),
  };
}
