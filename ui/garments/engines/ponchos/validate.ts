// A poncho's validation, run on every change of the measurement form: the
// shared checks, the size, fit and stitch, the five measurements and the
// gauge; then the arm against the cross back, the measurements unusual
// for the shape's sizes, and the checks of the drafted panels or circle.
// It never throws.
import { draftIssue, ownValue, type DraftIssue, type DraftValidation, type GarmentInput } from "../../framework";
import type { GarmentWording } from "../../wording";
import { checkedSize } from "../shared";
import { ponchoGeometry, type PonchoCircle, type PonchoPanels } from "./geometry";
import {
  checkedPonchoInputs,
  PONCHO_FIELDS,
  ponchoInputs,
  type CheckedPonchoInputs,
  type PonchoField,
  type PonchoInputs,
  type PonchoKind,
} from "./inputs";
import { PONCHO_TABLE, type PonchoSizeRow } from "./table";

type Issues = { errors: DraftIssue[]; warnings: DraftIssue[] };

const isPositiveNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value > 0;
const within = (value: number, { lo, hi }: { readonly lo: number; readonly hi: number }) => value >= lo && value <= hi;

/** Each measurement's table field, for the range of the shape's sizes; the head is judged by its band. */
const TABLE_FIELD: Readonly<Record<PonchoField, (row: PonchoSizeRow) => readonly number[]>> = {
  headCircumference: (row) => [row.headLow, row.headHigh],
  crossBack: (row) => [row.crossBack],
  neckToWrist: (row) => [row.neckToWrist],
  backWaistLength: (row) => [row.backWaistLength],
  chest: (row) => [row.chest],
};

function measurementIssue(field: PonchoField, value: unknown, wording: GarmentWording): DraftIssue | undefined {
  const max = PONCHO_TABLE.absurd[field];
  if (typeof value !== "number" || !Number.isFinite(value)) return draftIssue(wording, "error", "notANumber", [field]);
  if (value <= 0) return draftIssue(wording, "error", "notPositive", [field]);
  if (value > max) return draftIssue(wording, "error", "absurd", [field], { value, max });
  return undefined;
}

function gaugeIssue(gauge: unknown, wording: GarmentWording): DraftIssue | undefined {
  if (gauge === undefined) return undefined;
  const stitches = ownValue(gauge, "stitchesPer4in");
  const rows = ownValue(gauge, "rowsPer4in");
  if (!isPositiveNumber(stitches) || !isPositiveNumber(rows))
    return draftIssue(wording, "error", "gaugeInvalid", ["gauge"]);
  const limit = PONCHO_TABLE.gaugeLimit;
  return within(stitches, limit.stitches) && within(rows, limit.rows)
    ? undefined
    : draftIssue(wording, "error", "ponchoGaugeLimit", ["gauge"]);
}

/** The fit, stitch, measurements and gauge, in order. */
function inputErrors(inputs: PonchoInputs, wording: GarmentWording): DraftIssue[] {
  const errors: DraftIssue[] = [];
  if (inputs.fit !== "open")
    errors.push(draftIssue(wording, "error", "fitUnavailable", ["fit"], { fit: String(inputs.fit) }));
  if (inputs.stitch !== "dc") {
    errors.push(draftIssue(wording, "error", "stitchUnavailable", ["stitch"], { stitch: String(inputs.stitch) }));
  }
  for (const field of PONCHO_FIELDS) {
    const issue = measurementIssue(field, inputs.measurements[field], wording);
    if (issue) errors.push(issue);
  }
  const gauge = gaugeIssue(inputs.gauge, wording);
  if (gauge) errors.push(gauge);
  return errors;
}

/** "unlikelyAbsolute" for each measurement outside the lowest and highest of the shape's sizes. */
function unusualMeasurements(inputs: CheckedPonchoInputs, wording: GarmentWording): DraftIssue[] {
  const rows = PONCHO_TABLE.sizes[inputs.shape];
  return PONCHO_FIELDS.flatMap((field) => {
    const values = rows.flatMap(TABLE_FIELD[field]);
    const lo = Math.min(...values);
    const hi = Math.max(...values);
    const value = inputs.measurements[field];
    return within(value, { lo, hi })
      ? []
      : [draftIssue(wording, "warning", "unlikelyAbsolute", [field], { value, lo, hi })];
  });
}

const NECK_FIELDS = ["headCircumference", "crossBack"];
const GRID_FIELDS = ["gauge", "backWaistLength", "lengthAdjust"];

function panelIssues(inputs: CheckedPonchoInputs, panels: PonchoPanels, wording: GarmentWording): Issues {
  const { spi, rpi, head } = inputs;
  const { params, grid, edgingGauge } = PONCHO_TABLE;
  const errors: DraftIssue[] = [];
  const warnings: DraftIssue[] = [];
  const notch = panels.notch;
  if (
    !notch ||
    panels.rows <= notch.frontRows ||
    notch.frontRows / rpi > params.frontNeckMax ||
    notch.shoulder / spi < params.minShoulder ||
    notch.neckEdge > head + params.headEaseMax
  ) {
    errors.push(draftIssue(wording, "error", "ponchoNeckLimits", NECK_FIELDS));
  }
  if (notch) {
    const edging = notch.edgingStitches / (edgingGauge.stitchesPer4in / 4);
    if (!within(edging / notch.neckEdge, params.edgingRatio) || edging < head + params.headEaseMin) {
      errors.push(draftIssue(wording, "error", "ponchoEdgingGauge", ["gauge", "headCircumference"]));
    }
    if (notch.gap / spi > inputs.measurements.crossBack - params.shoulderSlipGap) {
      warnings.push(draftIssue(wording, "warning", "ponchoShoulderSlip", ["crossBack"]));
    }
  }
  if (panels.width > grid || panels.rows > grid || panels.rows < 2) {
    errors.push(draftIssue(wording, "error", "ponchoGridLimit", GRID_FIELDS));
  }
  return { errors, warnings };
}

/** Whether every round adds 0 or 12 stitches, the first adding none. */
function evenIncreases(circle: PonchoCircle): boolean {
  const { circleIncrease } = PONCHO_TABLE.params;
  return circle.counts.every((count, i) => {
    const increase = count - (i === 0 ? circle.foundation : circle.counts[i - 1]);
    return increase === 0 || (i > 0 && increase === circleIncrease);
  });
}

function circleIssues(inputs: CheckedPonchoInputs, circle: PonchoCircle, wording: GarmentWording): Issues {
  const { params, grid } = PONCHO_TABLE;
  const errors: DraftIssue[] = [];
  const warnings: DraftIssue[] = [];
  const hem = circle.counts[circle.counts.length - 1] ?? 0;
  if (circle.rounds < 1 || circle.rounds > grid || hem > grid || circle.bandRows > grid) {
    errors.push(draftIssue(wording, "error", "ponchoGridLimit", GRID_FIELDS));
  }
  const margin = inputs.measurements.crossBack / 2 - circle.innerRadius;
  if (margin < params.shoulderMarginMin || circle.neck > inputs.head + params.headEaseMax) {
    errors.push(draftIssue(wording, "error", "ponchoNeckLimits", NECK_FIELDS));
  } else if (margin < params.shoulderSlipMargin) {
    warnings.push(draftIssue(wording, "warning", "ponchoShoulderSlip", ["crossBack"]));
  }
  if (errors.length === 0 && !evenIncreases(circle)) {
    errors.push(draftIssue(wording, "error", "ponchoCircleGauge", ["gauge"]));
  }
  return { errors, warnings };
}

/** The fabric worked, in square inches: the circle's ring, or both panels less their notches. */
export function ponchoArea(inputs: CheckedPonchoInputs): number {
  const g = ponchoGeometry(inputs);
  if (g.circle) {
    const { outerRadius: R, innerRadius: r } = g.circle;
    return Math.PI * (R * R - r * r);
  }
  const { width, rows, notch } = g.panels!;
  const notched = notch ? notch.gap * (notch.frontRows + notch.backRows) : 0;
  return (2 * width * rows - notched) / (inputs.spi * inputs.rpi);
}

/** A poncho's errors and warnings for an input. */
export function validatePoncho(kind: PonchoKind, input: GarmentInput, wording: GarmentWording): DraftValidation {
  const sized = checkedSize(input, (given) => ponchoInputs(kind, given), wording);
  if ("refusal" in sized) return sized.refusal;
  const { inputs } = sized;
  const errors = inputErrors(inputs, wording);
  if (errors.length > 0) return { errors, warnings: [] };
  const checked = checkedPonchoInputs(inputs);
  const { neckToWrist, crossBack } = checked.measurements;
  if (neckToWrist <= crossBack / 2) {
    return { errors: [draftIssue(wording, "error", "ponchoArmLength", ["neckToWrist", "crossBack"])], warnings: [] };
  }
  const warnings = unusualMeasurements(checked, wording);
  const g = ponchoGeometry(checked);
  const shape = g.panels ? panelIssues(checked, g.panels, wording) : circleIssues(checked, g.circle!, wording);
  warnings.push(...shape.warnings);
  const area = ponchoArea(checked);
  if (area > PONCHO_TABLE.params.heavyArea) {
    warnings.push(
      draftIssue(wording, "warning", "ponchoHeavy", ["backWaistLength", "lengthAdjust"], { area: Math.round(area) }),
    );
  }
  return { errors: shape.errors, warnings };
}
