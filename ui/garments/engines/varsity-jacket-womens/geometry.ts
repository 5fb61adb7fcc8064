// The women's block: the widths and lengths from the bust, the shoulders
// with their drop, the armhole deepened until the sleeve has room, the
// necklines, the pocket slit, the bust point and the waistband, counted
// with halves rounded up. It gives the same geometry record as the men's
// jacket, so the row profiles, outlines, bands and notches are cut by the
// same code. Validation runs it on every change, so each outcome is kept
// for the inputs it came from.
import { polylineLength, roundHalfUp, roundToQuarter, type Point } from "../../maths";
import {
  armholeNotches,
  armholeWithCap,
  capCurve,
  deepenArmhole,
  keptFrozen,
  shoulderWithDrop,
  type CappedArmhole,
} from "../shared";
import { HALF_BAND, necksAndFronts, type MensJacketGeometry, type VarsityJacketFinished } from "../varsity-jacket-mens";
import type { WomensJacketInputs } from "./inputs";
import { WOMENS_JACKET_TABLE } from "./table";

export type WomensJacketFinished = VarsityJacketFinished & {
  readonly bustCircumference: number;
  readonly bodyAtBandCentre: number;
  readonly bodyMidBust: number;
  readonly easeBustOverMid: number;
  readonly shoulderOverCrossBack: number;
};

export interface WomensJacketBlock {
  readonly finished: WomensJacketFinished;
  readonly geometry: MensJacketGeometry;
  /** The bust apex on the left front: across from the centre-front band seam, up from the first row. */
  readonly bustPoint: Point;
  /** The armhole's rows before it was deepened for the bicep. */
  readonly armholeStartRows: number;
}

/** A block that cannot be drafted: its code, its own words and the fields to check. */
export interface BlockProblem {
  readonly code: string;
  readonly message: string;
  readonly fields: readonly string[];
}

export type BlockOutcome = { readonly block: WomensJacketBlock } | { readonly problem: BlockProblem };

const SHOULDERS: BlockProblem = {
  code: "shoulderWiderThanChest",
  message: "Check the bust and cross-back measurements; the shoulder leaves no usable armhole.",
  fields: ["bust", "crossBack"],
};

const LENGTHS: BlockProblem = {
  code: "womensGeometryInvalid",
  message: "These measurements leave too little body or sleeve length, or insufficient upper-arm room.",
  fields: ["armholeDepth", "upperArm", "backWaistLength", "neckToWrist"],
};

/** Below these the body has no side seam and the sleeve no underarm seam to speak of. */
const MIN_UNDERARM_HEIGHT = 1;
const MIN_SLEEVE_SEAM = 2;

const halfInch = (x: number) => roundHalfUp(x * 2) / 2;
const twoDecimals = (x: number) => roundHalfUp(x * 100) / 100;

function computeBlock(inputs: WomensJacketInputs): BlockOutcome {
  const { constants: k, grade, body, range } = WOMENS_JACKET_TABLE;
  const { measurements: m, spi, rpi, sizeIndex, size } = inputs;

  // 1. Widths and shoulders.
  const D = (m.bust + k.bustEase) / 2;
  const E = D - 0.5;
  const shoulders = shoulderWithDrop(D, m.crossBack, m.neckToWrist, k.shoulderDropMaxFraction);
  const C = shoulders.width;
  const A = grade.neckWidth[sizeIndex];
  const [D2, E2, C2, A2] = [D / 2, E / 2, C / 2, A / 2];
  const o = D2 - C2;
  if (o < 0 || shoulders.drop < 0 || A >= C) return { problem: SHOULDERS };

  // 2. Lengths.
  const J = halfInch(m.backWaistLength + k.backNeckRows / rpi + k.lowerEdgeBelowWaist) + inputs.lengthAdjust;
  const G = roundToQuarter(m.neckToWrist + 1 - C2, roundHalfUp) + inputs.sleeveAdjust;
  const cuffCircumference = grade.cuffCircumference[sizeIndex];
  const sleeveBottomCircumference = halfInch(1.5 * cuffCircumference);

  // 3. Body and shoulder-slope rows.
  const bodyRows = roundHalfUp((J - k.waistbandHeight) * rpi);
  const [fewest, most] = k.shoulderSlopeRows;
  const slopeRows = Math.min(Math.max(roundHalfUp(((k.shoulderSlope * (m.crossBack - A)) / 2) * rpi), fewest), most);
  const yHps = bodyRows / rpi;
  const ySp = (bodyRows - slopeRows) / rpi;

  // 4. The armhole, from the top of the size's range with its allowance, deepened for the bicep.
  const rangeAbove = range[size].armholeDepth[1] - body[size].armholeDepth;
  const startRows = roundHalfUp((m.armholeDepth + rangeAbove + k.armholeAllowance) * rpi);
  const stepSts = o >= 1.5 ? 2 : 1;
  const step = Math.min(stepSts / spi, o);
  const capRound = (x: number) => Math.max(1, roundHalfUp(x));
  const cap = { ratio: k.capRatio, flatFraction: k.capFlatFraction, ease: 0, round: capRound };
  const deepened = deepenArmhole(startRows, rpi, m.upperArm + k.bicepEase, roundHalfUp, (rows) => {
    const block = armholeWithCap(rows, ySp, D2, step, C2, rpi, cap);
    return { block, bicep: 2 * block.Wb2 };
  });
  const armhole: CappedArmhole = deepened.block;
  const ahdRows = deepened.rows;
  // As the cap was balanced: its rows from the armhole depth in inches.
  const capRows = capRound(k.capRatio * armhole.depth * rpi);

  // 5. The sleeve, and what must be left of body and sleeve.
  const sleeveRows = roundHalfUp((G - k.cuffHeight) * rpi);
  const yTop = sleeveRows / rpi;
  const yU = yTop - armhole.capH;
  const fn = grade.frontNeckRows[sizeIndex] / rpi;
  if (armhole.yUa < MIN_UNDERARM_HEIGHT || yU < MIN_SLEEVE_SEAM || fn >= yHps || !deepened.roomy) {
    return { problem: LENGTHS };
  }
  const { Wb2 } = armhole;
  const f = k.capFlatFraction * Wb2;
  const capPoints = capCurve(Wb2, f, yU, armhole.capH);
  const notches = armholeNotches(armhole.arm, armhole.armLen, capPoints);

  // 6. Necklines, the collar, the fronts and the pocket slit (with the geometry below).
  const bn = k.backNeckRows / rpi;
  const L = grade.pocketLength[sizeIndex];

  // 7. The bust point, 1 in below the armhole.
  const bustPoint: Point = [m.apexSpacing / 2 - HALF_BAND, yHps - (armhole.depth + slopeRows / rpi + 1)];

  // 8. The waistband gathers the hem and still passes the body half way down the band.
  const hemCircumferenceBody = 2 * E - k.snapBandWidth;
  const bodyAtBandCentre = m.waist + ((k.lowerEdgeBelowWaist - k.snapBandWidth) / k.waistToHip) * (m.hips - m.waist);
  const waistbandCircumferenceClosed =
    Math.ceil(Math.max(k.waistbandMinRatio * hemCircumferenceBody + k.snapBandWidth, bodyAtBandCentre) * 2) / 2;

  const finished: WomensJacketFinished = {
    A,
    B: k.collarHeight,
    C,
    D,
    E,
    F: waistbandCircumferenceClosed / 2,
    G,
    H: k.cuffHeight,
    I: twoDecimals(Math.sqrt(armhole.depth * armhole.depth + o * o)),
    J,
    K: k.weltWidth,
    L,
    bustCircumference: 2 * D,
    chestCircumference: 2 * D,
    armholeDepthVertical: armhole.depth,
    armholeOffset: o,
    waistbandCircumferenceClosed,
    waistbandHeight: k.waistbandHeight,
    hemCircumferenceBody,
    bodyAtBandCentre,
    cuffCircumference,
    sleeveBottomCircumference,
    cbnToCuff: C2 + G,
    bodyMidBust: m.bust,
    easeBustOverMid: k.bustEase,
    shoulderOverCrossBack: C - m.crossBack,
    shoulderDrop: shoulders.drop,
    shoulderDropCap: shoulders.dropCap,
  };
  const geometry: MensJacketGeometry = {
    bodyRows,
    slopeRows,
    ahdRows,
    yHps,
    ySp,
    yUa: armhole.yUa,
    ahd: armhole.depth,
    bn,
    fn,
    D2,
    E2,
    C2,
    A2,
    o,
    stepSts,
    step,
    arm: armhole.arm,
    armLen: armhole.armLen,
    capRows,
    capH: armhole.capH,
    Wb2,
    f,
    sleeveRows,
    yTop,
    yU,
    cap: capPoints,
    capHalf: polylineLength(capPoints) + f,
    SB2: sleeveBottomCircumference / 2,
    ...necksAndFronts(notches, { A2, D2, E2, bn, fn }, L, k),
  };
  return { block: { finished, geometry, bustPoint, armholeStartRows: startRows } };
}

/** The block of drafting inputs, or the problem that stops it; frozen and kept for the 16 most recent inputs. */
export const womensJacketBlock: (inputs: WomensJacketInputs) => BlockOutcome = keptFrozen(
  ({ size, measurements, gauge, lengthAdjust, sleeveAdjust }: WomensJacketInputs) =>
    JSON.stringify([size, measurements, gauge, lengthAdjust, sleeveAdjust]),
  computeBlock,
);
