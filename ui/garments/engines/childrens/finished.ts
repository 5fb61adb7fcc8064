// The children's finished measurements: the lettered table (A front neck
// width to O shoulder overlap) and the named values beside it, to 1/1000 in,
// and the letter names the export writes for each garment.
import { UPPER_BODY_LETTERS, type MeasurementLetter } from "../../sizes";
import { toThousandths } from "../pullover-sweater-mens";
import { STRETCH, type KidsGeometry } from "./geometry";
import type { KidsInputs } from "./inputs";
import type { KidsGarment } from "./table";

export const KIDS_LETTERS: Readonly<Record<KidsGarment, Readonly<Record<string, MeasurementLetter>>>> = Object.freeze({
  jacket: { ...UPPER_BODY_LETTERS, B: "collarHeight", K: "weltWidth", L: "pocketLength" },
  pullover: {
    ...UPPER_BODY_LETTERS,
    B: "neckbandHeight",
    K: "frontNeckDepth",
    L: "upperArmWidth",
    M: "cuffWidth",
    N: "backNeckWidth",
    O: "shoulderOverlap",
  },
});

/** The finished measurements of a geometry. */
export function kidsFinished(inputs: KidsInputs, g: KidsGeometry): Record<string, number> {
  const jacket = inputs.garment === "jacket";
  const { neck } = g;
  const common = {
    A: neck.frontWidth,
    B: jacket ? inputs.row.collarHeight : inputs.dims.trimHeight,
    C: g.C,
    D: g.D,
    E: g.E,
    F: jacket ? (g.waistbandLength + inputs.dims.bandWidth) / 2 : g.hemLength / 2,
    G: g.yTop + g.cuffH,
    H: g.cuffH,
    I: Math.sqrt(g.depth * g.depth + g.o * g.o),
    J: g.back.yHps + g.bandHeight,
  };
  const named = {
    chestCircumference: 2 * g.D,
    armholeDepth: g.depth,
    bicepCircumference: 2 * g.w,
    cuffCircumference: g.cuff,
  };
  if (jacket) {
    return toThousandths({ ...common, ...(g.slit && { K: g.slit.weltWidth, L: g.slit.length }), ...named });
  }
  return toThousandths({
    ...common,
    K: neck.frontDepth,
    L: g.w,
    M: g.cuff / 2,
    ...(neck.kind === "envelope" && { N: neck.backWidth, O: neck.lap }),
    ...named,
    headOpeningFloor: inputs.row.headOpeningFloor,
    headOpeningRelaxed: STRETCH["crew-strict"] * neck.opening,
    headOpeningAtDesignGive: STRETCH[neck.kind] * neck.opening,
  });
}
