// Rounds picked up around an edge: a pants casing with its two eyelet
// rounds and its fold line halfway, or a band around a neckline or an
// armhole. Every round is the full width of the chart, as many stitches as
// the round before, without shaping.
import { InstructionError } from "../../errors";
import type { InstructionResult } from "../../model/types";
import type { GarmentContext } from "../context";

const UNIFORM = "Casing rounds need a uniform full-width grid and eyelets clear of the fold";
const OPENING_EYELETS = "Opening bands cannot have casing eyelets";

/** Refuses rounds that are not all the chart's width, are shaped or coloured, or eyelets too small or past the fold. */
export function checkRounds(result: InstructionResult): void {
  const { header, rows } = result;
  const garment = header.garment;
  if (garment?.worked !== "round") return;
  if (garment.roundOpening && garment.roundEyelets) throw new InstructionError("invalidOption", OPENING_EYELETS);
  const width = header.chartCols * header.cellStitches;
  const coloured = !garment.constructionDirection && header.colorKey.filter((entry) => entry.key !== 0).length > 1;
  const uneven = rows.some(
    (row) =>
      row.total !== width || row.shaping || row.gaps?.length || row.overGaps?.length || row.lead?.kind === "join",
  );
  const eyelets = garment.roundEyelets;
  const clear = !eyelets || (width >= 8 && eyelets[1] + 1 < rows.length / 2);
  if (uneven || coloured || !clear) throw new InstructionError("invalidOption", UNIFORM);
}

/** A round's sentence, its count and what follows it (the fold line after the round halfway). */
export function roundWords(ctx: GarmentContext, index: number, count: string) {
  const { garment, result, say } = ctx;
  const row = result.rows[index];
  const n = row.total;
  const number = index + 1;
  const [eyelet, over] = garment.roundEyelets ?? [0, 0];
  const pickup = garment.roundOpening ? (`round.pickup.${garment.roundOpening}` as const) : "round.pickup";
  const clauses =
    number === eyelet
      ? say("round.eyelet", { middle: n - 6 })
      : number === over
        ? say("round.eyeletOver", { middle: n - 6 })
        : eyelet && number === over + 1
          ? say("round.closeEyelet")
          : number === 1
            ? say(pickup, { n })
            : say("round.plain");
  const eyeletRound = number === eyelet || number === over;
  return {
    clauses,
    count: eyeletRound && count ? say("round.eyeletCount", { n: n - 4 }) : count,
    after:
      !garment.roundOpening && number === Math.floor(result.rows.length / 2) ? say("round.fold", { n: number }) : "",
  };
}
