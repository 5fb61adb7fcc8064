// The pullover's geometry in inches: the rows of the body and the sleeve,
// the dropped shoulder, the armhole deepened until the sleeve has room, the
// cap balanced against it, the notches and the crew neck, with the half
// widths the row profiles are cut from. Counts round half up. x runs across
// the piece from its centre line, y up from the first row. Validation needs
// all of it on every change of the measurement form, so each geometry is
// kept, frozen, for the inputs it came from.
import {
  polylineLength,
  quarterEllipse,
  roundHalfEven,
  roundHalfUp,
  seriesCos,
  seriesSin,
  smoothstepInverse,
  type Point,
} from "../../maths";
import {
  armholeNotches,
  armholeWithCap,
  capCurve,
  deepenArmhole,
  keptFrozen,
  shoulderWithDrop,
  type CappedArmhole,
} from "../shared";
import type { MensPulloverInputs } from "./inputs";
import { MENS_PULLOVER_TABLE } from "./table";

const SLOPE_ANGLE = MENS_PULLOVER_TABLE.constants.shoulderSlopeDegrees * (Math.PI / 180);
/** The shoulder slope's tangent, by the series sine and cosine. */
export const SLOPE_TAN = seriesSin(SLOPE_ANGLE) / seriesCos(SLOPE_ANGLE);

export const round = (x: number) => roundHalfUp(x);

/** The block a men's set-in garment drafts from: body, shoulders, armhole, sleeve and back neck. */
export interface SetInBlock {
  readonly circ: number;
  /** Quarter of the chest (half a panel's width), half the hem, shoulder and neck widths. */
  readonly D: number;
  readonly E: number;
  readonly C: number;
  readonly C2: number;
  readonly A: number;
  readonly A2: number;
  readonly drop: number;
  /** How far the armhole comes in (D − C/2), and the underarm step. */
  readonly o: number;
  readonly step: number;
  readonly bodyRows: number;
  readonly slopeRows: number;
  readonly yHps: number;
  readonly ySp: number;
  readonly bn: number;
  readonly armhole: CappedArmhole;
  /** The bicep the upper arm needs. */
  readonly minimumBicep: number;
  readonly f: number;
  readonly cuff: number;
  readonly SB2: number;
  readonly sleeveRows: number;
  readonly yTop: number;
  readonly yU: number;
  readonly cap: readonly Point[];
  readonly halfSeam: number;
  readonly notchBody: Point;
  readonly notchSleeve: Point;
  /** The quarter back neckline, from the centre (0, −depth) to the side (half width, 0). */
  readonly backNeck: readonly Point[];
}

export interface MensPulloverGeometry extends SetInBlock {
  /** The bands' heights: hem, cuff, neck. */
  readonly hemH: number;
  readonly cuffH: number;
  readonly neckH: number;
  readonly fn: number;
  /** The armhole's rows as measured (with the allowance); whether the deepened one reached the bicep needed. */
  readonly startRows: number;
  readonly roomy: boolean;
  readonly frontNeck: readonly Point[];
  /** The quarter necklines' lengths. */
  readonly backQuarter: number;
  readonly frontQuarter: number;
  readonly neckSeam: number;
  readonly neckbandLength: number;
  readonly hemRibLength: number;
}

function computeGeometry(inputs: MensPulloverInputs): MensPulloverGeometry {
  const { constants, grade } = MENS_PULLOVER_TABLE;
  const { measurements: m, spi, rpi, ribSpi, sizeIndex } = inputs;
  const circ = m.chest + constants.chestEase;
  const D = circ / 4;
  const E = D;
  const shoulders = shoulderWithDrop(2 * D, m.crossBack, m.neckToWrist, constants.dropFraction);
  const C = shoulders.width;
  const C2 = C / 2;
  const A = grade.neckWidth[sizeIndex];
  const A2 = A / 2;
  const o = D - C2;
  const hemH = constants.hemStitches / ribSpi;
  const cuffH = constants.cuffStitches / ribSpi;
  const neckH = constants.neckStitches / ribSpi;
  const bodyRows = round((grade.bodyLength[sizeIndex] + inputs.lengthAdjust - hemH) * rpi);
  const slopeRows = Math.min(
    round((m.crossBack / 2 - A2) * SLOPE_TAN * rpi),
    Math.floor(((C2 - A2) * spi) / constants.minimumTread),
  );
  const yHps = bodyRows / rpi;
  const ySp = (bodyRows - slopeRows) / rpi;
  const bn = constants.backNeckRows / rpi;
  const fn = grade.frontNeckRows[sizeIndex] / rpi;
  const step = o <= 0 ? 0 : Math.min(Math.max(1, Math.min(o >= 2 ? 3 : 2, Math.trunc(o * spi))) / spi, o);

  const startRows = round((m.armholeDepth + constants.armholeAllowance) * rpi);
  const minimumBicep = m.upperArm + constants.minimumBicepEase;
  const cap = { ratio: constants.capRatio, flatFraction: constants.capFlatFraction, ease: constants.capEase, round };
  const deepened = deepenArmhole(startRows, rpi, minimumBicep, round, (rows) => {
    const block = armholeWithCap(rows, ySp, D, step, C2, rpi, cap);
    return { block, bicep: 2 * block.Wb2 };
  });
  const armhole = deepened.block;
  const f = constants.capFlatFraction * armhole.Wb2;
  const cuff = grade.cuffCircumference[sizeIndex];
  const SB2 = (roundHalfEven(cuff / constants.cuffRatio / 0.25) * 0.25) / 2;
  const sleeveRows = round((m.neckToWrist + 0.5 - C2 + inputs.sleeveAdjust - cuffH) * rpi);
  const yTop = sleeveRows / rpi;
  const yU = yTop - armhole.capH;
  const capPoints = capCurve(armhole.Wb2, f, yU, armhole.capH);
  const notches = armholeNotches(armhole.arm, armhole.armLen, capPoints);

  const backNeck = quarterEllipse(A2, bn);
  const frontNeck = quarterEllipse(A2, fn);
  const backQuarter = polylineLength(backNeck);
  const frontQuarter = polylineLength(frontNeck);
  const neckSeam = 2 * backQuarter + 2 * frontQuarter;
  return {
    circ,
    D,
    E,
    C,
    C2,
    A,
    A2,
    drop: shoulders.drop,
    o,
    step,
    hemH,
    cuffH,
    neckH,
    bodyRows,
    slopeRows,
    yHps,
    ySp,
    bn,
    fn,
    startRows,
    armhole,
    roomy: deepened.roomy,
    minimumBicep,
    f,
    cuff,
    SB2,
    sleeveRows,
    yTop,
    yU,
    cap: capPoints,
    halfSeam: notches.halfSeam,
    notchBody: notches.body,
    notchSleeve: notches.sleeve,
    backNeck,
    frontNeck,
    backQuarter,
    frontQuarter,
    neckSeam,
    neckbandLength: constants.neckRatio * neckSeam,
    hemRibLength: constants.hemRatio * 2 * E,
  };
}

/** The geometry of drafting inputs, frozen: the same record while they are among the 16 most recently used. */
export const mensPulloverGeometry = keptFrozen(
  ({ size, measurements, gauge, lengthAdjust, sleeveAdjust }: MensPulloverInputs) =>
    JSON.stringify([size, measurements, gauge, lengthAdjust, sleeveAdjust]),
  computeGeometry,
);

/** The height the body's half width is taken at for row i (1-based): its middle, or its foot above the shoulder point. */
export function bodyRowHeight(g: MensPulloverGeometry, i: number, rpi: number): number {
  const middle = (i - 0.5) / rpi;
  return middle > g.ySp ? (i - 1) / rpi : middle;
}

/** Half the body's width at height y: straight to the underarm, the armhole, then the shoulder slope. */
export function bodyHalfWidth(g: MensPulloverGeometry, y: number): number {
  const { yUa, depth } = g.armhole;
  if (y <= yUa) return g.E;
  if (y <= g.ySp) {
    const t = (y - yUa) / depth;
    return g.D - g.step - (g.o - g.step) * (1 - (1 - t) * (1 - t));
  }
  return g.C2 - ((y - g.ySp) / (g.yHps - g.ySp)) * (g.C2 - g.A2);
}

/** Half the neck's width on row i of `rows`, or undefined below a neck `depth` deep. */
export function neckHalfWidth(g: MensPulloverGeometry, depth: number, i: number, rpi: number): number | undefined {
  if (i === g.bodyRows) return g.A2;
  const l = g.yHps - (i - 0.5) / rpi;
  if (l >= depth) return undefined;
  const t = l / depth;
  return g.A2 * Math.sqrt(Math.max(0, 1 - t * t));
}

/** Half the sleeve's width at height y: bottom to bicep at the underarm seam, then the cap. */
export function sleeveHalfWidth(g: MensPulloverGeometry, y: number): number {
  const { Wb2, capH } = g.armhole;
  if (y <= g.yU) return g.SB2 + ((Wb2 - g.SB2) * y) / g.yU;
  return Wb2 - smoothstepInverse(Math.min(1, (y - g.yU) / capH)) * (Wb2 - g.f);
}
