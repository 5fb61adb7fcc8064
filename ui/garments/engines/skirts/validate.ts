// A skirt's validation: the shared checks, the size, fit, stitch, style and
// length, the three measurements and the gauge; then the hip against the
// waist, and the counts the geometry gives: too large to chart, or too
// little room to shape. It never throws.
import { draftIssue, ownValue, type DraftIssue, type DraftValidation, type GarmentInput } from "../../framework";
import type { GarmentWording } from "../../wording";
import { checkedSize } from "../shared";
import {
  checkedSkirtInputs,
  isSkirtLength,
  isSkirtStyle,
  SKIRT_FIELDS,
  skirtGeometry,
  skirtInputs,
  type SkirtGeometry,
  type SkirtInputs,
} from "./geometry";
import { SKIRT_TABLE, type SkirtId } from "./table";

const inGaugeWindow = (value: unknown) =>
  typeof value === "number" &&
  Number.isFinite(value) &&
  value >= SKIRT_TABLE.gaugeLimit.lo &&
  value <= SKIRT_TABLE.gaugeLimit.hi;

/** The choices, the measurements and the gauge, in order. */
function inputErrors(inputs: SkirtInputs, wording: GarmentWording): DraftIssue[] {
  const errors: DraftIssue[] = [];
  const error = (code: string, fields: readonly string[], params = {}) =>
    errors.push(draftIssue(wording, "error", code, fields, params));
  if (inputs.fit !== "classic") error("fitUnavailable", ["fit"], { fit: String(inputs.fit) });
  if (inputs.stitch !== "sc") error("stitchUnavailable", ["stitch"], { stitch: String(inputs.stitch) });
  if (!isSkirtStyle(inputs.style)) error("skirtStyle", ["skirtStyle"]);
  // An unknown style has no default length: only a length the input names is judged then.
  if (inputs.length !== undefined && !isSkirtLength(inputs.length)) error("skirtLength", ["skirtLength"]);
  for (const field of SKIRT_FIELDS) {
    const value = inputs.measurements[field];
    const max = SKIRT_TABLE.absurd[field];
    if (typeof value !== "number" || !Number.isFinite(value)) error("notANumber", [field]);
    else if (value <= 0) error("notPositive", [field]);
    else if (value > max) error("absurd", [field], { value, max });
  }
  const gauge = inputs.gauge;
  if (
    gauge !== undefined &&
    !(inGaugeWindow(ownValue(gauge, "stitchesPer4in")) && inGaugeWindow(ownValue(gauge, "rowsPer4in")))
  ) {
    error("skirtGauge", ["gauge"]);
  }
  return errors;
}

const GEOMETRY_FIELDS = ["hipDepth", "lengthAdjust", "gauge"];

/** The geometry's errors: a piece too large to chart, then too little room to shape. */
export function skirtGeometryErrors(g: SkirtGeometry, wording: GarmentWording): DraftIssue[] {
  const { grid } = SKIRT_TABLE;
  const tooLarge = (value: number) => !Number.isFinite(value) || value > grid;
  if ([g.rows, g.bandRows, 2 * g.hem, g.tier3].some(tooLarge)) {
    return [draftIssue(wording, "error", "skirtGrid", ["gauge", "hip", "skirtLength"])];
  }
  const tiers = g.tierRows;
  const cramped =
    g.bandStitches < 2 ||
    g.waist < 3 ||
    g.rows - g.hipRows <= 2 ||
    g.hipRows < 2 ||
    (tiers !== undefined && (tiers[0] < 2 || tiers[1] < 2)) ||
    (g.style === "pencil" && g.slitRows < 2);
  return cramped ? [draftIssue(wording, "error", "skirtGeometry", GEOMETRY_FIELDS)] : [];
}

/** A skirt's errors and warnings for an input. */
export function validateSkirt(id: SkirtId, input: GarmentInput, wording: GarmentWording): DraftValidation {
  const sized = checkedSize(input, (given) => skirtInputs(id, given), wording);
  if ("refusal" in sized) return sized.refusal;
  const { inputs } = sized;
  const errors = inputErrors(inputs, wording);
  if (errors.length > 0) return { errors, warnings: [] };
  const checked = checkedSkirtInputs(inputs);
  const { waist, hip } = checked.measurements;
  const warnings =
    hip < waist || hip > SKIRT_TABLE.hipRatioMax * waist
      ? [draftIssue(wording, "warning", "skirtRatio", ["hip", "waist"])]
      : [];
  return { errors: skirtGeometryErrors(skirtGeometry(checked), wording), warnings };
}
