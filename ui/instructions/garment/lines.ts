// A garment piece's rows one line at a time, for the renderers that take a
// row at a time (the instruction panel's list, print's row lines): each row
// is its garment prefix and sentence, never folded.
import type { RowParts } from "../lines/parts";
import type { InstructionRow, PieceRecord } from "../model/types";
import type { GarmentContext } from "./context";
import { garmentPieceHeading, garmentRowPrefix, garmentRowSentence } from "./rows";
import { garmentRowWording } from "./row-words";

/** The line helpers of a garment piece's rows; `rows` are the rows as the caller holds them. */
export function garmentLines(ctx: GarmentContext, rows: readonly InstructionRow[]) {
  const indexOf = new Map(rows.map((row, index) => [row, index]));
  const at = (row: InstructionRow) => {
    const index = indexOf.get(row);
    if (index === undefined) throw new RangeError(`Row ${row.number} is not a row of this result.`);
    return index;
  };
  return {
    prefix: (row: InstructionRow) => {
      const index = at(row);
      return garmentRowPrefix(ctx, ctx.result.rows[index], garmentRowWording(ctx, index).mark);
    },
    body: (row: InstructionRow) => garmentRowSentence(ctx, at(row)),
    runs: (row: InstructionRow) => garmentRowWording(ctx, at(row)).clauses,
    parts: (row: InstructionRow): RowParts => {
      const words = garmentRowWording(ctx, at(row));
      return { summary: "", before: [], runs: words.clauses, after: [], end: words.after.trim() };
    },
    pieceHeading: (piece: PieceRecord) => garmentPieceHeading(ctx, piece),
    pieceLead: (chains: number) => ctx.say("lead.foundation", { chains }),
  };
}
