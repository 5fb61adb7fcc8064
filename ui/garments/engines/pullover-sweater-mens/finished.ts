// The pullover's finished measurements: the lettered table (A neck width to
// M cuff width) and the named values beside it, all to 1/1000 in, and the
// letter names the export writes.
import { round3, roundHalfUp } from "../../maths";
import { UPPER_BODY_LETTERS, type MeasurementLetter } from "../../sizes";
import type { MensPulloverGeometry } from "./geometry";
import { MENS_PULLOVER_TABLE } from "./table";

export type MensPulloverFinished = Readonly<Record<string, number>>;

/** The pullover's letters: the upper-body letters with its own B, F, K, L and M. */
export const MENS_PULLOVER_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  ...UPPER_BODY_LETTERS,
  B: "neckbandHeight",
  F: "hemRibWidthRelaxed",
  K: "frontNeckDepth",
  L: "upperArmWidth",
  M: "cuffWidth",
});

/** The finished measurements of a geometry. */
export function mensPulloverFinished(g: MensPulloverGeometry): MensPulloverFinished {
  const { hemRatio, ribStretch } = MENS_PULLOVER_TABLE.constants;
  const { depth, armLen, capH, Wb2 } = g.armhole;
  const values = {
    A: g.A,
    B: g.neckH,
    C: g.C,
    D: g.circ / 2,
    E: 2 * g.E,
    F: hemRatio * 2 * g.E,
    G: g.yTop + g.cuffH,
    H: g.cuffH,
    I: roundHalfUp(Math.sqrt(depth * depth + g.o * g.o) * 100) / 100,
    J: g.yHps + g.hemH,
    K: g.fn,
    L: Wb2,
    M: g.cuff / 2,
    chestCircumference: g.circ,
    armholeDepthVertical: depth,
    armholeSeamCurve: armLen,
    capHeight: capH,
    bicepCircumference: 2 * Wb2,
    cuffCircumference: g.cuff,
    sleeveBottomCircumference: 2 * g.SB2,
    neckSeamLength: g.neckSeam,
    neckbandLengthRelaxed: g.neckbandLength,
    neckbandStretched: g.neckbandLength * ribStretch,
    hemRibCircumferenceRelaxed: hemRatio * g.circ,
  };
  return toThousandths(values);
}

/** Every value of a finished record to 1/1000 in. */
export function toThousandths(values: Readonly<Record<string, number>>): Record<string, number> {
  return Object.fromEntries(Object.entries(values).map(([key, value]) => [key, round3(value)]));
}
