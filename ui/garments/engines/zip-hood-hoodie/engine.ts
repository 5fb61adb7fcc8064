// The zip hoodie as the garment engine every screen drafts through.
import { throwFirstError, type GarmentDraft, type GarmentEngine, type GarmentInput } from "../../framework";
import { englishGarmentWording, type GarmentWording } from "../../wording";
import { draftRecord, engineTableFields } from "../shared";
import { HOODIE_LETTERS, hoodieFinished } from "./finished";
import { hoodieGeometry } from "./geometry";
import { hoodieInputs, hoodiePrefill, type HoodieInputs } from "./inputs";
import { hoodiePieces } from "./pieces";
import { HOODIE_ID, HOODIE_TABLE } from "./table";
import { validateHoodie } from "./validate";

/** The drafting inputs of an input that validates, its first error thrown otherwise, and its warnings. */
function validated(input: GarmentInput, wording: GarmentWording) {
  const validation = validateHoodie(input, wording);
  throwFirstError(validation);
  // An input that validates has a size of the table.
  return { inputs: hoodieInputs(input) as HoodieInputs, warnings: validation.warnings };
}

/** The drafted hoodie of an input. A draft for legacy charts keeps its pieces' directions for drafting only. */
export function hoodieDraft(input: GarmentInput, wording: GarmentWording = englishGarmentWording): GarmentDraft {
  const { inputs, warnings } = validated(input, wording);
  const g = hoodieGeometry(inputs);
  const drafted = hoodiePieces(inputs, g, input.exportMetadata === true, wording);
  return draftRecord(input, drafted, hoodieFinished(inputs, g), HOODIE_LETTERS, {
    garmentId: HOODIE_ID,
    shape: "adult",
    size: inputs.size,
    fit: inputs.fit,
    stitch: inputs.stitch,
    gauge: { ...inputs.gauge },
    ribGauge: { ...inputs.ribGauge },
    sections: structuredClone(HOODIE_TABLE.sections) as GarmentDraft["sections"],
    warnings: [...warnings],
    noteCodes: [
      "note.chTurn",
      "note.rowSides",
      "note.counts",
      "note.hoodieDraft",
      "note.hoodieSafety",
      "note.hoodieRights",
    ],
    measurements: { ...inputs.measurements },
  });
}

export const hoodieEngine: GarmentEngine = {
  id: HOODIE_ID,
  shape: "adult",
  status: "available",
  ...engineTableFields(HOODIE_TABLE),
  prefill: hoodiePrefill,
  validate: (input, wording = englishGarmentWording) => validateHoodie(input, wording),
  finishedMeasurements(input) {
    const { inputs } = validated(input, englishGarmentWording);
    return hoodieFinished(inputs, hoodieGeometry(inputs));
  },
  draft: hoodieDraft,
};
