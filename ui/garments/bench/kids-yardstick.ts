// The children's yardstick: the same block, necks, pocket slit and row
// profiles in C++ (bench/garments/kids-yardstick.cpp). `check` compares its
// half bicep, armhole rows and every row interval with ours for every size
// of both engines at the compared gauges that validate, and for the baby
// jackets with small pockets, so that nothing is timed before the two agree.
import type { GarmentInput } from "../framework";
import {
  kidsGeometry,
  kidsInputs,
  kidsJacketEngine,
  kidsProfiles,
  kidsPulloverEngine,
  type KidsGarment,
} from "../engines";
import {
  caseText,
  COMPARED_GAUGES,
  rowsText,
  startYardstickProcess,
  type DraftingYardstick,
} from "./yardstick-process";

const GROUPS = ["baby", "toddler", "child"];

/** The numbers the yardstick drafts a case from. */
function caseLine(garment: KidsGarment, input: GarmentInput): string {
  const inputs = kidsInputs(garment, input)!;
  const m = inputs.measurements;
  const { row } = inputs;
  return caseText([
    garment === "jacket" ? 1 : 0,
    inputs.spi,
    inputs.rpi,
    inputs.ease,
    m.chest,
    m.hips,
    m.crossBack,
    m.armholeDepth,
    m.upperArm,
    m.sleeveToUnderarm,
    m.backWaistLength,
    row.body.backWaistLength,
    row.hipLength,
    row.headOpeningFloor,
    row.ageMonths,
    GROUPS.indexOf(row.group),
    inputs.size === "4" ? 1 : 0,
    inputs.lengthAdjust,
    inputs.sleeveAdjust,
    inputs.smallPockets ? 1 : 0,
  ]);
}

const ENGINES = { jacket: kidsJacketEngine, pullover: kidsPulloverEngine } as const;

function compared(garment: KidsGarment): GarmentInput[] {
  const engine = ENGINES[garment];
  const inputs = engine.sizes.flatMap((size) => COMPARED_GAUGES.map((gauge) => ({ size, gauge })));
  const pockets = garment === "jacket" ? ["NB", "6M", "24M", "4"].map((size) => ({ size, smallPockets: true })) : [];
  return [...inputs, ...pockets].filter((input) => engine.validate(input).errors.length === 0);
}

/** Builds the yardstick and starts it, for one of the two children's garments. */
export function startKidsYardstick(garment: KidsGarment): DraftingYardstick {
  const yardstick = startYardstickProcess("kids-yardstick.cpp");
  return {
    async check() {
      for (const input of compared(garment)) {
        const inputs = kidsInputs(garment, input)!;
        const g = kidsGeometry(inputs);
        const profiles = kidsProfiles(inputs, g);
        const [bicep, rows, ...theirs] = (await yardstick.ask(`profile ${caseLine(garment, input)}`)).split(" ");
        const ours = [profiles.back, profiles.front, profiles.sleeve].map((profile) => rowsText(profile.rows));
        const name = `${garment} ${JSON.stringify(input)}`;
        if (Math.abs(Number(bicep) - g.w) > 1e-12) throw new Error(`${name}: half bicep ${g.w} against ${bicep}`);
        if (Number(rows) !== g.armholeRows) throw new Error(`${name}: armhole rows ${g.armholeRows} against ${rows}`);
        ours.forEach((text, p) => {
          if (text !== theirs[p]) throw new Error(`${name}: the row intervals of profile ${p + 1} differ`);
        });
      }
    },
    time: async (input) => Number(await yardstick.ask(`time ${caseLine(garment, input)}`)) / 1e6,
    close: yardstick.close,
  };
}
