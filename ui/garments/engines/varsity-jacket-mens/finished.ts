// The jacket's finished measurements: the lettered table print and the
// screens show (A neck width to L pocket opening), the named values beside
// it, and the values only drafting uses. All inches.
import { assertGarmentInput, DraftError, ownValue, type GarmentInput } from "../../framework";
import { roundHalfEvenTo } from "../../maths";
import { UPPER_BODY_LETTERS, type MeasurementLetter } from "../../sizes";
import { englishGarmentWording } from "../../wording";
import { shoulderWithDrop } from "../shared";
import { mensJacketInputs, rangeMidpoint, rangeTop, unknownSizeMessage, type MensJacketInputs } from "./inputs";
import { MENS_JACKET_TABLE } from "./table";

/**
 * What the men's and the women's jackets' finished measurements both hold, in inches: the schematic's A
 * to L and the circumferences, depths and drops they are worked from.
 */
export type VarsityJacketFinished = {
  readonly A: number;
  readonly B: number;
  readonly C: number;
  readonly D: number;
  readonly E: number;
  readonly F: number;
  readonly G: number;
  readonly H: number;
  readonly I: number;
  readonly J: number;
  readonly K: number;
  readonly L: number;
  readonly chestCircumference: number;
  readonly armholeDepthVertical: number;
  readonly armholeOffset: number;
  readonly waistbandCircumferenceClosed: number;
  readonly waistbandHeight: number;
  readonly hemCircumferenceBody: number;
  readonly cuffCircumference: number;
  readonly sleeveBottomCircumference: number;
  readonly cbnToCuff: number;
  readonly shoulderDrop: number;
  readonly shoulderDropCap: number;
};

export type MensJacketFinished = VarsityJacketFinished & {
  readonly highHipEstimate: number;
  readonly bodyMidChest: number;
  readonly easeChestOverMid: number;
  readonly easeChestOverTop: number;
};

/** The letters of the jacket's size table: the upper-body letters, with the pocket's K and L. */
export const MENS_JACKET_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  ...UPPER_BODY_LETTERS,
  K: "weltWidth",
  L: "pocketLength",
});

/** The finished measurements of the drafting inputs. */
export function mensJacketFinished(inputs: MensJacketInputs): MensJacketFinished {
  const { constants, grade, body } = MENS_JACKET_TABLE;
  const { measurements: m, ease, sizeIndex } = inputs;
  const D = (m.chest + ease) / 2;
  // The hem is half an inch narrower than the chest.
  const E = D - 0.5;
  const shoulders = shoulderWithDrop(D, m.crossBack, m.neckToWrist, constants.shoulderDropMaxFraction);
  const { dropCap: shoulderDropCap, drop: shoulderDrop, width: C } = shoulders;
  const G = m.neckToWrist + 1 - C / 2 + inputs.sleeveAdjust;
  const armholeDepthVertical = m.armholeDepth + 0.5;
  const armholeOffset = (D - C) / 2;
  // The back hem and the two fronts, each stopping half a snap band short of the centre.
  const hemCircumferenceBody = E + (E - constants.snapBandWidth);
  const highHipEstimate = (m.waist + m.hips) / 2;
  // The waistband gathers the hem in, overlaps under the snap bands and still passes over the high hip.
  const waistbandCircumferenceClosed =
    Math.ceil(
      Math.max(constants.waistbandMinRatio * hemCircumferenceBody + constants.snapBandWidth, highHipEstimate) * 2,
    ) / 2;
  const chestMid = rangeMidpoint(body[inputs.size].chest);
  return {
    A: grade.neckWidth[sizeIndex],
    B: constants.collarHeight,
    C,
    D,
    E,
    F: waistbandCircumferenceClosed / 2,
    G,
    H: constants.cuffHeight,
    I: roundHalfEvenTo(Math.sqrt(armholeDepthVertical * armholeDepthVertical + armholeOffset * armholeOffset), 2),
    J: grade.bodyLength[sizeIndex] + inputs.lengthAdjust,
    K: constants.weltWidth,
    L: grade.pocketLength[sizeIndex],
    chestCircumference: 2 * D,
    armholeDepthVertical,
    armholeOffset,
    waistbandCircumferenceClosed,
    waistbandHeight: constants.waistbandHeight,
    hemCircumferenceBody,
    highHipEstimate,
    cuffCircumference: grade.cuffCircumference[sizeIndex],
    sleeveBottomCircumference: grade.sleeveBottomCircumference[sizeIndex],
    cbnToCuff: C / 2 + G,
    bodyMidChest: chestMid,
    shoulderDrop,
    shoulderDropCap,
    easeChestOverMid: 2 * D - chestMid,
    easeChestOverTop: 2 * D - rangeTop(body[inputs.size].chest),
  };
}

/**
 * The finished measurements of an input, as the engine gives them. An input the shared checks refuse
 * fails with their `DraftError`, and an unknown size with "unknownSize".
 */
export function mensJacketFinishedMeasurements(input: GarmentInput): MensJacketFinished {
  assertGarmentInput(input, englishGarmentWording);
  const inputs = mensJacketInputs(input);
  if (inputs === undefined) {
    const size = (ownValue(input, "size") as string | undefined) ?? "";
    throw new DraftError("unknownSize", unknownSizeMessage(size), ["size"]);
  }
  return mensJacketFinished(inputs);
}
