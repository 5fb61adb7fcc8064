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
  type MensJacketFinished,
} from "../engines";
import {
  caseText,
  checkSameProfiles,
  COMPARED_GAUGES,
  rowsText,
  startYardstickProcess,
  type DraftingYardstick,
} from "./yardstick-process";

/** The finished values either jacket's case gives the yardstick, in its order. */
type CaseFinished = Pick<
  MensJacketFinished,
  "D" | "E" | "C" | "A" | "J" | "G" | "H" | "L" | "armholeDepthVertical" | "sleeveBottomCircumference"
>;

/**
 * A varsity jacket's case as the yardstick reads it: the gauge, the finished values, the shoulder slope's
 * and front neck's rows, then the women's figures (`womens` 0 for the men's jacket).
 */
export function jacketCaseText(
  { spi, rpi }: { readonly spi: number; readonly rpi: number },
  fin: CaseFinished,
  slopeRows: number,
  frontNeckRows: number,
  [womens, pocketBottom, armholeStartRows, minimumBicep]: readonly [number, number, number, number],
): string {
  const { D, E, C, A, J, G, H, L } = fin;
  return caseText([
    ...[spi, rpi, D, E, C, A, J, G, H, L, fin.armholeDepthVertical, fin.sleeveBottomCircumference],
    ...[slopeRows, frontNeckRows, womens, pocketBottom, armholeStartRows, minimumBicep],
  ]);
}

/** The numbers the yardstick drafts a case from: the men's pocket is 2.75 in up, its armhole not deepened. */
function caseLine(input: GarmentInput): string {
  const inputs = mensJacketInputs(input)!;
  const { grade } = MENS_JACKET_TABLE;
  const i = inputs.sizeIndex;
  const slopeRows = grade.shoulderSlopeRows[i];
  return jacketCaseText(inputs, mensJacketFinished(inputs), slopeRows, grade.frontNeckRows[i], [0, 2.75, 0, 0]);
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
          checkSameProfiles(name, ours, theirs);
        }
      }
    },
    time: async (input) => Number(await ask(`time ${caseLine(input)}`)) / 1e6,
    close,
  };
}
