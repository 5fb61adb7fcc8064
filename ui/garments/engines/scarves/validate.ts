// A scarf's validation: the shared checks, the size, fit and stitch, each
// measurement, the gauge and the fringe; then the grid (proportion and
// chart size) and the warnings for unusual lengths, the wearer's height,
// children and the loop's opening. It never throws.
import {
  draftIssue,
  ownValue,
  validateGarmentInput,
  type DraftIssue,
  type DraftValidation,
  type GarmentInput,
} from "../../framework";
import type { GarmentWording } from "../../wording";
import { SCARF_FIELDS, scarfGeometry, scarfInputs, type ScarfGeometry, type ScarfInputs } from "./geometry";
import { INFINITY_ID, SCARF_TABLE, type Range, type ScarfId } from "./table";

const isNumberIn = (value: unknown, lo: number, hi: number) =>
  typeof value === "number" && Number.isFinite(value) && value >= lo && value <= hi;

/** The choices, the measurements, the gauge and the fringe, in order. */
function inputErrors(inputs: ScarfInputs, wording: GarmentWording): DraftIssue[] {
  const errors: DraftIssue[] = [];
  if (inputs.fit !== "classic")
    errors.push(draftIssue(wording, "error", "fitUnavailable", ["fit"], { fit: String(inputs.fit) }));
  if (inputs.stitch !== "sc") {
    errors.push(draftIssue(wording, "error", "stitchUnavailable", ["stitch"], { stitch: String(inputs.stitch) }));
  }
  for (const field of SCARF_FIELDS) {
    const value = inputs.measurements[field];
    const max = SCARF_TABLE.measurementLimits[field];
    if (typeof value !== "number" || !Number.isFinite(value))
      errors.push(draftIssue(wording, "error", "notANumber", [field]));
    else if (value <= 0) errors.push(draftIssue(wording, "error", "notPositive", [field]));
    else if (value > max) errors.push(draftIssue(wording, "error", "absurd", [field], { value, max }));
  }
  const range = SCARF_TABLE.gaugeRange;
  const { stitchesPer4in, rowsPer4in } = inputs.gauge;
  if (!isNumberIn(stitchesPer4in, range.sLo, range.sHi) || !isNumberIn(rowsPer4in, range.rLo, range.rHi)) {
    errors.push(draftIssue(wording, "error", "gaugeRange", ["gauge"], { ...range }));
  }
  if (!inputs.design.fringes.includes(inputs.fringe as number)) {
    errors.push(draftIssue(wording, "error", "scarfFringe", ["fringe"], { options: inputs.design.fringes.join(", ") }));
  }
  return errors;
}

function gridErrors(g: ScarfGeometry, wording: GarmentWording): DraftIssue[] {
  const { grid } = SCARF_TABLE;
  const errors: DraftIssue[] = [];
  if (!(g.workedLength > 2 * g.workedWidth)) {
    errors.push(draftIssue(wording, "error", "scarfProportion", ["width", "length"]));
  }
  if (g.stitches < grid.minStitches || g.rows < grid.minRows || g.stitches > grid.max || g.rows > grid.max) {
    errors.push(draftIssue(wording, "error", "scarfGrid", ["width", "length", "gauge"]));
  }
  return errors;
}

function warningsOf(inputs: ScarfInputs, g: ScarfGeometry, wording: GarmentWording): DraftIssue[] {
  const { width, length, height, head, age } = g.measurements;
  const loop = inputs.id === INFINITY_ID;
  const warnings: DraftIssue[] = [];
  const usual = (field: "width" | "length", value: number, { lo, hi }: Range) => {
    if (value < lo || value > hi)
      warnings.push(draftIssue(wording, "warning", "unlikelyAbsolute", [field], { value, lo, hi }));
  };
  usual("width", width, inputs.design.usualWidth);
  usual("length", length, inputs.design.usualLength);
  const ratio = SCARF_TABLE.heightRatio;
  const [low, high] = loop ? [ratio.loopLow, ratio.loopHigh] : [ratio.low, ratio.high];
  if (length / height < low || length / height > high) {
    warnings.push(draftIssue(wording, "warning", "scarfHeight", ["length", "height"]));
  }
  if (inputs.size.code === "child" && length > SCARF_TABLE.childMaxLength) {
    warnings.push(draftIssue(wording, "warning", "scarfChildLength", ["length"]));
  }
  if (age < SCARF_TABLE.minAge) warnings.push(draftIssue(wording, "warning", "scarfUnderFour", ["age"]));
  if (loop && length / 2 < head) {
    const clearance = Math.round((length / 2) * 100) / 100;
    warnings.push(draftIssue(wording, "warning", "scarfHead", ["length", "head"], { clearance, head }));
  }
  return warnings;
}

/** A scarf's errors and warnings for an input. */
export function validateScarf(id: ScarfId, input: GarmentInput, wording: GarmentWording): DraftValidation {
  const shared = validateGarmentInput(input, wording);
  if (shared) return shared;
  const inputs = scarfInputs(id, input);
  if (!inputs) {
    const size = ownValue(input, "size");
    return {
      errors: [draftIssue(wording, "error", "unknownSize", ["size"], { size: typeof size === "string" ? size : "" })],
      warnings: [],
    };
  }
  const errors = inputErrors(inputs, wording);
  if (errors.length > 0) return { errors, warnings: [] };
  const g = scarfGeometry(inputs);
  return { errors: gridErrors(g, wording), warnings: warningsOf(inputs, g, wording) };
}
