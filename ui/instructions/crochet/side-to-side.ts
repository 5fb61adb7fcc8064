import type { CellGrid, InstructionSettings, PaletteEntry } from "../../document";
import { rowSide } from "../model/runs";
import { writeStraightRows } from "../model/straight";
import type { InstructionResult } from "../model/types";
import { blankWarnings, filledSettings, headerBase, startWriter } from "../model/writer";
import { carriedWarning, foundationChain, rowStitchOf, type RowsOptions } from "./rows";

/**
 * Graphghan and tapestry worked side to side: every chart column is a row,
 * starting at the start corner's side. Rows read from the start corner's
 * edge; with alternating rows every even row reads back the other way.
 */
export function generateSideToSide(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: Omit<RowsOptions, "noStitch" | "garment"> = {},
): InstructionResult {
  const craft = options.craft ?? "graphghan";
  const stitch = rowStitchOf(options.stitch, settings);
  const start = startWriter(grid, palette, settings, options);
  const { cellStitches, cellRows, wording } = start;
  const corner = settings.startCorner ?? "bottomRight";
  const fromBottom = corner.startsWith("bottom");
  const startSide = corner.endsWith("Right") ? "right" : "left";
  const rowOrder = settings.rowOrder ?? "alternating";
  const forward = fromBottom ? "bottomToTop" : "topToBottom";
  const back = fromBottom ? "topToBottom" : "bottomToTop";
  const { rows, blanks, blankRows } = writeStraightRows({
    grid,
    cellStitches,
    cellRows,
    fromStart: startSide === "left",
    across: "columns",
    direction: (n) => (rowOrder === "alternating" && n % 2 === 0 ? back : forward),
    extras: (n) => ({ side: rowSide(n, rowOrder) }),
  });
  const warnings = [
    ...blankWarnings(start, blanks, blankRows, "rows"),
    ...carriedWarning(wording, rows, craft, options.maxCarriedColors),
  ];
  return {
    header: {
      kind: "rows",
      craft,
      ...headerBase(grid, start, rows.length),
      settings: filledSettings(settings, { workDirection: "sideToSide" }),
      unit: "stitches",
      stitch,
      foundation: foundationChain(grid.rows * cellStitches, stitch),
      sideToSide: { startEdge: startSide, from: fromBottom ? "bottom" : "top" },
    },
    rows,
    warnings,
  };
}
