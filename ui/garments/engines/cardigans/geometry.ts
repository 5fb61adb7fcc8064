// A cardigan's geometry in inches: the body's rows, the dropped shoulder,
// the armhole (searched deeper when a thick upper arm needs it) and the cap
// balanced against it, the V and its band edge, the sleeve, the pocket and
// the hood. Counts round half to even, a count that is no number being 0.
// x runs across the piece from its centre line (a front's from its band
// edge), y up from the first row above the rib. Each geometry is kept,
// frozen, for the inputs it came from.
import {
  distance,
  polylineLength,
  quarterEllipse,
  roundHalfEven,
  roundToQuarter,
  smoothstepInverse,
} from "../../maths";
import type { SetInBlock } from "../pullover-sweater-mens";
import { armholeNotches, armholeWithCap, capCurve, keptFrozen, shoulderWithDrop, type CappedArmhole } from "../shared";
import type { CardiganInputs } from "./inputs";
import { MENS_CARDIGAN_TABLE } from "./table";

/** A count: half to even, and 0 for what is no number. */
export const count = (x: number) => (Number.isFinite(x) ? roundHalfEven(x) : 0);

const TINY = 1e-6;

export interface CardiganGeometry extends SetInBlock {
  readonly backNeckSeam: number;
  /** The V: its depth, its point's height, its run across and its edge; the straight front edge below it. */
  readonly vDepth: number;
  readonly vPoint: number;
  readonly vRun: number;
  readonly vEdge: number;
  readonly frontEdge: number;
  readonly visibleVDepth: number;
  readonly frontHem: number;
  readonly frontChest: number;
  readonly hemRibLength: number;
  readonly pocketWidth: number;
  readonly pocketHeight: number;
  readonly pocketX: number;
  readonly hoodDepth: number;
  readonly hoodHeight: number;
  readonly hoodBase: number;
}

/**
 * The armhole from its measured rows, searched deeper by halving, when the maker's upper arm is larger
 * than the size's and the sleeve too narrow for it, for the fewest rows that give it room.
 */
function fittedArmhole(inputs: CardiganInputs, start: number, at: (rows: number) => CappedArmhole, most: number) {
  const minimumBicep = inputs.measurements.upperArm + MENS_CARDIGAN_TABLE.constants.bicepEase;
  const measured = at(start);
  const thicker = inputs.measurements.upperArm > inputs.defaults.upperArm;
  if (!thicker || 2 * measured.Wb2 >= minimumBicep) return measured;
  const deepest = Math.max(start, most);
  if (2 * at(deepest).Wb2 < minimumBicep) return measured;
  let [lo, hi] = [start, deepest];
  while (hi - lo > 1) {
    const mid = Math.floor((lo + hi) / 2);
    if (2 * at(mid).Wb2 >= minimumBicep) hi = mid;
    else lo = mid;
  }
  return at(hi);
}

function computeGeometry(inputs: CardiganInputs): CardiganGeometry {
  const { constants, grade } = MENS_CARDIGAN_TABLE;
  const { measurements: m, spi, rpi, sizeIndex, hood } = inputs;
  const circ = m.chest + constants.chestEase;
  const D = circ / 4;
  const E = D;
  const shoulders = shoulderWithDrop(2 * D, m.crossBack, m.neckToWrist, constants.dropFraction);
  const C = shoulders.width;
  const C2 = C / 2;
  const A = grade.neckWidth[sizeIndex];
  const A2 = A / 2;
  const o = D - C2;
  const bodyRows = count((grade.bodyLength[sizeIndex] + inputs.lengthAdjust - constants.hemHeight) * rpi);
  const slopeRows = count((grade.shoulderSlopeRows[sizeIndex] * rpi) / 4);
  const yHps = bodyRows / rpi;
  const ySp = (bodyRows - slopeRows) / rpi;
  const bn = constants.backNeckRows / rpi;
  const step = Math.min((o >= 1.5 ? 2 : 1) / spi, o);

  const start = count((m.armholeDepth + constants.armholeAllowance) * rpi);
  const cap = { ratio: constants.capRatio, flatFraction: constants.capFlatFraction, ease: 0, round: count };
  const at = (rows: number) => armholeWithCap(rows, ySp, D, step, C2, rpi, cap);
  const armhole = fittedArmhole(inputs, start, at, Math.floor(ySp * rpi) - 1);
  const f = constants.capFlatFraction * armhole.Wb2;
  const cuff = grade.cuffCircumference[sizeIndex];
  const SB2 = (grade.sleeveBottomCircumference[sizeIndex] + (hood ? constants.hoodSleeveBottomExtra : 0)) / 2;
  const armLength = m.neckToWrist + constants.sleeveExtra + (hood ? constants.hoodSleeveExtra : 0) - C2;
  const sleeveRows = count((roundToQuarter(armLength + inputs.sleeveAdjust) - constants.cuffHeight) * rpi);
  const yTop = sleeveRows / rpi;
  const yU = yTop - armhole.capH;
  const capPoints = capCurve(armhole.Wb2, f, yU, armhole.capH);
  const notches = armholeNotches(armhole.arm, armhole.armLen, capPoints);
  const backNeck = quarterEllipse(A2, bn);
  const backNeckSeam = 2 * polylineLength(backNeck);

  const vDepth = count((hood ? constants.hoodVDepth : grade.vDepth[sizeIndex]) * rpi) / rpi;
  const half = constants.bandWidth / 2;
  const vRun = A2 - half;
  const vEdge = distance([0, 0], [vRun, vDepth]);
  const sx = vRun / vEdge;
  const cy = vDepth / vEdge;
  const w = (-half + cy * constants.bandWidth) / sx;
  const frontHem = E - half;
  const pocketWidth = grade.pocketWidth[sizeIndex];
  const hoodHeight = inputs.crownToNeck + 1;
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
    bodyRows,
    slopeRows,
    yHps,
    ySp,
    bn,
    armhole,
    minimumBicep: m.upperArm + constants.bicepEase,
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
    backNeckSeam,
    vDepth,
    vPoint: yHps - vDepth,
    vRun,
    vEdge,
    frontEdge: yHps + constants.hemHeight - vDepth,
    visibleVDepth: vDepth - (sx * constants.bandWidth + w * cy),
    frontHem,
    frontChest: D - half,
    hemRibLength: constants.hemRatio * (circ - constants.bandWidth),
    pocketWidth,
    pocketHeight: grade.pocketHeight[sizeIndex],
    pocketX: ((E - pocketWidth) * 2) / 3 - half,
    hoodDepth: inputs.headCircumference / 2 + 1,
    hoodHeight,
    hoodBase: vEdge + backNeckSeam / 2,
  };
}

/** The geometry of drafting inputs, frozen: the same record while they are among the 16 most recently used. */
export const cardiganGeometry = keptFrozen(
  (inputs: CardiganInputs) =>
    JSON.stringify([
      inputs.size,
      inputs.measurements,
      inputs.defaults.upperArm,
      inputs.gauge,
      inputs.lengthAdjust,
      inputs.sleeveAdjust,
      inputs.hood,
      inputs.headCircumference,
      inputs.crownToNeck,
    ]),
  computeGeometry,
);

/** Half the body's width at height y: straight to the underarm (the men's hem is its chest), the armhole, the slope. */
export function bodyHalfWidth(g: CardiganGeometry, y: number): number {
  const { yUa, depth } = g.armhole;
  if (y <= yUa) return g.E;
  if (y <= g.ySp) {
    const t = (y - yUa) / depth;
    return g.D - g.step - (g.o - g.step) * (1 - (1 - t) * (1 - t));
  }
  return g.C2 - ((y - g.ySp) / (g.yHps - g.ySp)) * (g.C2 - g.A2);
}

/** Half the sleeve's width at height y: the full bicep 1.5 in below the underarm, then the cap. */
export function sleeveHalfWidth(g: CardiganGeometry, y: number): number {
  const { Wb2, capH } = g.armhole;
  const below = MENS_CARDIGAN_TABLE.constants.sleeveBicepBelowUnderarm;
  if (y <= g.yU) return g.SB2 + (Wb2 - g.SB2) * Math.min(1, y / Math.max(g.yU - below, TINY));
  return Wb2 - smoothstepInverse(Math.min(1, (y - g.yU) / capH)) * (Wb2 - g.f);
}
