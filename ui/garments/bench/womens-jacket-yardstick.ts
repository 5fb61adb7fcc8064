// The women's varsity jacket's yardstick: its armhole deepened for the bicep
// and its row profiles, halves rounded up, in the men's jacket's C++
// (bench/garments/drafting-yardstick.cpp). `check` compares its half bicep
// and every row interval with ours for every size at the compared gauges
// that validate, so that nothing is timed before the two agree.
import type { GarmentInput } from "../framework";
import {
  WOMENS_JACKET_TABLE,
  womensJacketBlock,
  womensJacketEngine,
  womensJacketInputs,
  womensJacketProfiles,
  type WomensJacketBlock,
} from "../engines";
import { jacketCaseText } from "./jacket-yardstick";
import {
  checkSameProfiles,
  COMPARED_GAUGES,
  rowsText,
  startYardstickProcess,
  type DraftingYardstick,
} from "./yardstick-process";

/** The block of an input that validates. */
function blockOf(input: GarmentInput): WomensJacketBlock {
  const outcome = womensJacketBlock(womensJacketInputs(input)!);
  if (!("block" in outcome)) throw new Error(`${JSON.stringify(input)}: ${outcome.problem.code}`);
  return outcome.block;
}

/** The numbers the yardstick drafts a case from. */
function caseLine(input: GarmentInput): string {
  const inputs = womensJacketInputs(input)!;
  const { finished, geometry, armholeStartRows } = blockOf(input);
  const { constants, grade } = WOMENS_JACKET_TABLE;
  const minimumBicep = inputs.measurements.upperArm + constants.bicepEase;
  return jacketCaseText(inputs, finished, geometry.slopeRows, grade.frontNeckRows[inputs.sizeIndex], [
    1,
    constants.pocketBottom,
    armholeStartRows,
    minimumBicep,
  ]);
}

/** Builds the yardstick and starts it. */
export function startWomensJacketYardstick(): DraftingYardstick {
  const { ask, close } = startYardstickProcess("drafting-yardstick.cpp");
  return {
    async check() {
      const inputs = WOMENS_JACKET_TABLE.sizes
        .flatMap((size) => COMPARED_GAUGES.map((gauge) => ({ size, gauge })))
        .filter((input) => womensJacketEngine.validate(input).errors.length === 0);
      for (const input of inputs) {
        const block = blockOf(input);
        const profiles = womensJacketProfiles(womensJacketInputs(input)!, block);
        const [bicep, ...theirs] = (await ask(`profile ${caseLine(input)}`)).split(" ");
        const ours = [profiles.back, profiles.frontLeft, profiles.frontRight, profiles.sleeve].map((profile) =>
          rowsText(profile.rows),
        );
        const name = JSON.stringify(input);
        const { Wb2 } = block.geometry;
        if (Math.abs(Number(bicep) - Wb2) > 1e-12) throw new Error(`${name}: half bicep ${Wb2} against ${bicep}`);
        checkSameProfiles(name, ours, theirs);
      }
    },
    time: async (input) => Number(await ask(`time ${caseLine(input)}`)) / 1e6,
    close,
  };
}
