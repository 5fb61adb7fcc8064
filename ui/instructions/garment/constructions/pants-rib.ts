// A pants cuff rib attached to the ankle edge as it is worked: the rows go
// toward the edge and back, and after every row that reaches the edge the
// rib slip stitches into the next ankle-edge stitches, or turns at the same.
import { InstructionError } from "../../errors";
import type { InstructionResult } from "../../model/types";
import type { GarmentContext } from "../context";
import { oneColourPiece, runsText } from "./words";

const DISAGREE = "Attached rib grid and join schedule disagree";

/** Refuses a rib that is not two plain full-width rows for every advance, the advances taking in the whole edge. */
export function checkPantsRib(result: InstructionResult): void {
  const { header, rows } = result;
  const rib = header.garment?.ribAttachment;
  if (!rib) return;
  const width = header.chartCols * header.cellStitches;
  const along = rib.advances.reduce((sum, advance) => sum + advance, 0);
  const plain = rows.every((row) => row.total === width && !row.shaping && !row.gaps?.length && !row.overGaps?.length);
  if (rows.length !== 2 * rib.advances.length || along !== rib.edgeStitches || !plain)
    throw new InstructionError("invalidOption", DISAGREE);
}

/** A rib row's sentence: the foundation, then toward the edge and away in turn, the join after each row at the edge. */
export function pantsRibClauses(ctx: GarmentContext, index: number): string {
  const { rows } = ctx.result;
  const row = rows[index];
  const { say } = ctx;
  const parts = [
    index === 0
      ? say("pantsRib.foundation", { n: row.total })
      : index % 2 === 1
        ? say("pantsRib.towardEdge")
        : say("pantsRib.fromEdge"),
  ];
  if (!oneColourPiece(ctx) || row.runs.length > 1) parts.push(say("tail.colors", { runs: runsText(ctx, row) }));
  if (index % 2 === 1) {
    const advance = ctx.garment.ribAttachment?.advances[(index - 1) / 2] ?? 0;
    parts.push(advance === 0 ? say("pantsRib.joinStay") : say("pantsRib.join", { n: advance }));
  }
  if (index === rows.length - 1) parts.push(say("pantsRib.finish"));
  return parts.join(" ");
}
