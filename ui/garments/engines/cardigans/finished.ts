// A cardigan's finished measurements: the lettered table (A neck width to
// M pocket height) and the named values beside it, all to 1/1000 in, and
// the letter names the export writes.
import { roundHalfEven } from "../../maths";
import { UPPER_BODY_LETTERS, type MeasurementLetter } from "../../sizes";
import { toThousandths } from "../pullover-sweater-mens";
import type { CardiganGeometry } from "./geometry";
import type { CardiganInputs } from "./inputs";
import { MENS_CARDIGAN_TABLE } from "./table";

/** The cardigan's letters: the upper-body letters with its own B, F, K, L and M. */
export const CARDIGAN_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  ...UPPER_BODY_LETTERS,
  B: "frontBandWidth",
  F: "hemRibWidthRelaxed",
  K: "vNeckDepth",
  L: "pocketWidth",
  M: "pocketHeight",
});

export function cardiganFinished(inputs: CardiganInputs, g: CardiganGeometry): Record<string, number> {
  const { bandWidth, cuffHeight, hemHeight, hoodRim } = MENS_CARDIGAN_TABLE.constants;
  const { depth, armLen, capH, Wb2 } = g.armhole;
  const values = {
    A: g.A,
    B: bandWidth,
    C: g.C,
    D: g.circ / 2,
    E: 2 * g.E,
    F: (g.hemRibLength + bandWidth) / 2,
    G: g.yTop + cuffHeight,
    H: cuffHeight,
    I: roundHalfEven(Math.sqrt(depth * depth + g.o * g.o) * 100) / 100,
    J: g.yHps + hemHeight,
    K: g.vDepth,
    L: g.pocketWidth,
    M: g.pocketHeight,
    chestCircumference: g.circ,
    armholeDepthVertical: depth,
    armholeSeamCurve: armLen,
    capHeight: capH,
    bicepCircumference: 2 * Wb2,
    cuffCircumference: g.cuff,
    sleeveBottomCircumference: 2 * g.SB2,
    hemRibCircumferenceRelaxed: g.hemRibLength,
    neckOpening: g.A - 3,
    visibleVDepth: g.visibleVDepth,
    ...(inputs.hood && {
      hoodHeight: g.hoodHeight,
      hoodDepth: g.hoodDepth,
      hoodNeckline: 2 * g.hoodBase,
      hoodRim,
    }),
  };
  return toThousandths(values);
}
