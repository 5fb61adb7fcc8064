// A hat's finished measurements: the lettered table (A the head it is drafted
// for, B the body's circumference, C height to J earflap width) and the
// worked circumference beside it. All inches.
import { roundHalfUp } from "../../maths";
import type { MeasurementLetter } from "../../sizes";
import type { HatGeometry } from "./geometry";
import type { CheckedHatInputs } from "./inputs";
import { HAT_TABLE } from "./table";

export type HatFinished = Readonly<
  Record<"A" | "B" | "C" | "D" | "E" | "F" | "G" | "H" | "I" | "J" | "workedCircumference", number>
>;

/** The hats' own letters: A and G are for drafting only. */
export const HAT_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  A: { meaning: "bodyHeadCircumference", label: "Body head circumference", visibility: "drafting" as const },
  B: { meaning: "headCircumference", label: "Head circumference", bodyFields: ["headCircumference"] },
  C: "height",
  D: "brimHeight",
  E: "brimLength",
  F: "crownDiameter",
  G: { meaning: "crownRounds", label: "Crown rounds", visibility: "drafting" as const },
  H: "slouchAllowance",
  I: "earflapLength",
  J: "earflapWidth",
});

const twoDecimals = (x: number) => roundHalfUp(x * 100) / 100;

export function hatFinished(inputs: CheckedHatInputs, g: HatGeometry): HatFinished {
  const flaps = g.earflaps;
  const flapWidth = HAT_TABLE.ratios.earBreadth * inputs.head + HAT_TABLE.rules.flapWidthMargin;
  return {
    A: inputs.head,
    B: g.circumference,
    C: g.height,
    D: g.brimHeight,
    E: g.brim?.length ?? 0,
    F: g.circumference / Math.PI,
    G: g.crown.length,
    H: g.slouchAllowance,
    I: flaps ? twoDecimals(flaps.length) : 0,
    J: flaps ? twoDecimals(Math.min(flapWidth, flaps.width / inputs.spi)) : 0,
    workedCircumference: g.bodyStitches / inputs.spi,
  };
}
