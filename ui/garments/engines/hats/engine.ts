// The three hats as garment engines, one builder for all three, and the
// geometry their drawings are made from.
import {
  assertGarmentInput,
  throwFirstError,
  type GarmentEngine,
  type GarmentFit,
  type GarmentInput,
} from "../../framework";
import { englishGarmentWording } from "../../wording";
import { hatFinished, type HatFinished } from "./finished";
import { hatGeometry, type HatGeometry } from "./geometry";
import { checkedHatInputs, hatInputs, hatPrefill, type CheckedHatInputs } from "./inputs";
import { hatDraft } from "./pieces";
import { BEANIE_ID, EARFLAP_ID, HAT_TABLE, SLOUCHY_ID, type HatId } from "./table";
import { hatFitsForSize, validateHat } from "./validate";

export interface HatEngine extends GarmentEngine {
  /** The hat's fits for a size, each available only where the size offers it. */
  fitsForSize(size: string): GarmentFit[];
}

/** The checked inputs and geometry of an input that validates; the first error is thrown. */
function validated(hat: HatId, input: GarmentInput): { inputs: CheckedHatInputs; geometry: HatGeometry } {
  assertGarmentInput(input, englishGarmentWording);
  throwFirstError(validateHat(hat, input, englishGarmentWording));
  // An input that validates has a size the hat is made in.
  const inputs = checkedHatInputs(hatInputs(hat, input)!);
  return { inputs, geometry: hatGeometry(inputs) };
}

function hatEngine(hat: HatId): HatEngine {
  return {
    id: hat,
    shape: "unisex",
    status: "available",
    sizes: HAT_TABLE.sizes[hat],
    estimatedSizes: HAT_TABLE.estimatedSizes,
    fits: hat === SLOUCHY_ID ? HAT_TABLE.slouchyFits : HAT_TABLE.fits,
    stitches: HAT_TABLE.stitches,
    sections: structuredClone(HAT_TABLE.sections[hat === EARFLAP_ID ? "earflap" : "brimmed"]),
    defaultGauge: { ...HAT_TABLE.gauge },
    prefill: (size) => hatPrefill(hat, size),
    fitsForSize: (size) => hatFitsForSize(hat, size),
    validate: (input, wording = englishGarmentWording) => validateHat(hat, input, wording),
    finishedMeasurements(input): HatFinished {
      const { inputs, geometry } = validated(hat, input);
      return hatFinished(inputs, geometry);
    },
    draft(input, wording = englishGarmentWording) {
      const validation = validateHat(hat, input, wording);
      throwFirstError(validation);
      const inputs = checkedHatInputs(hatInputs(hat, input)!);
      return hatDraft(input, inputs, hatGeometry(inputs), validation.warnings);
    },
  };
}

export const beanieEngine = hatEngine(BEANIE_ID);
export const slouchyEngine = hatEngine(SLOUCHY_ID);
export const earflapEngine = hatEngine(EARFLAP_ID);

export type HatStyle = "beanie_folded" | "beanie_ribbed" | "slouchy" | "earflap";

/** What a hat's drawing is made from: its style, the geometry and the finished measurements. */
export interface HatDrawing extends HatGeometry {
  readonly style: HatStyle;
  readonly finished: HatFinished;
}

/** The drawing geometry of a hat input; an input the hat refuses throws its first error. */
export function hatDrawingGeometry(hat: HatId, input: GarmentInput): HatDrawing {
  const { inputs, geometry } = validated(hat, input);
  const style: HatStyle =
    hat === BEANIE_ID
      ? inputs.folded
        ? "beanie_folded"
        : "beanie_ribbed"
      : hat === SLOUCHY_ID
        ? "slouchy"
        : "earflap";
  return { ...geometry, style, finished: hatFinished(inputs, geometry) };
}
