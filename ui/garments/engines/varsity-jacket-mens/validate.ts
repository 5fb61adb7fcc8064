// The jacket's validation, run on every change of the measurement form: the
// shared checks, then the size, fit and stitch, the measurements against each
// other and the gauge, the warnings for measurements unusual for the chest,
// and last the checks of the drafted shapes. It never throws: every problem
// is an error or a warning.
import {
  checkBackNeckBand,
  draftIssue,
  type DraftIssue,
  type DraftValidation,
  type GarmentInput,
} from "../../framework";
import { roundHalfEven, roundHalfEvenTo } from "../../maths";
import { englishGarmentWording, type GarmentWording, type GarmentWordingParams } from "../../wording";
import { validateInFrame, type ValidationFrame } from "../shared";
import { mensJacketFinished } from "./finished";
import { mensJacketGeometry, mensJacketGeometryProblems } from "./geometry";
import { mensJacketInputs, type MensJacketInputs } from "./inputs";
import { mensJacketChartSizeIssue } from "./pieces";
import { MENS_JACKET_TABLE, type MensJacketBodyField } from "./table";

/** The measurements that must come out smaller than the chest. */
const WITHIN_CHEST = ["upperArm", "crossBack", "armholeDepth"] as const;

const outside = (value: number, lo: number, hi: number) => value < lo || value > hi;

/** The warnings for measurements unusual on their own or for the chest, with a value to suggest for the latter. */
function unusualMeasurements(inputs: MensJacketInputs, wording: GarmentWording): DraftIssue[] {
  const { absolute, ratioToChest, differenceFromChest } = MENS_JACKET_TABLE.ranges;
  const m = inputs.measurements;
  const warnings: DraftIssue[] = [];
  for (const field of ["chest", "neckToWrist"] as const) {
    const { lo, hi } = absolute[field];
    if (outside(m[field], lo, hi)) {
      warnings.push(draftIssue(wording, "warning", "unlikelyAbsolute", [field], { value: m[field], lo, hi }));
    }
  }
  const forChest = (field: MensJacketBodyField, lo: number, hi: number, suggested: number) => {
    const value = m[field];
    if (!outside(value, lo, hi)) return;
    const params: GarmentWordingParams = {
      value,
      lo: roundHalfEvenTo(lo, 2),
      hi: roundHalfEvenTo(hi, 2),
      chest: m.chest,
    };
    const code = value < lo ? "unlikelyLow" : "unlikelyHigh";
    warnings.push({ ...draftIssue(wording, "warning", code, [field], params), suggested });
  };
  for (const field of WITHIN_CHEST) {
    const { lo, hi, suggested } = ratioToChest[field];
    forChest(field, lo * m.chest, hi * m.chest, roundHalfEven(suggested * m.chest * 4) / 4);
  }
  for (const field of ["waist", "hips"] as const) {
    const { lo, hi, suggested } = differenceFromChest[field];
    forChest(field, m.chest + lo, m.chest + hi, m.chest + suggested);
  }
  return warnings;
}

/**
 * The errors of the drafted shapes of inputs that passed every other check: the first chart too large
 * (which ends the checks), a back neck band that does not fit the neck, and a sleeve too narrow for the
 * upper arm. Nothing when the geometry checks fail: the draft reports those.
 */
function shapeErrors(input: GarmentInput, inputs: MensJacketInputs, wording: GarmentWording): DraftIssue[] {
  const fin = mensJacketFinished(inputs);
  if (mensJacketGeometryProblems(inputs, fin).length > 0) return [];
  const geometry = mensJacketGeometry(inputs, fin);
  const tooLarge = mensJacketChartSizeIssue(inputs, fin, geometry, wording);
  if (tooLarge) return [tooLarge];
  const errors: DraftIssue[] = [];
  const band = checkBackNeckBand(input, inputs.gauge, geometry.yHps, wording);
  if (band) errors.push(band);
  const bicep = 2 * geometry.Wb2;
  const minimum = inputs.measurements.upperArm + MENS_JACKET_TABLE.ranges.sleeveEase;
  if (bicep < minimum) {
    errors.push(
      draftIssue(wording, "error", "sleeveRoomRequired", ["upperArm"], {
        bicep: roundHalfEvenTo(bicep, 2),
        minimum: roundHalfEvenTo(minimum, 2),
      }),
    );
  }
  return errors;
}

/** The jacket in the shared frame of validation, with its own codes and windows. */
const FRAME: ValidationFrame<MensJacketInputs> = {
  inputsOf: mensJacketInputs,
  fits: MENS_JACKET_TABLE.fits,
  stitches: MENS_JACKET_TABLE.stitches,
  choicesOf: ({ fit, stitch }) => ({ fit, stitch }),
  namesUnknownChoices: true,
  measurementsOf: (inputs) => inputs.measurements,
  maxMeasurement: MENS_JACKET_TABLE.ranges.maxMeasurement,
  relations: (inputs, wording) => {
    const m = inputs.measurements;
    return WITHIN_CHEST.filter((field) => m[field] >= m.chest).map((field) =>
      draftIssue(wording, "error", "biggerThanChest", [field, "chest"], { value: m[field], chest: m.chest }),
    );
  },
  gaugeLimit: (stitches, rows, wording) => {
    const limits = MENS_JACKET_TABLE.ranges.gaugeLimits;
    if (!outside(stitches, limits.stitches.lo, limits.stitches.hi) && !outside(rows, limits.rows.lo, limits.rows.hi)) {
      return undefined;
    }
    return draftIssue(wording, "error", "gaugeRange", ["gauge"], {
      sLo: limits.stitches.lo,
      sHi: limits.stitches.hi,
      rLo: limits.rows.lo,
      rHi: limits.rows.hi,
    });
  },
  usualGauge: MENS_JACKET_TABLE.ranges.usualGauge,
  warnsPastChoiceErrors: true,
  plausibility: unusualMeasurements,
  geometryChecks: (inputs, input, wording) => ({ errors: shapeErrors(input, inputs, wording), warnings: [] }),
};

/** The jacket's errors and warnings for an input. */
export function validateMensJacket(
  input: GarmentInput,
  wording: GarmentWording = englishGarmentWording,
): DraftValidation {
  return validateInFrame(input, FRAME, wording);
}
