// The pullover's validation, run on every change of the measurement form:
// the shared frame with the pullover's gauge limit and windows, the block's
// errors, then the checks of a full geometry run (the sleeve's room, the
// armhole, the sleeve, the cap, the chart sizes) and the warnings for
// passing the garment over the head and the hips. It never throws.
import { draftIssue, type DraftIssue, type DraftValidation, type GarmentInput } from "../../framework";
import { round3, roundHalfEvenTo } from "../../maths";
import { englishGarmentWording, type GarmentWording } from "../../wording";
import { shoulderWithDrop, validateInFrame, type ValidationFrame } from "../shared";
import { mensPulloverGeometry, type MensPulloverGeometry } from "./geometry";
import { mensPulloverInputs, type MensPulloverInputs } from "./inputs";
import { mensPulloverGridIssue } from "./pieces";
import { MENS_PULLOVER_TABLE } from "./table";

const outside = (value: number, { lo, hi }: { readonly lo: number; readonly hi: number }) => value < lo || value > hi;

type Window = { readonly lo: number; readonly hi: number };

/** "unlikelyAbsolute" for each measurement outside its window. */
export function absoluteWarnings(
  measurements: Readonly<Record<string, number>>,
  windows: Readonly<Record<string, Window>>,
  wording: GarmentWording,
): DraftIssue[] {
  return Object.entries(windows).flatMap(([field, { lo, hi }]) => {
    const value = measurements[field];
    return outside(value, { lo, hi })
      ? [draftIssue(wording, "warning", "unlikelyAbsolute", [field], { value, lo, hi })]
      : [];
  });
}

/** "unlikelyLow" or "unlikelyHigh" for each measurement outside its share of the chest (the window to 1/1000 in). */
export function chestShareWarnings(
  measurements: Readonly<Record<string, number>>,
  shares: Readonly<Record<string, Window>>,
  wording: GarmentWording,
): DraftIssue[] {
  const chest = measurements.chest;
  return Object.entries(shares).flatMap(([field, share]) => {
    const value = measurements[field];
    const lo = round3(share.lo * chest);
    const hi = round3(share.hi * chest);
    if (!outside(value, { lo, hi })) return [];
    const code = value < lo ? "unlikelyLow" : "unlikelyHigh";
    return [draftIssue(wording, "warning", code, [field], { value, lo, hi, chest })];
  });
}

function plausibility(inputs: MensPulloverInputs, wording: GarmentWording): DraftIssue[] {
  const { absolute, ratioToChest } = MENS_PULLOVER_TABLE.ranges;
  return [
    ...absoluteWarnings(inputs.measurements, absolute, wording),
    ...chestShareWarnings(inputs.measurements, ratioToChest, wording),
  ];
}

function blockErrors(inputs: MensPulloverInputs, wording: GarmentWording): DraftIssue[] {
  const { constants, grade } = MENS_PULLOVER_TABLE;
  const m = inputs.measurements;
  const D = (m.chest + constants.chestEase) / 4;
  const shoulders = shoulderWithDrop(2 * D, m.crossBack, m.neckToWrist, constants.dropFraction);
  if (shoulders.drop < 0) return [draftIssue(wording, "error", "shoulderWiderThanChest", ["crossBack", "chest"])];
  if (grade.neckWidth[inputs.sizeIndex] >= shoulders.width) {
    return [draftIssue(wording, "error", "neckWiderThanShoulder", ["crossBack"])];
  }
  return [];
}

/** The errors of a geometry, in the pullover's order. */
export function mensPulloverGeometryErrors(
  inputs: MensPulloverInputs,
  g: MensPulloverGeometry,
  wording: GarmentWording,
): DraftIssue[] {
  const { rpi } = inputs;
  const { yUa, depth, capH, capHalf, armLen, Wb2 } = g.armhole;
  const errors: DraftIssue[] = [];
  if (!g.roomy) {
    errors.push(
      draftIssue(wording, "error", "sleeveRoomRequired", ["upperArm", "armholeDepth"], {
        bicep: roundHalfEvenTo(2 * Wb2, 2),
        minimum: roundHalfEvenTo(g.minimumBicep, 2),
      }),
    );
  }
  if (yUa < 1 / rpi || g.slopeRows <= 0 || depth <= 0) {
    errors.push(draftIssue(wording, "error", "pulloverArmholeTooDeep", ["armholeDepth", "lengthAdjust"]));
  }
  if (g.yU < 1 / rpi || g.sleeveRows <= 0) {
    errors.push(draftIssue(wording, "error", "sleeveTooShort", ["neckToWrist", "sleeveAdjust"]));
  }
  if (!(capH > 0) || Math.abs(capHalf - armLen) > 0.001 || Wb2 <= g.f) {
    errors.push(draftIssue(wording, "error", "armholeTooShallow", ["upperArm", "armholeDepth"]));
  }
  const grid = mensPulloverGridIssue(inputs, g, wording);
  if (grid) errors.push(grid);
  return errors;
}

function geometryChecks(inputs: MensPulloverInputs, wording: GarmentWording): DraftValidation {
  const { ribStretch, headPass, hemRatio } = MENS_PULLOVER_TABLE.constants;
  const g = mensPulloverGeometry(inputs);
  const errors = mensPulloverGeometryErrors(inputs, g, wording);
  if (errors.length > 0) return { errors, warnings: [] };
  const warnings: DraftIssue[] = [];
  if (g.neckbandLength * ribStretch < headPass) {
    warnings.push(draftIssue(wording, "warning", "pulloverHeadPass", ["size"], { head: headPass }));
  }
  const hips = inputs.measurements.hips;
  if (hemRatio * g.circ * ribStretch < hips) {
    warnings.push(draftIssue(wording, "warning", "pulloverHipPass", ["hips"], { hips }));
  }
  return { errors, warnings };
}

const FRAME: ValidationFrame<MensPulloverInputs> = {
  inputsOf: mensPulloverInputs,
  fits: MENS_PULLOVER_TABLE.fits,
  stitches: MENS_PULLOVER_TABLE.stitches,
  choicesOf: ({ fit, stitch }) => ({ fit, stitch }),
  measurementsOf: (inputs) => inputs.measurements,
  maxMeasurement: MENS_PULLOVER_TABLE.ranges.maxMeasurement,
  gaugeLimit: (stitches, rows, wording) => {
    const limit = MENS_PULLOVER_TABLE.ranges.gaugeLimit;
    return stitches > limit || rows > limit ? draftIssue(wording, "error", "pulloverGaugeLimit", ["gauge"]) : undefined;
  },
  usualGauge: MENS_PULLOVER_TABLE.ranges.usualGauge,
  plausibility,
  blockErrors,
  geometryChecks: (inputs, _, wording) => geometryChecks(inputs, wording),
};

/** The pullover's errors and warnings for an input. */
export function validateMensPullover(
  input: GarmentInput,
  wording: GarmentWording = englishGarmentWording,
): DraftValidation {
  return validateInFrame(input, FRAME, wording);
}
