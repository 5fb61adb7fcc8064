// A hat's brim rib, joined to the body's last round as it is worked: each
// pair of rows goes out to the free edge and back, and the row that comes
// back slip stitches into the next body stitches before it turns.
import { InstructionError } from "../../errors";
import type { InstructionResult } from "../../model/types";
import { capitalise } from "../../spoken/wording";
import type { GarmentContext } from "../context";
import { runsText, oneColourPiece } from "./words";

const JOIN_PLAN = "Joined rib must keep a constant stitch width and one join per pair of rows.";

/** Refuses a rib whose rows are not two for every join, or do not all have the same stitches. */
export function checkJoinedRib(result: InstructionResult): void {
  const advances = result.header.garment?.ribJoinAdvances;
  if (!advances) return;
  const { rows } = result;
  if (rows.length !== 2 * advances.length || rows.some((row) => row.total !== rows[0].total))
    throw new InstructionError("invalidOption", JOIN_PLAN);
}

/** A rib row's sentence: its stitches (Row 1 the foundation), then the turn or, on every second row, the join. */
export function ribRowClauses(ctx: GarmentContext, index: number): string {
  const row = ctx.result.rows[index];
  const { say } = ctx;
  const listed = !oneColourPiece(ctx) || row.runs.length > 1;
  const runs = listed ? runsText(ctx, row) : "";
  const work =
    index === 0
      ? listed
        ? say("rib.foundationColors", { n: row.total, runs })
        : say("rib.foundation", { n: row.total })
      : listed
        ? say("rib.colors", { runs })
        : say("rib.across");
  const advance = ctx.garment.ribJoinAdvances?.[(index - 1) / 2];
  const turn =
    index % 2 === 1 && advance !== undefined
      ? say("rib.join", { advance })
      : index === 0
        ? say("rib.firstTurn")
        : say("crochet.turn");
  return `${capitalise(`${work}, ${turn}`)}.`;
}
