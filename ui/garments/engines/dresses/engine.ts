// The fit-and-flare dresses: one builder makes the women's and the girls'
// engines from their tables.
import { draftErrorOf, throwFirstError, type GarmentEngine, type GarmentInput } from "../../framework";
import { englishGarmentWording, type GarmentWording } from "../../wording";
import { dressInputs, dressPrefill } from "./inputs";
import { dressDraft, dressFinished } from "./pieces";
import { GIRLS_DRESS_TABLE, WOMENS_DRESS_TABLE, type DressTable } from "./table";
import { dressPlan, validateDress } from "./validate";

/** The inputs and plan of an input that validates; its first error is thrown as a `DraftError`. */
function validated(table: DressTable, input: GarmentInput, wording: GarmentWording) {
  const validation = validateDress(table, input, wording);
  throwFirstError(validation);
  // An input that validates has a size of the table and a plan that stands.
  const inputs = dressInputs(table, input)!;
  const plan = dressPlan(inputs, wording);
  if (!("block" in plan)) throw draftErrorOf(plan);
  return { inputs, plan, warnings: validation.warnings };
}

/** The engine of a dress table. */
export function dressEngine(table: DressTable): GarmentEngine {
  return {
    id: table.id,
    shape: table.shape,
    status: "available",
    sizes: table.sizes,
    estimatedSizes: table.sizes,
    fits: table.fits,
    stitches: table.stitches,
    sections: structuredClone(table.sections),
    defaultGauge: { ...table.gauge },
    prefill: (size) => dressPrefill(table, size),
    validate: (input, wording = englishGarmentWording) => validateDress(table, input, wording),
    finishedMeasurements(input) {
      const { inputs, plan } = validated(table, input, englishGarmentWording);
      return dressFinished(inputs, plan.block);
    },
    draft(input, wording = englishGarmentWording) {
      const { inputs, plan, warnings } = validated(table, input, wording);
      return dressDraft(input, inputs, plan, warnings);
    },
  };
}

export const womensDressEngine = dressEngine(WOMENS_DRESS_TABLE);
export const girlsDressEngine = dressEngine(GIRLS_DRESS_TABLE);
