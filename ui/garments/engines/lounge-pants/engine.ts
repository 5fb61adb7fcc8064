// The adult and children's lounge pants as garment engines: one builder
// for both ranges.
import { throwFirstError, type GarmentEngine, type GarmentInput } from "../../framework";
import { englishGarmentWording, type GarmentWording } from "../../wording";
import { pantsPrefill } from "./inputs";
import { pantsDraft, pantsFinished } from "./pieces";
import { PANTS_TABLE, type PantsRange } from "./table";
import { checkPants, validatePants } from "./validate";

/** The inputs, targets and block of an input that validates; the first error is thrown. */
function drafted(range: PantsRange, input: GarmentInput, wording: GarmentWording) {
  const checked = checkPants(range, input, wording);
  throwFirstError(checked.validation);
  // An input without errors has its inputs, targets and block.
  return { ...checked, inputs: checked.inputs!, targets: checked.targets!, block: checked.result!.block! };
}

function pantsEngine(range: PantsRange): GarmentEngine {
  const table = PANTS_TABLE.ranges[range];
  return {
    id: table.id,
    shape: range === "adult" ? "mens" : "kids",
    status: "available",
    sizes: table.sizes,
    estimatedSizes: table.estimatedSizes,
    fits: table.fits,
    stitches: PANTS_TABLE.stitches,
    sections: structuredClone(PANTS_TABLE.sections),
    defaultGauge: { ...PANTS_TABLE.gauge },
    prefill: (size) => pantsPrefill(range, size),
    validate: (input, wording = englishGarmentWording) => validatePants(range, input, wording),
    finishedMeasurements(input) {
      const { inputs, targets, block } = drafted(range, input, englishGarmentWording);
      return { ...pantsFinished(inputs, targets, block) };
    },
    draft(input, wording = englishGarmentWording) {
      const { inputs, targets, block, validation } = drafted(range, input, wording);
      return pantsDraft(input, inputs, targets, block, validation.warnings, wording);
    },
  };
}

export const loungePantsAdultEngine = pantsEngine("adult");
export const loungePantsKidsEngine = pantsEngine("kids");
