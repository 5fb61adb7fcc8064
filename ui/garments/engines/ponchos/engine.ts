// The six ponchos as garment engines, one builder for every shape and
// construction.
import { assertGarmentInput, throwFirstError, type GarmentEngine, type GarmentInput } from "../../framework";
import { englishGarmentWording } from "../../wording";
import { ponchoFinished } from "./finished";
import { ponchoGeometry } from "./geometry";
import { checkedPonchoInputs, ponchoInputs, ponchoPrefill, type CheckedPonchoInputs, type PonchoKind } from "./inputs";
import { ponchoDraft } from "./pieces";
import { PONCHO_TABLE, ponchoId, type PonchoConstruction, type PonchoShape } from "./table";
import { validatePoncho } from "./validate";

/** The checked inputs of an input that validates; the first error is thrown. */
function validated(kind: PonchoKind, input: GarmentInput): CheckedPonchoInputs {
  assertGarmentInput(input, englishGarmentWording);
  throwFirstError(validatePoncho(kind, input, englishGarmentWording));
  // An input that validates has a size of the shape.
  return checkedPonchoInputs(ponchoInputs(kind, input)!);
}

function ponchoEngine(construction: PonchoConstruction, shape: PonchoShape): GarmentEngine {
  const kind: PonchoKind = { shape, construction };
  return {
    id: ponchoId(construction, shape),
    shape,
    status: "available",
    sizes: PONCHO_TABLE.sizes[shape].map((row) => row.code),
    estimatedSizes: [],
    fits: PONCHO_TABLE.fits,
    stitches: PONCHO_TABLE.stitches,
    sections: structuredClone(PONCHO_TABLE.sections) as GarmentEngine["sections"],
    defaultGauge: { ...PONCHO_TABLE.gauge },
    prefill: (size) => ponchoPrefill(shape, size),
    validate: (input, wording = englishGarmentWording) => validatePoncho(kind, input, wording),
    finishedMeasurements(input) {
      const inputs = validated(kind, input);
      return ponchoFinished(inputs, ponchoGeometry(inputs));
    },
    draft(input, wording = englishGarmentWording) {
      const validation = validatePoncho(kind, input, wording);
      throwFirstError(validation);
      const inputs = checkedPonchoInputs(ponchoInputs(kind, input)!);
      return ponchoDraft(input, inputs, ponchoGeometry(inputs), validation.warnings);
    },
  };
}

export const twoRectanglePonchoKidsEngine = ponchoEngine("two_rectangle", "kids");
export const twoRectanglePonchoWomensEngine = ponchoEngine("two_rectangle", "womens");
export const twoRectanglePonchoMensEngine = ponchoEngine("two_rectangle", "mens");
export const circularPonchoKidsEngine = ponchoEngine("circular", "kids");
export const circularPonchoWomensEngine = ponchoEngine("circular", "womens");
export const circularPonchoMensEngine = ponchoEngine("circular", "mens");
