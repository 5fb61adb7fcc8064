// Helpers that print a result's rows the way a reader sees them, for the writer tests.
import type { Craft } from "../../base/vocabulary";
import { defaultInstructions, type InstructionSettings } from "../../document";
import { rowLineHelpers } from "../lines/row-line";
import type { InstructionResult } from "../model/types";

/** Every printed line of the rows: peyote's start line, piece headings and leads, rows, return passes and notes. */
export function printedRows(result: InstructionResult, format?: unknown): string[] {
  const helpers = rowLineHelpers(result, format);
  const lines: string[] = [];
  const start = helpers.peyoteStartLine();
  if (start) lines.push(start);
  result.rows.forEach((row, index) => {
    const piece = helpers.pieceStartingAt(index);
    if (piece) lines.push(helpers.pieceHeading(piece), ...[helpers.pieceLead(piece) ?? []].flat());
    lines.push(helpers.line(row), ...[helpers.returnPass(row) ?? []].flat(), ...[helpers.note(row) ?? []].flat());
  });
  return lines;
}

/** A craft's default settings with changes. */
export const settingsFor = (craft: Craft, changes: Partial<InstructionSettings> = {}): InstructionSettings => ({
  ...defaultInstructions(craft),
  ...changes,
});
