// The men's cardigan and the hooded cardigan (the men's with its hood
// always on) as the garment engines every screen drafts through: one
// drafting routine for both.
import { throwFirstError, type GarmentDraft, type GarmentEngine, type GarmentInput } from "../../framework";
import { englishGarmentWording, type GarmentWording } from "../../wording";
import { upperBodyDraft } from "../pullover-sweater-mens";
import { CARDIGAN_LETTERS, cardiganFinished } from "./finished";
import { cardiganGeometry } from "./geometry";
import { cardiganInputs, cardiganPrefill, type CardiganInputs } from "./inputs";
import { cardiganPieces } from "./pieces";
import { HOODED_CARDIGAN_ID, MENS_CARDIGAN_ID, MENS_CARDIGAN_TABLE } from "./table";
import { validateCardigan } from "./validate";

function validated(input: GarmentInput, hood: boolean, wording: GarmentWording) {
  const validation = validateCardigan(input, hood, wording);
  throwFirstError(validation);
  // An input that validates has a size of the table.
  return { inputs: cardiganInputs(input, hood) as CardiganInputs, warnings: validation.warnings };
}

const sectionsOf = (hood: boolean) => [
  ...MENS_CARDIGAN_TABLE.sections,
  ...(hood ? MENS_CARDIGAN_TABLE.hoodSections : []),
];

function cardiganDraft(id: string, hood: boolean, input: GarmentInput, wording: GarmentWording): GarmentDraft {
  const { inputs, warnings } = validated(input, hood, wording);
  const g = cardiganGeometry(inputs);
  return upperBodyDraft({
    garmentId: id,
    input,
    inputs,
    drafted: cardiganPieces(inputs, g, wording),
    finished: cardiganFinished(inputs, g),
    letters: CARDIGAN_LETTERS,
    sections: sectionsOf(inputs.hood),
    warnings,
    noteCodes: [
      "note.chTurn",
      "note.rowSides",
      "note.counts",
      "note.cardiganDraft",
      ...(inputs.hood ? ["note.hoodDraft"] : []),
      ...(inputs.size === "5X" ? ["note.cardigan5XYarn"] : []),
    ],
    measurements: {
      ...inputs.measurements,
      ...(inputs.hood && { headCircumference: inputs.headCircumference, crownToNeck: inputs.crownToNeck }),
    },
  });
}

function cardiganEngine(id: string, status: GarmentEngine["status"], hood: boolean): GarmentEngine {
  return {
    id,
    shape: "mens",
    status,
    sizes: MENS_CARDIGAN_TABLE.sizes,
    estimatedSizes: MENS_CARDIGAN_TABLE.estimatedSizes,
    fits: MENS_CARDIGAN_TABLE.fits,
    stitches: MENS_CARDIGAN_TABLE.stitches,
    sections: structuredClone(sectionsOf(hood)),
    defaultGauge: { ...MENS_CARDIGAN_TABLE.gauge },
    prefill: (size) => cardiganPrefill(size, hood),
    validate: (input, wording = englishGarmentWording) => validateCardigan(input, hood, wording),
    finishedMeasurements(input) {
      const { inputs } = validated(input, hood, englishGarmentWording);
      return cardiganFinished(inputs, cardiganGeometry(inputs));
    },
    draft: (input, wording = englishGarmentWording) => cardiganDraft(id, hood, input, wording),
  };
}

export const mensCardiganEngine = cardiganEngine(MENS_CARDIGAN_ID, "available", false);
export const hoodedCardiganEngine = cardiganEngine(HOODED_CARDIGAN_ID, "comingSoon", true);
