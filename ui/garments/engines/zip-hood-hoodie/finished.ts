// The hoodie's finished measurements: the lettered table (A neck width to J
// length) and the named values beside it, to 1/1000 in, and the letter
// names the export writes.
import { UPPER_BODY_LETTERS, type MeasurementLetter } from "../../sizes";
import { toThousandths } from "../pullover-sweater-mens";
import type { HoodieGeometry } from "./geometry";
import type { HoodieInputs } from "./inputs";
import { HOODIE_TABLE } from "./table";

/** The hoodie's letters: the upper-body letters with its own B, E, F and I. */
export const HOODIE_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  ...UPPER_BODY_LETTERS,
  B: "maskHeight",
  E: "chestWidth",
  F: "hemRibWidthRelaxed",
  I: "raglanDepth",
});

export function hoodieFinished(inputs: HoodieInputs, g: HoodieGeometry): Record<string, number> {
  const m = inputs.measurements;
  return toThousandths({
    A: g.neckWidth,
    B: m.maskHeight,
    C: m.crossBack,
    D: g.W,
    E: g.W,
    F: g.hemLength / 2,
    G: g.sleeveLength,
    H: HOODIE_TABLE.constants.cuffHeight,
    I: g.raglanDepth,
    J: g.bodyLength,
    chestCircumference: g.chestCircumference,
    cbnToCuff: g.neckWidth / 2 + g.sleeveLength,
    zipLength: g.zipLength,
    zipBuyLength: g.zipBuyLength,
    headCircumference: m.headCircumference,
    eyeGap: m.eyeGap,
    raglanSeam: g.raglanSeam,
  });
}
