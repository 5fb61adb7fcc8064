// The scarf, infinity scarf and wrap as garment engines, one builder for all three.
import {
  assertGarmentInput,
  DraftError,
  throwFirstError,
  type GarmentEngine,
  type GarmentInput,
} from "../../framework";
import { englishGarmentWording } from "../../wording";
import { scarfGeometry, scarfInputs, scarfSizeMeasurements, type ScarfGeometry } from "./geometry";
import { scarfDraft, scarfFinished } from "./pieces";
import { INFINITY_ID, SCARF_ID, SCARF_SIZES, SCARF_TABLE, scarfSizeOf, WRAP_ID, type ScarfId } from "./table";
import { validateScarf } from "./validate";

/** The grid of an input that validates; the first error is thrown. */
export function validatedScarf(id: ScarfId, input: GarmentInput): ScarfGeometry {
  assertGarmentInput(input, englishGarmentWording);
  throwFirstError(validateScarf(id, input, englishGarmentWording));
  // An input that validates has a size of the engine.
  return scarfGeometry(scarfInputs(id, input)!);
}

function scarfEngine(id: ScarfId): GarmentEngine {
  const sizes = SCARF_SIZES.filter((size) => size.designs[id]).map((size) => size.code);
  return {
    id,
    shape: "unisex",
    status: "available",
    sizes,
    estimatedSizes: sizes,
    fits: [{ id: "classic", available: true, ease: 0 }],
    stitches: [
      { id: "sc", available: true },
      { id: "hdc", available: false },
    ],
    sections: structuredClone(SCARF_TABLE.sections),
    defaultGauge: { ...SCARF_TABLE.gauge[id] },
    prefill(size) {
      const known = scarfSizeOf(id, size);
      if (!known) {
        const message = englishGarmentWording.text("issue.unknownSize", { size });
        throw new DraftError("unknownSize", message, ["size"]);
      }
      return scarfSizeMeasurements(known, known.designs[id]!);
    },
    validate: (input, wording = englishGarmentWording) => validateScarf(id, input, wording),
    finishedMeasurements: (input) => ({ ...scarfFinished(validatedScarf(id, input)) }),
    draft(input, wording = englishGarmentWording) {
      const validation = validateScarf(id, input, wording);
      throwFirstError(validation);
      return scarfDraft(input, scarfGeometry(scarfInputs(id, input)!), validation.warnings);
    },
  };
}

export const plainScarfEngine = scarfEngine(SCARF_ID);
export const infinityScarfEngine = scarfEngine(INFINITY_ID);
export const wrapEngine = scarfEngine(WRAP_ID);
