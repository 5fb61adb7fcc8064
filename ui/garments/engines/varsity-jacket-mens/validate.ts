// The jacket's validation, run on every change of the measurement form: the
// shared checks, then the size, fit and stitch, the measurements against each
// other and the gauge, the warnings for measurements unusual for the chest,
// and last the checks of the drafted shapes. It never throws: every problem
// is an error or a warning.
import {
  checkBackNeckBand,
  draftIssue,
  validateGarmentInput,
  type DraftIssue,
  type DraftValidation,
  type GarmentInput,
} from "../../framework";
import { roundHalfEven, roundHalfEvenTo } from "../../maths";
import { englishGarmentWording, type GarmentWording, type GarmentWordingParams } from "../../wording";
import { mensJacketFinished } from "./finished";
import { mensJacketGeometry, mensJacketGeometryProblems } from "./geometry";
import { mensJacketInputs, ownValue, type MensJacketInputs } from "./inputs";
import { mensJacketChartSizeIssue } from "./pieces";
import { MENS_JACKET_BODY_FIELDS, MENS_JACKET_TABLE, type MensJacketBodyField } from "./table";

/** The measurements that must come out smaller than the chest. */
const WITHIN_CHEST = ["upperArm", "crossBack", "armholeDepth"] as const;

const isPositiveNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value > 0;
const outside = (value: number, lo: number, hi: number) => value < lo || value > hi;

/** The gauge the input gives, judged: an error when it cannot be drafted at, a warning when it is unusual. */
function gaugeIssue(input: GarmentInput, wording: GarmentWording): DraftIssue | undefined {
  const gauge = ownValue(input, "gauge");
  if (gauge === undefined) return undefined;
  const stitches = ownValue(gauge, "stitchesPer4in");
  const rows = ownValue(gauge, "rowsPer4in");
  if (!isPositiveNumber(stitches) || !isPositiveNumber(rows)) {
    return draftIssue(wording, "error", "gaugeInvalid", ["gauge"]);
  }
  const { gaugeLimits: limits, usualGauge: usual } = MENS_JACKET_TABLE.ranges;
  if (outside(stitches, limits.stitches.lo, limits.stitches.hi) || outside(rows, limits.rows.lo, limits.rows.hi)) {
    return draftIssue(wording, "error", "gaugeRange", ["gauge"], {
      sLo: limits.stitches.lo,
      sHi: limits.stitches.hi,
      rLo: limits.rows.lo,
      rHi: limits.rows.hi,
    });
  }
  if (outside(stitches, usual.stitches.lo, usual.stitches.hi) || outside(rows, usual.rows.lo, usual.rows.hi)) {
    return draftIssue(wording, "warning", "gaugeUnlikely", ["gauge"], {
      stitches,
      rows,
      sLo: usual.stitches.lo,
      sHi: usual.stitches.hi,
      rLo: usual.rows.lo,
      rHi: usual.rows.hi,
    });
  }
  return undefined;
}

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

/** The jacket's errors and warnings for an input. */
export function validateMensJacket(
  input: GarmentInput,
  wording: GarmentWording = englishGarmentWording,
): DraftValidation {
  const shared = validateGarmentInput(input, wording);
  if (shared) return shared;
  const inputs = mensJacketInputs(input);
  if (inputs === undefined) {
    const size = (ownValue(input, "size") as string | undefined) ?? "";
    return { errors: [draftIssue(wording, "error", "unknownSize", ["size"], { size })], warnings: [] };
  }
  const { fits, stitches, ranges } = MENS_JACKET_TABLE;
  const errors: DraftIssue[] = [];
  const warnings: DraftIssue[] = [];

  const fit = fits.find((known) => known.id === inputs.fit);
  if (!fit?.available) {
    errors.push(draftIssue(wording, "error", fit ? "fitUnavailable" : "fitUnknown", ["fit"], { fit: inputs.fit }));
  }
  const stitch = stitches.find((known) => known.id === inputs.stitch);
  if (!stitch?.available) {
    const code = stitch ? "stitchUnavailable" : "stitchUnknown";
    errors.push(draftIssue(wording, "error", code, ["stitch"], { stitch: inputs.stitch }));
  }

  const m = inputs.measurements;
  const max = ranges.maxMeasurement;
  const absurd = MENS_JACKET_BODY_FIELDS.filter((field) => m[field] > max);
  for (const field of absurd) {
    errors.push(draftIssue(wording, "error", "absurd", [field], { value: m[field], max }));
  }
  const tooBig = absurd.length === 0 ? WITHIN_CHEST.filter((field) => m[field] >= m.chest) : [];
  for (const field of tooBig) {
    errors.push(draftIssue(wording, "error", "biggerThanChest", [field, "chest"], { value: m[field], chest: m.chest }));
  }

  const gauge = gaugeIssue(input, wording);
  if (gauge) (gauge.severity === "error" ? errors : warnings).push(gauge);

  // Measurements that failed say nothing about how usual the others are.
  if (absurd.length > 0 || tooBig.length > 0) return { errors, warnings };
  warnings.push(...unusualMeasurements(inputs, wording));
  if (errors.length > 0) return { errors, warnings };
  try {
    errors.push(...shapeErrors(input, inputs, wording));
  } catch {
    // Validation answers on every keystroke and never throws; whatever failed here fails the draft too.
  }
  return { errors, warnings };
}
