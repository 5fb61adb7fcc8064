import type { CellGrid, InstructionSettings, PaletteEntry } from "../../document";
import { rowDirection } from "../model/runs";
import { acrossRows } from "../model/straight";
import type { InstructionResult } from "../model/types";
import { blankWarnings, filledSettings, headerBase, startWriter, type WriterOptions } from "../model/writer";

export interface WeavingOptions extends WriterOptions {
  /** The sett; kept (to one decimal) only when a finite positive number, else 0 for unknown. */
  readonly endsPerInch?: number;
}

/** Pixel tapestry weaving: one pick per chart row and pass, the shuttle turning at each end. */
export function generateWeaving(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: WeavingOptions = {},
): InstructionResult {
  const start = startWriter(grid, palette, settings, options);
  const { cellStitches } = start;
  const { rows, blanks, blankRows } = acrossRows(grid, start, (n) =>
    rowDirection(n, settings.rowOrder ?? "alternating", settings.leftHanded === true),
  );
  const epi = options.endsPerInch;
  return {
    header: {
      kind: "weaving",
      craft: "weaving",
      ...headerBase(grid, start, rows.length),
      settings: filledSettings(settings),
      unit: "ends",
      stitch: "pick",
      weaving: {
        ends: grid.cols * cellStitches,
        picks: rows.length,
        endsPerInch: typeof epi === "number" && Number.isFinite(epi) && epi > 0 ? Math.round(epi * 10) / 10 : 0,
      },
    },
    rows,
    warnings: blankWarnings(start, blanks, blankRows, "weaving"),
  };
}
