// A cardigan's validation, run on every change of the measurement form: the
// shared frame with the cardigan's gauge window, then the head a hood is
// drafted for, the warnings for measurements unusual for the chest, the block's
// errors, the checks of a full geometry run, the hood's fit to the neckline
// once all else passes, and last the rows that would have no stitches. It
// never throws.
import {
  draftIssue,
  validateGarmentInput,
  type DraftIssue,
  type DraftValidation,
  type GarmentInput,
} from "../../framework";
import { roundHalfEvenTo, type ProfileRow } from "../../maths";
import type { GarmentWording } from "../../wording";
import { absoluteWarnings, chestShareWarnings } from "../pullover-sweater-mens";
import { shoulderWithDrop, validateInFrame, type ValidationFrame } from "../shared";
import { cardiganGeometry, count, type CardiganGeometry } from "./geometry";
import { cardiganInputs, type CardiganInputs } from "./inputs";
import { cardiganBandPlan, cardiganProfiles, cardiganRibRows, hoodRows } from "./pieces";
import { MENS_CARDIGAN_ID, MENS_CARDIGAN_TABLE } from "./table";

const CHART_LIMIT = 1000;
const BAND_ROW_LIMIT = 998;

const within = (value: number, { lo, hi }: { readonly lo: number; readonly hi: number }) => value >= lo && value <= hi;

function hoodIssues(inputs: CardiganInputs, wording: GarmentWording): DraftIssue[] {
  if (!inputs.hood) return [];
  const { head, crownToNeck } = MENS_CARDIGAN_TABLE.ranges;
  const limits = [
    ["headCircumference", inputs.headCircumference, head],
    ["crownToNeck", inputs.crownToNeck, crownToNeck],
  ] as const;
  return limits
    .filter(([, value, window]) => !within(value, window))
    .map(([field, , { lo, hi }]) => draftIssue(wording, "error", "hoodMeasurementLimit", [field], { lo, hi }));
}

function blockErrors(inputs: CardiganInputs, wording: GarmentWording): DraftIssue[] {
  const { constants, grade } = MENS_CARDIGAN_TABLE;
  const m = inputs.measurements;
  const front = (m.chest + constants.chestEase) / 2;
  const shoulders = shoulderWithDrop(front, m.crossBack, m.neckToWrist, constants.dropFraction);
  if (shoulders.width > front || shoulders.drop < 0) {
    return [draftIssue(wording, "error", "shoulderWiderThanChest", ["crossBack", "chest"])];
  }
  if (grade.neckWidth[inputs.sizeIndex] >= shoulders.width) {
    return [draftIssue(wording, "error", "neckWiderThanShoulder", ["crossBack"])];
  }
  return [];
}

/** The hood's fit: its base no longer than its depth, its panels and rim within the chart limits. */
function hoodFits(inputs: CardiganInputs, g: CardiganGeometry): boolean {
  const { n, d, rows } = hoodRows(inputs, g);
  return (
    n <= d && rows.length <= CHART_LIMIT && d <= CHART_LIMIT && cardiganRibRows(inputs, g).hood_rib <= BAND_ROW_LIMIT
  );
}

const collapsed = (rows: readonly ProfileRow[]) =>
  rows.length === 0 || rows.some((row) => row.some(([a, b]) => b <= a));

function geometryErrors(inputs: CardiganInputs, wording: GarmentWording): DraftIssue[] {
  const { constants } = MENS_CARDIGAN_TABLE;
  const { spi, rpi } = inputs;
  const g = cardiganGeometry(inputs);
  const { yUa, capH, capHalf, armLen, Wb2 } = g.armhole;
  const errors: DraftIssue[] = [];
  const error = (code: string, fields: string[], params = {}) =>
    errors.push(draftIssue(wording, "error", code, fields, params));
  if (yUa < 1 / rpi || g.slopeRows <= 0 || g.vPoint <= 0 || !(capH > 0)) {
    error("cardiganBodyLimit", ["armholeDepth", "lengthAdjust"]);
  }
  if (g.yU < 1 / rpi || g.sleeveRows <= 0) error("sleeveTooShort", ["neckToWrist", "sleeveAdjust"]);
  const pocketTop = constants.pocketBottom + g.pocketHeight;
  if (inputs.pockets && (g.pocketX < 0 || g.pocketX + g.pocketWidth > g.frontHem || pocketTop > yUa)) {
    error("cardiganPocketLimit", ["chest", "lengthAdjust"]);
  }
  if (!(Math.abs(capHalf - armLen) <= 0.001)) error("armholeTooShallow", ["armholeDepth"]);
  if (2 * Wb2 < g.minimumBicep)
    error("cardiganArmLimit", ["upperArm", "armholeDepth"], { bicep: roundHalfEvenTo(2 * Wb2, 2) });
  const stitches = [count(2 * g.D * spi), count(2 * Wb2 * spi)];
  const rows = [g.bodyRows, g.sleeveRows];
  const bands = [cardiganRibRows(inputs, g).hem_rib, cardiganBandPlan(inputs, g).total];
  if (![...stitches, ...rows].every((n) => n <= CHART_LIMIT) || !bands.every((n) => n <= BAND_ROW_LIMIT)) {
    error("cardiganGridLimit", ["gauge", "lengthAdjust"]);
  }
  if (errors.length > 0) return errors;
  if (inputs.hood && !hoodFits(inputs, g))
    return [draftIssue(wording, "error", "hoodJoinLimit", ["headCircumference", "crownToNeck"])];
  const profiles = cardiganProfiles(inputs, g);
  const plan = cardiganBandPlan(inputs, g);
  const shaped = [
    profiles.back.rows,
    profiles.frontLeft.rows,
    profiles.sleeve.rows,
    plan.counts.map((n) => [[0, n]] as ProfileRow),
  ];
  if (inputs.hood) shaped.push(hoodRows(inputs, g).rows);
  if (shaped.some(collapsed)) {
    const piece = wording.text(`garment.${MENS_CARDIGAN_ID}`);
    return [draftIssue(wording, "error", "rowsCollapse", ["gauge", "crossBack"], { piece })];
  }
  return [];
}

function frameOf(hood: boolean, whole: boolean): ValidationFrame<CardiganInputs> {
  const { ranges } = MENS_CARDIGAN_TABLE;
  return {
    inputsOf: (input) => cardiganInputs(input, hood),
    fits: MENS_CARDIGAN_TABLE.fits,
    stitches: MENS_CARDIGAN_TABLE.stitches,
    choicesOf: ({ fit, stitch }) => ({ fit, stitch }),
    measurementsOf: (inputs) => inputs.measurements,
    maxMeasurement: ranges.maxMeasurement,
    gaugeLimit: (stitches, rows, wording) =>
      within(stitches, ranges.gauge.stitches) && within(rows, ranges.gauge.rows)
        ? undefined
        : draftIssue(wording, "error", "cardiganGaugeLimit", ["gauge"]),
    usualGauge: ranges.gauge,
    ...(whole && {
      plausibility: (inputs: CardiganInputs, wording: GarmentWording) => [
        ...absoluteWarnings(inputs.measurements, { chest: ranges.chest }, wording),
        ...chestShareWarnings(inputs.measurements, ranges.ratioToChest, wording),
      ],
      blockErrors,
      geometryChecks: (inputs: CardiganInputs, _: GarmentInput, wording: GarmentWording) => ({
        errors: geometryErrors(inputs, wording),
        warnings: [],
      }),
    }),
  };
}

/** A cardigan's errors and warnings for an input; `hood` forces the hood on. */
export function validateCardigan(input: GarmentInput, hood: boolean, wording: GarmentWording): DraftValidation {
  const first = validateInFrame(input, frameOf(hood, false), wording);
  const inputs = validateGarmentInput(input, wording) ? undefined : cardiganInputs(input, hood);
  if (!inputs) return first;
  const errors = [...first.errors, ...hoodIssues(inputs, wording)];
  if (errors.length > 0) return { errors, warnings: first.warnings };
  return validateInFrame(input, frameOf(hood, true), wording);
}
