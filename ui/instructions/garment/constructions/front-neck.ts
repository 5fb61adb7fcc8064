// A jacket front joined to the neckline as it is worked: on the rows that
// reach the neckline edge the front slip stitches into the next unworked
// stitches of the neck (before the row when it starts there, after it when
// it ends there), or turns there without joining.
import { InstructionVerificationError } from "../../errors";
import type { InstructionResult } from "../../model/types";
import type { GarmentContext } from "../context";

const SCHEDULE = "Jacket-front neckline join schedule disagrees with the verified worked rows.";
const AT_BASE = "A neckline slip join must meet the mask base, height-column zero.";

const disagree = (row: number, detail: string) => new InstructionVerificationError("shapingMismatch", row, detail);

/**
 * Refuses a join schedule that is not one advance per row (from -1, no
 * join, to the edge's stitches), whose joins do not add up to the edge or
 * start on a stay, or that joins on a row not reaching the neckline edge
 * (the first column of the piece as it is worked).
 */
export function checkFrontNeck(result: InstructionResult): void {
  const join = result.header.garment?.frontNeckAttachment;
  if (!join) return;
  const { rows } = result;
  const { advances, edgeStitches } = join;
  if (advances.length !== rows.length) throw disagree(Math.min(advances.length, rows.length) + 1, SCHEDULE);
  let joined = 0;
  let first = true;
  advances.forEach((advance, i) => {
    const row = rows[i];
    if (row.number !== i + 1 || !Number.isInteger(advance) || advance < -1 || advance > edgeStitches)
      throw disagree(i + 1, SCHEDULE);
    if (advance < 0) return;
    if (first && advance === 0) throw disagree(i + 1, SCHEDULE);
    first = false;
    joined += advance;
    if (Math.min(row.first.col, row.last.col) !== 0) throw disagree(row.number, AT_BASE);
  });
  if (joined !== edgeStitches) throw disagree(rows.length, SCHEDULE);
}

/** The row's join to the neckline: a stay, the stitches it slip stitches into, or nothing on a row that does not join. */
export function frontNeckClause(ctx: GarmentContext, index: number): string {
  const join = ctx.garment.frontNeckAttachment;
  const advance = join?.advances[index] ?? -1;
  if (!join || advance < 0) return "";
  if (advance === 0) return ctx.say("frontNeck.stay");
  const front = ctx.say(join.frontPieceId === "front_left" ? "frontNeck.left" : "frontNeck.right");
  return ctx.say("frontNeck.advance", { n: advance, front });
}
