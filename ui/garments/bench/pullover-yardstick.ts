// The men's pullover's yardstick: the same geometry and row profiles in C++
// (bench/garments/pullover-yardstick.cpp). `check` compares its half bicep,
// armhole rows and every row interval with ours for every size at three
// gauges and for an upper arm that deepens the armhole, so that nothing is
// timed before the two agree.
import type { GarmentInput } from "../framework";
import { MENS_PULLOVER_TABLE, mensPulloverGeometry, mensPulloverInputs, mensPulloverProfiles } from "../engines";
import {
  caseText,
  checkSameProfiles,
  COMPARED_GAUGES,
  rowsText,
  startYardstickProcess,
  type DraftingYardstick,
} from "./yardstick-process";

/** The numbers the yardstick drafts a case from. */
function caseLine(input: GarmentInput): string {
  const inputs = mensPulloverInputs(input)!;
  const { grade } = MENS_PULLOVER_TABLE;
  const i = inputs.sizeIndex;
  const m = inputs.measurements;
  return caseText([
    inputs.spi,
    inputs.rpi,
    inputs.ribSpi,
    m.chest,
    m.crossBack,
    m.neckToWrist,
    m.armholeDepth,
    m.upperArm,
    grade.neckWidth[i],
    grade.bodyLength[i],
    grade.frontNeckRows[i],
    grade.cuffCircumference[i],
  ]);
}

const COMPARED: readonly GarmentInput[] = [
  ...MENS_PULLOVER_TABLE.sizes.flatMap((size) => COMPARED_GAUGES.map((gauge) => ({ size, gauge }))),
  { size: "M", measurements: { upperArm: 16 } },
];

/** Builds the yardstick and starts it. */
export function startPulloverYardstick(): DraftingYardstick {
  const yardstick = startYardstickProcess("pullover-yardstick.cpp");
  return {
    async check() {
      for (const input of COMPARED) {
        const inputs = mensPulloverInputs(input)!;
        const g = mensPulloverGeometry(inputs);
        const profiles = mensPulloverProfiles(inputs, g);
        const [bicep, rows, ...theirs] = (await yardstick.ask(`profile ${caseLine(input)}`)).split(" ");
        const ours = [profiles.back, profiles.front, profiles.sleeve].map((profile) => rowsText(profile.rows));
        const name = JSON.stringify(input);
        if (Math.abs(Number(bicep) - g.armhole.Wb2) > 1e-12) {
          throw new Error(`${name}: half bicep ${g.armhole.Wb2} against ${bicep}`);
        }
        if (Number(rows) !== g.armhole.rows) throw new Error(`${name}: armhole rows ${g.armhole.rows} against ${rows}`);
        checkSameProfiles(name, ours, theirs);
      }
    },
    time: async (input) => Number(await yardstick.ask(`time ${caseLine(input)}`)) / 1e6,
    close: yardstick.close,
  };
}
