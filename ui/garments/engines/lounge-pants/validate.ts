// The lounge pants' validation, run on every change of the measurement
// form: the shared checks, the size, fit and stitch, the children's
// drawstring, each measurement, the gauge and the casing's eyelets; then,
// when nothing failed, the plausibility warnings, the targets and last the
// leg block itself. It never throws.
import {
  draftIssue,
  ownValue,
  validateGarmentInput,
  type DraftIssue,
  type DraftValidation,
  type GarmentInput,
} from "../../framework";
import { roundHalfEven } from "../../maths";
import type { GarmentWording } from "../../wording";
import { legBlock, pantsTargets, type LegBlockResult, type PantsTargets } from "./block";
import { checkedPantsInputs, pantsInputs, type CheckedPantsInputs, type PantsInputs } from "./inputs";
import { PANTS_TABLE, type PantsRange, type PantsWindow } from "./table";

const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const inside = (value: number, { lo, hi }: PantsWindow) => value >= lo && value <= hi;

/** The casing's rounds at a row gauge: twice its height in whole rows, folded at the middle. */
export const casingRounds = (range: PantsRange, rpi: number) =>
  2 * roundHalfEven(PANTS_TABLE.ranges[range].block.casing * rpi);

function choiceErrors(inputs: PantsInputs, wording: GarmentWording): DraftIssue[] {
  const { fits } = PANTS_TABLE.ranges[inputs.range];
  const errors: DraftIssue[] = [];
  if (!fits.some((fit) => fit.available && fit.id === inputs.fit)) {
    errors.push(draftIssue(wording, "error", "fitUnavailable", ["fit"], { fit: String(inputs.fit) }));
  }
  if (!PANTS_TABLE.stitches.some((stitch) => stitch.available && stitch.id === inputs.stitch)) {
    errors.push(draftIssue(wording, "error", "stitchUnavailable", ["stitch"], { stitch: String(inputs.stitch) }));
  }
  if (inputs.range === "kids" && inputs.drawstring !== undefined) {
    errors.push(draftIssue(wording, "error", "pantsKidsCord", ["drawstring"]));
  }
  return errors;
}

function measurementErrors(inputs: PantsInputs, wording: GarmentWording): DraftIssue[] {
  return Object.entries(inputs.measurements).flatMap(([field, value]): DraftIssue[] => {
    const max = field === "height" ? PANTS_TABLE.maxHeight : PANTS_TABLE.maxMeasurement;
    if (!isNumber(value)) return [draftIssue(wording, "error", "notANumber", [field])];
    if (value <= 0) return [draftIssue(wording, "error", "notPositive", [field])];
    if (value > max) return [draftIssue(wording, "error", "absurd", [field], { value, max })];
    return [];
  });
}

function gaugeErrors(inputs: PantsInputs, wording: GarmentWording): DraftIssue[] {
  const { stitchesPer4in: stitches, rowsPer4in: rows } = inputs.gauge;
  if (!isNumber(stitches) || !isNumber(rows) || stitches <= 0 || rows <= 0) {
    return [draftIssue(wording, "error", "gaugeInvalid", ["gauge"])];
  }
  const limit = PANTS_TABLE.gaugeLimit;
  if (!inside(stitches, limit.stitches) || !inside(rows, limit.rows)) {
    return [draftIssue(wording, "error", "pantsGaugeLimit", ["gauge"])];
  }
  if (
    inputs.range === "adult" &&
    inputs.drawstring === true &&
    casingRounds("adult", rows / 4) <= PANTS_TABLE.eyeletMinRounds
  ) {
    return [draftIssue(wording, "error", "pantsEyeletGauge", ["gauge", "drawstring"])];
  }
  return [];
}

function plausibility(inputs: PantsInputs, wording: GarmentWording): DraftIssue[] {
  const table = PANTS_TABLE.ranges[inputs.range];
  const m = inputs.measurements;
  const warnings: DraftIssue[] = [];
  for (const { field, other, lo, hi } of table.ratios) {
    if (!inside(m[field] / m[other], { lo, hi })) {
      warnings.push(
        draftIssue(wording, "warning", "pantsRatio", [field, other], { lo, hi, other: wording.text(`field.${other}`) }),
      );
    }
  }
  const windows: [string, PantsWindow][] = Object.entries(table.values);
  const waist = table.waistBySize?.[inputs.size];
  if (waist) windows.push(["waist", waist]);
  for (const [field, { lo, hi }] of windows) {
    const value = m[field];
    if (!inside(value, { lo, hi }))
      warnings.push(draftIssue(wording, "warning", "unlikelyAbsolute", [field], { value, lo, hi }));
  }
  return warnings;
}

/** Whether the targets can make a leg: a worked inseam of 4 in, a thigh over the knee over the hem, and room at the hip. */
function targetsFit(range: PantsRange, t: PantsTargets): boolean {
  const { cuff } = PANTS_TABLE.ranges[range].block;
  return t.I - cuff >= 4 && t.F > t.G && t.G > 1.3 * t.H && t.F > t.C / 2;
}

/** The block's own errors: a leg it cannot draft, pieces too large to chart, or no crotch split that works. */
function blockErrors(
  inputs: CheckedPantsInputs,
  result: LegBlockResult,
  t: PantsTargets,
  wording: GarmentWording,
): DraftIssue[] {
  if (!result.block) {
    const fields =
      result.problem === "geometry"
        ? ["rise", "inseam", "hip", "thigh"]
        : ["crotchFront", "crotchBack", "hip", "thigh"];
    return [draftIssue(wording, "error", "pantsGeometry", fields)];
  }
  const casingStitches = 2 * roundHalfEven((t.B * inputs.spi) / 2);
  const cuffRows = 2 * roundHalfEven((t.H * inputs.ribRpi) / 2);
  if (result.block.backRows > 1000 || casingStitches > 1000 || cuffRows > 1000) {
    return [draftIssue(wording, "error", "pantsGridLimit", ["gauge"])];
  }
  return [];
}

/** The validated inputs with their targets and block, or the validation that stopped them. */
export interface PantsChecked {
  readonly validation: DraftValidation;
  readonly inputs?: CheckedPantsInputs;
  readonly targets?: PantsTargets;
  readonly result?: LegBlockResult;
}

export function checkPants(range: PantsRange, input: GarmentInput, wording: GarmentWording): PantsChecked {
  const shared = validateGarmentInput(input, wording);
  if (shared) return { validation: shared };
  const read = pantsInputs(range, input);
  if (!read) {
    const size = ownValue(input, "size");
    const params = { size: typeof size === "string" ? size : "" };
    return { validation: { errors: [draftIssue(wording, "error", "unknownSize", ["size"], params)], warnings: [] } };
  }
  const errors = [...choiceErrors(read, wording), ...measurementErrors(read, wording), ...gaugeErrors(read, wording)];
  if (errors.length > 0) return { validation: { errors, warnings: [] } };
  const warnings = plausibility(read, wording);
  const inputs = checkedPantsInputs(read);
  const targets = pantsTargets(range, inputs.size, inputs.measurements);
  if (!targetsFit(range, targets)) {
    const issue = draftIssue(wording, "error", "pantsGeometry", ["inseam", "thigh", "knee", "ankle", "hip"]);
    return { validation: { errors: [issue], warnings } };
  }
  const result = legBlock(range, targets, inputs.gauge);
  return { validation: { errors: blockErrors(inputs, result, targets, wording), warnings }, inputs, targets, result };
}

/** The pants' errors and warnings for an input. */
export const validatePants = (range: PantsRange, input: GarmentInput, wording: GarmentWording): DraftValidation =>
  checkPants(range, input, wording).validation;
