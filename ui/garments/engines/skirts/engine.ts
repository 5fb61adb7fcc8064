// The women's and girls' skirts as garment engines, one builder for both.
import { assertGarmentInput, throwFirstError, type GarmentEngine } from "../../framework";
import { englishGarmentWording } from "../../wording";
import { checkedSkirtInputs, skirtGeometry, skirtInputs, skirtPrefill } from "./geometry";
import { skirtDraft, skirtFinished } from "./pieces";
import { SKIRT_GIRLS_ID, SKIRT_TABLE, SKIRT_WOMENS_ID, type SkirtId } from "./table";
import { validateSkirt } from "./validate";

function skirtEngine(id: SkirtId): GarmentEngine {
  const shape = SKIRT_TABLE.shapes[id];
  const sizes = shape.sizes.map((row) => row.code);
  return {
    id,
    shape: shape.shape,
    status: "available",
    sizes,
    estimatedSizes: sizes,
    fits: shape.fits,
    stitches: SKIRT_TABLE.stitches,
    sections: structuredClone(SKIRT_TABLE.sections) as GarmentEngine["sections"],
    defaultGauge: { ...SKIRT_TABLE.gauge },
    prefill: (size) => skirtPrefill(id, size),
    validate: (input, wording = englishGarmentWording) => validateSkirt(id, input, wording),
    finishedMeasurements(input) {
      assertGarmentInput(input, englishGarmentWording);
      throwFirstError(validateSkirt(id, input, englishGarmentWording));
      // An input that validates has a size of the skirt.
      const inputs = checkedSkirtInputs(skirtInputs(id, input)!);
      return skirtFinished(inputs, skirtGeometry(inputs));
    },
    draft(input, wording = englishGarmentWording) {
      const validation = validateSkirt(id, input, wording);
      throwFirstError(validation);
      const inputs = checkedSkirtInputs(skirtInputs(id, input)!);
      return skirtDraft(input, inputs, skirtGeometry(inputs), validation.warnings, wording);
    },
  };
}

export const womensSkirtEngine = skirtEngine(SKIRT_WOMENS_ID);
export const girlsSkirtEngine = skirtEngine(SKIRT_GIRLS_ID);
