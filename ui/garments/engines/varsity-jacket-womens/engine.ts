// The women's varsity jacket as the garment engine every screen drafts through.
import { DraftError, throwFirstError, type DraftIssue, type GarmentEngine, type GarmentInput } from "../../framework";
import { englishGarmentWording, type GarmentWording } from "../../wording";
import { engineTableFields } from "../shared";
import type { WomensJacketFinished } from "./geometry";
import { womensJacketInputs, womensJacketPrefill, type WomensJacketInputs } from "./inputs";
import { womensJacketDraft } from "./pieces";
import { WOMENS_JACKET_ID, WOMENS_JACKET_TABLE } from "./table";
import { validateWomensJacket, womensJacketPlan, type WomensJacketPlan } from "./validate";

interface Validated {
  readonly inputs: WomensJacketInputs;
  readonly plan: WomensJacketPlan;
  readonly warnings: readonly DraftIssue[];
}

/** An input that validates, with its plan; its first error is thrown as a `DraftError`. */
function validated(input: GarmentInput, wording: GarmentWording): Validated {
  const validation = validateWomensJacket(input, wording);
  throwFirstError(validation);
  // An input that validates has a size of the table and a block that stands.
  const inputs = womensJacketInputs(input)!;
  const plan = womensJacketPlan(inputs);
  if (!("block" in plan)) throw new DraftError(plan.code, plan.message, plan.fields);
  return { inputs, plan, warnings: validation.warnings };
}

/** The finished measurements of an input; its first error is thrown as a `DraftError`. */
export function womensJacketFinishedMeasurements(input: GarmentInput): WomensJacketFinished {
  return validated(input, englishGarmentWording).plan.block.finished;
}

export const womensJacketEngine: GarmentEngine = {
  id: WOMENS_JACKET_ID,
  shape: "womens",
  status: "available",
  ...engineTableFields(WOMENS_JACKET_TABLE),
  bodyWorksheet: { id: "women", order: 0, widthBodyFields: ["bust", "chest"], widthScale: 0.5, lengthField: "J" },
  prefill: womensJacketPrefill,
  validate: (input, wording = englishGarmentWording) => validateWomensJacket(input, wording),
  finishedMeasurements: womensJacketFinishedMeasurements,
  draft(input, wording = englishGarmentWording) {
    const { inputs, plan, warnings } = validated(input, wording);
    return womensJacketDraft(input, inputs, plan.block, plan.bust, warnings, wording);
  },
};
