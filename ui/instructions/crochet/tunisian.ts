import type { CellGrid, InstructionSettings, PaletteEntry } from "../../document";
import { InstructionError } from "../errors";
import { opposite, verifyLine } from "../model/lines";
import { acrossRows } from "../model/straight";
import type { FoundationRecord, InstructionResult } from "../model/types";
import { blankWarnings, filledSettings, headerBase, startWriter, type WriterOptions } from "../model/writer";

/** One chain per stitch and no turning chain; the first loop comes from the 2nd chain from the hook. */
export function tunisianFoundation(stitches: number): FoundationRecord {
  if (!Number.isInteger(stitches) || stitches < 1) {
    throw new InstructionError(
      "invalidOption",
      `tunisianFoundation: stitches must be a positive integer (got ${stitches}).`,
    );
  }
  return { chains: stitches, stitches, turningChain: 0, firstStitchInChFromHook: 2, stitch: "tss" };
}

/**
 * Tunisian crochet: never turned, so every forward pass runs the same way
 * and its return pass works the same loops back. Both passes are proved
 * against the chart.
 */
export function generateTunisian(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: WriterOptions = {},
): InstructionResult {
  const start = startWriter(grid, palette, settings, options);
  const { cellStitches } = start;
  const order = settings.rowOrder ?? "alternating";
  const forward = order === "alternating" ? (settings.leftHanded ? "leftToRight" : "rightToLeft") : order;
  const back = opposite(forward);
  const scratch = new Uint16Array(grid.cols);
  const { rows, blanks, blankRows } = acrossRows(
    grid,
    start,
    () => forward,
    (_number, runs) => ({ side: "RS", returnRuns: [...runs].reverse(), returnDirection: back }),
  );
  for (const row of rows) {
    verifyLine(
      grid,
      {
        number: row.number,
        runs: row.returnRuns!,
        first: row.last,
        last: row.first,
        direction: back,
        expectedTotal: row.expectedTotal,
      },
      cellStitches,
      scratch,
    );
  }
  const foundation = tunisianFoundation(grid.cols * cellStitches);
  return {
    header: {
      kind: "tunisian",
      craft: "tunisian",
      ...headerBase(grid, start, rows.length),
      settings: filledSettings(settings, { rowOrder: forward }),
      unit: "stitches",
      stitch: "tss",
      foundation,
      tunisian: {
        foundationChains: foundation.chains,
        stitches: foundation.stitches,
        plainStitches: Math.max(0, foundation.stitches - 2),
      },
    },
    rows,
    warnings: blankWarnings(start, blanks, blankRows, "tunisian"),
  };
}
