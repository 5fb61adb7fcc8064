// The adult and children's overalls as garment engines: one builder for both ranges.
import { throwFirstError, type GarmentEngine, type GarmentInput } from "../../framework";
import { englishGarmentWording, type GarmentWording } from "../../wording";
import { overallsView, type OverallsView } from "./geometry";
import { overallsDraft, overallsFinished } from "./pieces";
import { OVERALLS_TABLE, type OverallsRange } from "./table";
import { checkOveralls, overallsPrefill, validateOveralls, type CheckedOverallsInputs } from "./validate";

/** The checked inputs of an input that validates; the first error is thrown. */
function checked(range: OverallsRange, input: GarmentInput, wording: GarmentWording): CheckedOverallsInputs {
  const { validation, inputs } = checkOveralls(range, input, wording);
  throwFirstError(validation);
  // An input without errors has its checked inputs.
  return inputs!;
}

export interface OverallsEngine extends GarmentEngine {
  /** The assembled view's waist, hip and leg ellipses, for pictures; an input refused throws its first error. */
  assembledView(input: GarmentInput): OverallsView;
}

function overallsEngine(range: OverallsRange): OverallsEngine {
  const table = OVERALLS_TABLE.ranges[range];
  return {
    id: table.id,
    shape: table.shape,
    status: "available",
    sizes: table.sizes,
    estimatedSizes: table.sizes,
    fits: table.fits,
    stitches: OVERALLS_TABLE.stitches,
    sections: structuredClone(OVERALLS_TABLE.sections),
    defaultGauge: { ...OVERALLS_TABLE.gauge },
    prefill: (size) => overallsPrefill(range, size),
    validate: (input, wording = englishGarmentWording) => validateOveralls(range, input, wording),
    finishedMeasurements: (input) => ({ ...overallsFinished(checked(range, input, englishGarmentWording)) }),
    draft: (input, wording = englishGarmentWording) => overallsDraft(input, checked(range, input, wording), wording),
    assembledView: (input) => overallsView(range, checked(range, input, englishGarmentWording).lengths),
  };
}

export const overallsAdultEngine = overallsEngine("adult");
export const overallsKidsEngine = overallsEngine("kids");
