// The men's varsity jacket's yardstick: the same geometry and row profiles in
// C++ (bench/garments/drafting-yardstick.cpp, built here with g++ -O2),
// spoken to a line at a time. `check` compares its half bicep and every row
// interval with ours for every size at three gauges, so that nothing is
// timed before the two agree.
import type { GarmentInput } from "../framework";
import {
  MENS_JACKET_TABLE,
  mensJacketFinished,
  mensJacketGeometry,
  mensJacketInputs,
  mensJacketProfiles,
} from "../engines";
import {
  caseText,
  COMPARED_GAUGES,
  rowsText,
  startYardstickProcess,
  type DraftingYardstick,
} from "./yardstick-process";

/** The numbers the yardstick drafts a case from. */
function caseLine(input: GarmentInput): string {
  const inputs = mensJacketInputs(input)!;
  const fin = mensJacketFinished(inputs);
  const { grade } = MENS_JACKET_TABLE;
  const i = inputs.sizeIndex;
  return caseText([
    inputs.spi,
    inputs.rpi,
    fin.D,
    fin.E,
    fin.C,
    fin.A,
    fin.J,
    fin.G,
    fin.H,
    fin.L,
    fin.armholeDepthVertical,
    fin.sleeveBottomCircumference,
    grade.shoulderSlopeRows[i],
    grade.frontNeckRows[i],
  ]);
}

/** Builds the yardstick and starts it. */
export function startJacketYardstick(): DraftingYardstick {
  const { ask, close } = startYardstickProcess("drafting-yardstick.cpp");

  return {
    async check() {
      for (const size of MENS_JACKET_TABLE.sizes) {
        for (const gauge of COMPARED_GAUGES) {
          const input = { size, gauge };
          const inputs = mensJacketInputs(input)!;
          const g = mensJacketGeometry(inputs);
          const profiles = mensJacketProfiles(inputs, g);
          const [bicep, ...theirs] = (await ask(`profile ${caseLine(input)}`)).split(" ");
          const ours = [profiles.back, profiles.frontLeft, profiles.frontRight, profiles.sleeve].map((profile) =>
            rowsText(profile.rows),
          );
          const name = `${size} at ${gauge.stitchesPer4in} × ${gauge.rowsPer4in}`;
          if (Math.abs(Number(bicep) - g.Wb2) > 1e-12) throw new Error(`${name}: half bicep ${g.Wb2} against ${bicep}`);
          ours.forEach((text, p) => {
            if (text !== theirs[p]) throw new Error(`${name}: the row intervals of profile ${p + 1} differ`);
          });
        }
      }
    },
    time: async (input) => Number(await ask(`time ${caseLine(input)}`)) / 1e6,
    close,
  };
}
