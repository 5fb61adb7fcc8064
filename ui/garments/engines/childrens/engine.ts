// The children's garments as the engines every screen drafts through: one
// builder makes the jacket, the pullover and the newborn pullover, which is
// held back and answers its hold from every entry.
import {
  draftErrorOf,
  throwFirstError,
  type GarmentDraft,
  type GarmentEngine,
  type GarmentInput,
} from "../../framework";
import { englishGarmentWording, type GarmentWording } from "../../wording";
import { upperBodyDraft } from "../pullover-sweater-mens";
import { KIDS_LETTERS, kidsFinished } from "./finished";
import { kidsGeometry } from "./geometry";
import { kidsInputs, kidsPrefill, type KidsInputs } from "./inputs";
import { kidsPieces } from "./pieces";
import { KIDS_JACKET_ID, KIDS_NEWBORN_ID, KIDS_PULLOVER_ID, KIDS_TABLE, kidsFit, type KidsGarment } from "./table";
import { newbornHeld, validateKids } from "./validate";

const IDS = { jacket: KIDS_JACKET_ID, pullover: KIDS_PULLOVER_ID } as const;

function validated(garment: KidsGarment, input: GarmentInput, wording: GarmentWording) {
  const validation = validateKids(garment, input, wording);
  throwFirstError(validation);
  // An input that validates has a size of the table.
  const inputs = kidsInputs(garment, input) as KidsInputs;
  return { inputs, warnings: validation.warnings };
}

function kidsDraft(garment: KidsGarment, input: GarmentInput, wording: GarmentWording): GarmentDraft {
  const { inputs, warnings } = validated(garment, input, wording);
  const g = kidsGeometry(inputs);
  return upperBodyDraft({
    garmentId: IDS[garment],
    shape: "kids",
    input,
    inputs,
    drafted: kidsPieces(inputs, g, wording),
    finished: kidsFinished(inputs, g),
    letters: KIDS_LETTERS[garment],
    sections: garment === "jacket" ? KIDS_TABLE.jacketSections : KIDS_TABLE.pulloverSections,
    warnings,
    noteCodes:
      garment === "jacket"
        ? ["note.kidsGauge", "note.kidsSafety"]
        : ["note.kidsGauge", "note.kidsSafety", "note.kidsNeckSwatch"],
    measurements: inputs.measurements,
  });
}

/** The engine of one children's garment offered in `sizes`. */
function kidsEngine(garment: KidsGarment, sizes: readonly string[], estimatedSizes: readonly string[]): GarmentEngine {
  return {
    id: IDS[garment],
    shape: "kids",
    status: "available",
    sizes,
    estimatedSizes,
    fits: [kidsFit(garment, sizes, true)],
    stitches: KIDS_TABLE.stitches,
    sections: structuredClone(garment === "jacket" ? KIDS_TABLE.jacketSections : KIDS_TABLE.pulloverSections),
    defaultGauge: { ...KIDS_TABLE.gauge },
    ...(garment === "jacket" && {
      bodyWorksheet: { id: "kids", order: 2, widthBodyFields: ["chest"], widthScale: 0.5, lengthField: "J" },
    }),
    prefill: kidsPrefill,
    validate: (input, wording = englishGarmentWording) => validateKids(garment, input, wording),
    finishedMeasurements: (input) => {
      const { inputs } = validated(garment, input, englishGarmentWording);
      return kidsFinished(inputs, kidsGeometry(inputs));
    },
    draft: (input, wording = englishGarmentWording) => kidsDraft(garment, input, wording),
  };
}

export const kidsJacketEngine = kidsEngine("jacket", KIDS_TABLE.sizes, ["NB", "3T"]);
export const kidsPulloverEngine = kidsEngine("pullover", KIDS_TABLE.sizes.slice(1), ["3T"]);

/** The pullover in size NB, coming soon: it drafts nothing and says so from every entry. */
export const kidsNewbornEngine: GarmentEngine = {
  id: KIDS_NEWBORN_ID,
  shape: "kids",
  status: "comingSoon",
  sizes: ["NB"],
  estimatedSizes: ["NB"],
  fits: [kidsFit("pullover", ["NB"], false)],
  stitches: KIDS_TABLE.stitches.map((stitch) => ({ ...stitch, available: false })),
  sections: structuredClone(KIDS_TABLE.pulloverSections),
  defaultGauge: { ...KIDS_TABLE.gauge },
  prefill: kidsPrefill,
  validate: (_, wording = englishGarmentWording) => ({ errors: [newbornHeld(wording)], warnings: [] }),
  finishedMeasurements: () => {
    throw draftErrorOf(newbornHeld(englishGarmentWording));
  },
  draft: (_, wording = englishGarmentWording) => {
    throw draftErrorOf(newbornHeld(wording));
  },
};
