// The hoodie's block in inches and its counts: the body and its raglan, the
// sleeve whose raglan edge is exactly as long as the body's (no seam ease),
// the kangaroo pocket, the zip and the necklines. Counts are rounded half to
// even.
import { roundHalfEven } from "../../maths";
import type { HoodieInputs } from "./inputs";
import { HOODIE_TABLE } from "./table";

export const round = roundHalfEven;

export interface HoodieGeometry {
  readonly chestCircumference: number;
  /** The body's width, back or both fronts together. */
  readonly W: number;
  readonly bodyLength: number;
  /** The body above the hem rib. */
  readonly bodyHeight: number;
  readonly neckWidth: number;
  readonly raglanDepth: number;
  readonly raglanRun: number;
  readonly raglanSeam: number;
  readonly bicep: number;
  /** Half what the bicep is wider than the sleeve's top. */
  readonly halfBicepDifference: number;
  /** Not a number when the half bicep difference is longer than the seam. */
  readonly capHeight: number;
  readonly sleeveLength: number;
  readonly underarmSeam: number;
  readonly cuff: number;
  readonly sleeveBottom: number;
  readonly hemLength: number;
  readonly pocketWidth: number;
  readonly pocketHeight: number;
  readonly pocketBottom: number;
  readonly zipClearance: number;
  readonly zipBody: number;
  readonly zipMask: number;
  readonly zipLength: number;
  readonly zipBuyLength: number;
  readonly fullNeckline: number;
  readonly maskNeckline: number;
  readonly hoodNeckline: number;
  /** Counts: the body's rows, the row its raglan starts at, its base and neck stitches. */
  readonly bodyRows: number;
  readonly raglanStart: number;
  readonly bodyBase: number;
  readonly neckStitches: number;
  /** The sleeve's rows, its underarm row and its bottom, bicep and top stitches. */
  readonly sleeveRows: number;
  readonly underarmRows: number;
  readonly sleeveBottomStitches: number;
  readonly bicepStitches: number;
  readonly sleeveTopStitches: number;
}

/** The hoodie's geometry; the cap height is not a number when the arm is too big for the raglan. */
export function hoodieGeometry(inputs: HoodieInputs): HoodieGeometry {
  const { constants: k, grade } = HOODIE_TABLE;
  const { measurements: m, spi, rpi } = inputs;
  const chestCircumference = Math.max(m.chest, m.hips) + k.ease;
  const W = chestCircumference / 2;
  const bodyLength = m.backWaistLength + k.hipLength + inputs.lengthAdjust;
  const bodyHeight = bodyLength - k.hemHeight;
  const neckWidth = grade.neckWidth[inputs.sizeIndex];
  const raglanDepth = m.armholeDepth + k.armholeEase;
  const raglanRun = (W - neckWidth) / 2;
  const raglanSeam = Math.sqrt(raglanDepth * raglanDepth + raglanRun * raglanRun);
  const bicep = m.upperArm + k.armEase;
  const halfBicepDifference = (bicep - k.sleeveTopWidth) / 2;
  const capSquared = raglanSeam * raglanSeam - halfBicepDifference * halfBicepDifference;
  const capHeight = capSquared > 0 ? Math.sqrt(capSquared) : Number.NaN;
  const sleeveLength = m.neckToWrist - neckWidth / 2 + inputs.sleeveAdjust;
  const underarmSeam = sleeveLength - capHeight - k.cuffHeight;
  const cuff = grade.cuffCircumference[inputs.sizeIndex];
  const sleeveBottom = cuff + k.cuffEase;
  const zipBody = round(bodyHeight * rpi) / rpi + round(k.hemHeight * spi) / spi;
  const zipMask = round(m.maskHeight * spi) / spi;
  const zipLength = zipBody + zipMask;
  const halfNeck = round((neckWidth * spi) / 2);
  const sleeveRows = round((underarmSeam + capHeight) * rpi);
  return {
    chestCircumference,
    W,
    bodyLength,
    bodyHeight,
    neckWidth,
    raglanDepth,
    raglanRun,
    raglanSeam,
    bicep,
    halfBicepDifference,
    capHeight,
    sleeveLength,
    underarmSeam,
    cuff,
    sleeveBottom,
    hemLength: k.hemRatio * chestCircumference,
    pocketWidth: Math.min(0.36 * W, 8),
    pocketHeight: k.pocketHeight,
    pocketBottom: k.hemHeight + 1,
    zipClearance: 3 / rpi,
    zipBody,
    zipMask,
    zipLength,
    zipBuyLength: Math.ceil((zipLength + k.zipTrimAllowance) / 2) * 2,
    fullNeckline: 2 * neckWidth + 8,
    maskNeckline: (2 * halfNeck) / spi,
    hoodNeckline: (2 * halfNeck + 2 * round(4 * spi)) / spi,
    bodyRows: round(bodyHeight * rpi),
    raglanStart: round((bodyHeight - raglanDepth) * rpi),
    bodyBase: 2 * round((W * spi) / 2),
    neckStitches: 2 * halfNeck,
    sleeveRows,
    underarmRows: round(underarmSeam * rpi),
    sleeveBottomStitches: round(sleeveBottom * spi),
    bicepStitches: round(bicep * spi),
    sleeveTopStitches: round(k.sleeveTopWidth * spi),
  };
}
