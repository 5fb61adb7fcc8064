// The jacket's body geometry in inches: the rows of the body, the armhole
// curve, the sleeve cap balanced against it, the necklines and the pocket
// slit, with the half widths the row profiles are cut from. x runs across
// the piece from its centre line, y up from the first row. Validation needs
// all of it on every change of the measurement form, so each geometry is
// kept for the inputs it came from.
import {
  polylineLength,
  quarterEllipse,
  roundHalfEven,
  seriesCos,
  seriesSin,
  smoothstepInverse,
  type Point,
} from "../../maths";
import { armholeCurve, armholeNotches, capCurve, keptFrozen, solveHalfBicep, type ArmholeNotches } from "../shared";
import { mensJacketFinished, type MensJacketFinished } from "./finished";
import type { MensJacketInputs } from "./inputs";
import { MENS_JACKET_TABLE, type VarsityJacketConstants } from "./table";

/** The side seam reaches the chest 1 in below the underarm, the sleeve its bicep 1.5 in below the cap. */
const CHEST_BELOW_UNDERARM = 1;
const BICEP_BELOW_CAP = 1.5;
const TINY = 1e-6;

/** The pocket's slant, by the series sine and cosine. */
const POCKET_ANGLE = MENS_JACKET_TABLE.constants.pocketAngleDegrees * (Math.PI / 180);
export const POCKET_SIN = seriesSin(POCKET_ANGLE);
export const POCKET_COS = seriesCos(POCKET_ANGLE);

/** Half the snap band: the fronts stop this far short of the centre front. */
export const HALF_BAND = MENS_JACKET_TABLE.constants.snapBandWidth / 2;

export interface MensJacketGeometry {
  /** Rows of the body, of its shoulder slope and of its armhole. */
  readonly bodyRows: number;
  readonly slopeRows: number;
  readonly ahdRows: number;
  /** Heights of the high shoulder point, the shoulder point and the underarm. */
  readonly yHps: number;
  readonly ySp: number;
  readonly yUa: number;
  /** Armhole depth, back and front neck depths. */
  readonly ahd: number;
  readonly bn: number;
  readonly fn: number;
  /** Half the chest, hem, shoulder and neck widths. */
  readonly D2: number;
  readonly E2: number;
  readonly C2: number;
  readonly A2: number;
  /** How far the armhole comes in (D2 − C2), the stitches of its underarm step and the step's width. */
  readonly o: number;
  readonly stepSts: number;
  readonly step: number;
  /** The armhole from the underarm to the shoulder point, and its length. */
  readonly arm: readonly Point[];
  readonly armLen: number;
  readonly capRows: number;
  readonly capH: number;
  /** Half the bicep and half the cap's flat top. */
  readonly Wb2: number;
  readonly f: number;
  readonly sleeveRows: number;
  /** Heights of the sleeve's top and of its underarm. */
  readonly yTop: number;
  readonly yU: number;
  /** The cap from the underarm up to the flat top, and its length with half the flat top. */
  readonly cap: readonly Point[];
  readonly capHalf: number;
  /** Half the sleeve's bottom. */
  readonly SB2: number;
  /** Quarter necklines, from the centre (0, −depth) to the side (half width, 0). */
  readonly backNeck: readonly Point[];
  readonly frontNeck: readonly Point[];
  /** Half the armhole seam, where the notches are, and the notches on the body and on the cap. */
  readonly halfSeam: number;
  readonly notchBody: Point;
  readonly notchSleeve: Point;
  /** The neckline the collar is sewn to, and the collar's length. */
  readonly neckSeam: number;
  readonly collarLen: number;
  /** The widths of a front at the chest and at the hem. */
  readonly WfChest: number;
  readonly WfHem: number;
  /** The ends of the slanted pocket slit on the left front. */
  readonly slitBottom: Point;
  readonly slitTop: Point;
}

/** A geometry check that failed: the code and the input fields to mark. */
export interface GeometryProblem {
  readonly code: string;
  readonly fields: readonly string[];
}

/** The row counts the checks and the geometry start from. */
function rowCounts(inputs: MensJacketInputs, fin: MensJacketFinished) {
  const { grade, constants } = MENS_JACKET_TABLE;
  const { rpi, sizeIndex } = inputs;
  // The waistband takes the bottom 2.5 in of the length.
  const bodyRows = roundHalfEven((fin.J - constants.waistbandHeight) * rpi);
  const slopeRows = grade.shoulderSlopeRows[sizeIndex];
  const ahdRows = roundHalfEven(fin.armholeDepthVertical * rpi);
  const capRows = roundHalfEven(constants.capRatio * fin.armholeDepthVertical * rpi);
  const sleeveRows = roundHalfEven((fin.G - fin.H) * rpi);
  return { bodyRows, slopeRows, ahdRows, capRows, sleeveRows };
}

/** Every geometry check that fails, in order: the shoulders, the neck, the armhole, the sleeve, the cap. */
export function mensJacketGeometryProblems(
  inputs: MensJacketInputs,
  fin: MensJacketFinished = mensJacketFinished(inputs),
): GeometryProblem[] {
  const { bodyRows, slopeRows, ahdRows, capRows, sleeveRows } = rowCounts(inputs, fin);
  const problems: GeometryProblem[] = [];
  if (fin.C > fin.D + 1e-9 || fin.shoulderDrop < 0) {
    problems.push({ code: "shoulderWiderThanChest", fields: ["crossBack", "chest"] });
  }
  if (!(fin.A < fin.C)) problems.push({ code: "neckWiderThanShoulder", fields: ["crossBack"] });
  if (bodyRows - slopeRows - ahdRows < inputs.rpi) problems.push({ code: "armholeTooDeep", fields: ["armholeDepth"] });
  if (sleeveRows - capRows < 2 * inputs.rpi) {
    problems.push({ code: "sleeveTooShort", fields: ["neckToWrist", "crossBack"] });
  }
  if (capRows < 1) problems.push({ code: "armholeTooShallow", fields: ["armholeDepth"] });
  return problems;
}

/** The geometry of inputs whose checks pass. */
function computeGeometry(inputs: MensJacketInputs, fin: MensJacketFinished): MensJacketGeometry {
  const { constants, grade } = MENS_JACKET_TABLE;
  const { spi, rpi, sizeIndex } = inputs;
  const { bodyRows, slopeRows, ahdRows, capRows, sleeveRows } = rowCounts(inputs, fin);
  const yHps = bodyRows / rpi;
  const ySp = (bodyRows - slopeRows) / rpi;
  const yUa = (bodyRows - slopeRows - ahdRows) / rpi;
  const ahd = ahdRows / rpi;
  const bn = constants.backNeckRows / rpi;
  const fn = grade.frontNeckRows[sizeIndex] / rpi;
  const [D2, E2, C2, A2] = [fin.D / 2, fin.E / 2, fin.C / 2, fin.A / 2];
  const o = D2 - C2;
  // A wide armhole starts with a step of 2 stitches bound off at the underarm.
  const stepSts = o >= 1.5 ? 2 : 1;
  const step = Math.min(stepSts / spi, o);

  const arm = armholeCurve(D2, yUa, step, C2, ahd);
  const armLen = polylineLength(arm);

  const capH = capRows / rpi;
  const Wb2 = solveHalfBicep(armLen, capH, constants.capFlatFraction);
  const f = constants.capFlatFraction * Wb2;
  const yTop = sleeveRows / rpi;
  const yU = yTop - capH;
  const cap = capCurve(Wb2, f, yU, capH);
  const capHalf = polylineLength(cap) + f;
  const SB2 = fin.sleeveBottomCircumference / 2;

  const notches = armholeNotches(arm, armLen, cap);
  return {
    bodyRows,
    slopeRows,
    ahdRows,
    yHps,
    ySp,
    yUa,
    ahd,
    bn,
    fn,
    D2,
    E2,
    C2,
    A2,
    o,
    stepSts,
    step,
    arm,
    armLen,
    capRows,
    capH,
    Wb2,
    f,
    sleeveRows,
    yTop,
    yU,
    cap,
    capHalf,
    SB2,
    ...necksAndFronts(notches, { A2, D2, E2, bn, fn }, fin.L, constants),
  };
}

/**
 * The necklines (from the half widths `A2`, `D2` and `E2` and the neck depths `bn` and `fn`), the armhole's
 * notches, the neckline seam and the collar, the fronts' widths and the pocket slit `L` long: the part of
 * the geometry the men's and the women's jackets work out alike.
 */
export function necksAndFronts(
  notches: ArmholeNotches,
  { A2, D2, E2, bn, fn }: Readonly<Record<"A2" | "D2" | "E2" | "bn" | "fn", number>>,
  L: number,
  k: VarsityJacketConstants,
): Pick<
  MensJacketGeometry,
  | "backNeck"
  | "frontNeck"
  | "halfSeam"
  | "notchBody"
  | "notchSleeve"
  | "neckSeam"
  | "collarLen"
  | "WfChest"
  | "WfHem"
  | "slitBottom"
  | "slitTop"
> {
  const backNeck = quarterEllipse(A2, bn);
  const frontNeck = quarterEllipse(A2 - HALF_BAND, fn);
  const neckSeam = 2 * polylineLength(backNeck) + 2 * polylineLength(frontNeck) + 2 * k.snapBandWidth;
  const WfHem = E2 - HALF_BAND;
  const centre = k.pocketCentreFraction * WfHem;
  return {
    backNeck,
    frontNeck,
    halfSeam: notches.halfSeam,
    notchBody: notches.body,
    notchSleeve: notches.sleeve,
    neckSeam,
    collarLen: k.collarRatio * neckSeam,
    WfChest: D2 - HALF_BAND,
    WfHem,
    slitBottom: [centre + (L / 2) * POCKET_SIN, k.pocketBottom],
    slitTop: [centre - (L / 2) * POCKET_SIN, k.pocketBottom + L * POCKET_COS],
  };
}

/**
 * The geometry of inputs whose geometry checks pass, frozen: the same record for the same drafting
 * inputs while they are among the 16 most recently used.
 */
export const mensJacketGeometry: (inputs: MensJacketInputs, fin?: MensJacketFinished) => MensJacketGeometry =
  keptFrozen(
    ({ size, measurements, gauge, ease, lengthAdjust, sleeveAdjust }: MensJacketInputs) =>
      JSON.stringify([size, measurements, gauge, ease, lengthAdjust, sleeveAdjust]),
    (inputs: MensJacketInputs, fin: MensJacketFinished = mensJacketFinished(inputs)) => computeGeometry(inputs, fin),
  );

/** Half the body's width at height y: hem to chest, the armhole, then the shoulder slope. */
export function bodyHalfWidth(g: MensJacketGeometry, y: number): number {
  if (y <= g.yUa) return g.E2 + (g.D2 - g.E2) * Math.min(1, y / Math.max(g.yUa - CHEST_BELOW_UNDERARM, TINY));
  if (y <= g.ySp) {
    const r = (y - g.yUa) / g.ahd;
    return g.D2 - g.step - (g.o - g.step) * (1 - (1 - r) * (1 - r));
  }
  return g.C2 - ((y - g.ySp) / (g.yHps - g.ySp)) * (g.C2 - g.A2);
}

/** The height the body's half width is taken at for row n (1-based): its middle, or its foot above the shoulder point. */
export function bodyRowHeight(g: MensJacketGeometry, n: number, rpi: number): number {
  const middle = (n - 0.5) / rpi;
  return middle > g.ySp ? (n - 1) / rpi : middle;
}

/** Half a neckline's width at height y, or undefined below it. */
function neckHalfWidth(halfWidth: number, depth: number, top: number, y: number): number | undefined {
  const below = top - y;
  if (below >= depth) return undefined;
  const t = below / depth;
  return halfWidth * Math.sqrt(Math.max(0, 1 - t * t));
}

export function backNeckHalfWidth(g: MensJacketGeometry, y: number): number | undefined {
  return neckHalfWidth(g.A2, g.bn, g.yHps, y);
}

/** Half the front neckline's width, measured from the centre-front band seam. */
export function frontNeckHalfWidth(g: MensJacketGeometry, y: number): number | undefined {
  return neckHalfWidth(g.A2 - HALF_BAND, g.fn, g.yHps, y);
}

/** Half the sleeve's width at height y: bottom to bicep, then the cap. */
export function sleeveHalfWidth(g: MensJacketGeometry, y: number): number {
  if (y <= g.yU) return g.SB2 + (g.Wb2 - g.SB2) * Math.min(1, y / Math.max(g.yU - BICEP_BELOW_CAP, TINY));
  return g.Wb2 - smoothstepInverse(Math.min(1, (y - g.yU) / g.capH)) * (g.Wb2 - g.f);
}
