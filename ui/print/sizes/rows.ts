// Whether a chart's written rows still add up after it was made anew.
import type { Pattern } from "../../document";
import {
  generateInstructions,
  InstructionError,
  InstructionVerificationError,
  NO_WRITTEN_ROWS,
} from "../../instructions";

/** "none" for a craft without written rows; else every row verified, or the first that is not. */
export type RowCheck =
  | { readonly state: "none" }
  | { readonly state: "verified"; readonly rows: number }
  | { readonly state: "failed"; readonly row: number; readonly message: string };

/**
 * Writes the chart's rows and checks each: its runs add up to its total and
 * its total is the one expected. A row the writer itself caught gives that
 * row and message; a craft the writers do not cover gives "none"; any other
 * refusal "failed" on row 0 with its message.
 */
export function checkChartRows(chart: Pattern): RowCheck {
  if (NO_WRITTEN_ROWS.has(chart.craft)) return { state: "none" };
  try {
    const { rows } = generateInstructions(chart);
    for (const row of rows) {
      const sum = row.runs.reduce((total, run) => total + run.count, 0);
      if (sum !== row.total || row.total !== row.expectedTotal)
        return {
          state: "failed",
          row: row.number,
          message: `runs ${sum}, total ${row.total}, expected ${row.expectedTotal}`,
        };
    }
    return { state: "verified", rows: rows.length };
  } catch (error) {
    if (error instanceof InstructionVerificationError)
      return { state: "failed", row: error.rowNumber, message: error.message };
    if (error instanceof InstructionError && error.code === "unsupportedCraft") return { state: "none" };
    return { state: "failed", row: 0, message: error instanceof Error ? error.message : String(error) };
  }
}
