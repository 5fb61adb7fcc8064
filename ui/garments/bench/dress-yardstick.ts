// The fit-and-flare dresses' yardstick: the same circumferences, outlines,
// bell skirt and scanline rasteriser in C++ (bench/garments/dress-yardstick.cpp).
// `check` compares its hem and every row interval of the front, the back and
// the skirt with ours for every size of both dresses, straight and bell, at
// the compared gauges that validate, so that nothing is timed before the two
// agree.
import type { GarmentEngine, GarmentInput } from "../framework";
import { dressBlockOf, dressInputs, dressRows, type DressTable } from "../engines";
import {
  caseText,
  checkSameProfiles,
  COMPARED_GAUGES,
  rowsText,
  startYardstickProcess,
  type DraftingYardstick,
} from "./yardstick-process";

/** The numbers the yardstick drafts a case from. */
function caseLine(table: DressTable, input: GarmentInput): string {
  const inputs = dressInputs(table, input)!;
  const m = inputs.measurements;
  const s = table.style;
  return caseText([
    inputs.spi,
    inputs.rpi,
    m.bust,
    m.waist,
    m.hips,
    m.crossBack,
    m.armholeDepth,
    m.backWaistLength,
    m.skirtLength,
    m.hipDepth,
    inputs.bell ? 1 : 0,
    s.bustEase,
    s.waistEase,
    s.hipEase,
    s.hemFlare,
    s.bellHemFlare,
    s.backNeckDepth,
    s.frontNeckDepth,
    s.neckWidthFraction,
    s.shoulderSlope,
    s.armholeInset,
  ]);
}

/** Builds the yardstick and starts it, for one of the two dresses. */
export function startDressYardstick(table: DressTable, engine: GarmentEngine): DraftingYardstick {
  const { ask, close } = startYardstickProcess("dress-yardstick.cpp");
  return {
    async check() {
      const inputs = table.sizes
        .flatMap((size) =>
          COMPARED_GAUGES.flatMap((gauge) => [
            { size, gauge },
            { size, gauge, dressRevision: 2 as const },
          ]),
        )
        .filter((input) => engine.validate(input).errors.length === 0);
      for (const input of inputs) {
        const dress = dressInputs(table, input)!;
        const block = dressBlockOf(dress);
        const rows = dressRows(dress, block);
        const [hem, ...theirs] = (await ask(`profile ${caseLine(table, input)}`)).split(" ");
        const name = `${table.id} ${JSON.stringify(input)}`;
        if (Number(hem) !== block.hem) throw new Error(`${name}: hem ${block.hem} against ${hem}`);
        checkSameProfiles(name, [rows.front, rows.back, rows.skirt].map(rowsText), theirs);
      }
    },
    time: async (input) => Number(await ask(`time ${caseLine(table, input)}`)) / 1e6,
    close,
  };
}
