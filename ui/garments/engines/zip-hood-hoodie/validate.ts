// The hoodie's validation, run on every change of the measurement form: the
// shared frame with the hoodie's gauge limit, the head and face the hood and
// mask are drafted for, then the geometry, the grid limits, the hood and the
// lettering, and last the warning for a head the hood was not drafted for.
// It never throws.
import {
  draftIssue,
  validateGarmentInput,
  type DraftIssue,
  type DraftValidation,
  type GarmentInput,
} from "../../framework";
import type { GarmentWording } from "../../wording";
import { validateInFrame, type ValidationFrame } from "../shared";
import { hoodieGeometry, type HoodieGeometry } from "./geometry";
import { isHoodFailure } from "./hood";
import { hoodieInputs, type HoodieInputs } from "./inputs";
import { isLetteringFailure, letterField } from "./lettering";
import { hoodieGridCounts, hoodieLettering, hoodOf } from "./pieces";
import { HOODIE_TABLE } from "./table";

type Window = { readonly lo: number; readonly hi: number };

const GAUGE: Window = { lo: 8, hi: 30 };
const HEAD: Window = { lo: 20, hi: 26 };
const HEAD_DRAFTED_FOR: Window = { lo: 21, hi: 24 };
const MASK: Window = { lo: 4, hi: 12 };
const EYE_GAP: Window = { lo: 1, hi: 3 };
const MAX_MEASUREMENT = 100;
const GEOMETRY_FIELDS = ["upperArm", "armholeDepth", "neckToWrist", "lengthAdjust"];
const MIN_UNDERARM_SEAM = 3;
const MIN_BELOW_RAGLAN = 8;
const GRID_LIMITS = { body: 500, sleeve: 500, hem: 1000, cuff: 1000, pocket: 500, placket: 1000 } as const;
const MAX_ZIP = 70;

const within = (value: number, { lo, hi }: Window) => value >= lo && value <= hi;
/** A measurement the frame has passed: finite, positive and believable. */
const measured = (value: number) => Number.isFinite(value) && value > 0 && value <= MAX_MEASUREMENT;

const FRAME: ValidationFrame<HoodieInputs> = {
  inputsOf: hoodieInputs,
  fits: HOODIE_TABLE.fits,
  stitches: HOODIE_TABLE.stitches,
  choicesOf: ({ fit, stitch }) => ({ fit, stitch }),
  measurementsOf: (inputs) => inputs.measurements,
  maxMeasurement: MAX_MEASUREMENT,
  gaugeLimit: (stitches, rows, wording) =>
    within(stitches, GAUGE) && within(rows, GAUGE) ? undefined : draftIssue(wording, "error", "hoodieGauge", ["gauge"]),
  usualGauge: { stitches: GAUGE, rows: GAUGE },
};

/** The head and face the hood and mask can be drafted for. */
function headAndFace(inputs: HoodieInputs, wording: GarmentWording): DraftIssue[] {
  const { headCircumference: head, maskHeight, eyeGap } = inputs.measurements;
  const issues: DraftIssue[] = [];
  if (measured(head) && !within(head, HEAD)) {
    issues.push(draftIssue(wording, "error", "hoodieHead", ["headCircumference"]));
  }
  const face = [
    ["maskHeight", maskHeight, MASK],
    ["eyeGap", eyeGap, EYE_GAP],
  ] as const;
  const off = face.filter(([, value, window]) => measured(value) && !within(value, window)).map(([field]) => field);
  if (off.length > 0) issues.push(draftIssue(wording, "error", "hoodieFace", off));
  return issues;
}

/** Whether the block can be drafted: a sleeve cap, room on the arm and below the raglan, a neck narrower than the body. */
function hoodieGeometryFails(g: HoodieGeometry): boolean {
  return (
    !Number.isFinite(g.capHeight) ||
    !(g.underarmSeam >= MIN_UNDERARM_SEAM) ||
    !(g.sleeveBottom < g.bicep) ||
    !(g.neckWidth < g.W) ||
    !(g.bodyLength - g.raglanDepth >= MIN_BELOW_RAGLAN)
  );
}

/** Whether every piece's stitches and rows are whole, above 0 and within its limit, and the zip within 70 in. */
function hoodieGridFits(inputs: HoodieInputs, g: HoodieGeometry): boolean {
  const counts = hoodieGridCounts(inputs, g);
  const fits = (Object.keys(GRID_LIMITS) as (keyof typeof GRID_LIMITS)[]).every((kind) =>
    counts[kind].every((n) => Number.isInteger(n) && n > 0 && n <= GRID_LIMITS[kind]),
  );
  return fits && g.zipLength <= MAX_ZIP;
}

function draftingErrors(inputs: HoodieInputs, wording: GarmentWording): DraftIssue[] {
  const g = hoodieGeometry(inputs);
  if (hoodieGeometryFails(g)) return [draftIssue(wording, "error", "hoodieGeometry", GEOMETRY_FIELDS)];
  if (!hoodieGridFits(inputs, g)) return [draftIssue(wording, "error", "hoodieGrid", ["gauge", "lengthAdjust"])];
  const hood = hoodOf(inputs, g);
  if (isHoodFailure(hood)) {
    return [draftIssue(wording, "error", hood, hood === "hoodieHeadGauge" ? ["gauge"] : ["headCircumference"])];
  }
  const layout = hoodieLettering(inputs, g, hood);
  if (isLetteringFailure(layout)) {
    return [draftIssue(wording, "error", layout.code, layout.area ? [letterField(layout.area)] : ["gauge"])];
  }
  return [];
}

/** The hoodie's errors and warnings for an input. */
export function validateHoodie(input: GarmentInput, wording: GarmentWording): DraftValidation {
  const first = validateInFrame(input, FRAME, wording);
  const inputs = validateGarmentInput(input, wording) ? undefined : hoodieInputs(input);
  if (!inputs) return first;
  const errors = [...first.errors, ...headAndFace(inputs, wording)];
  if (errors.length > 0) return { errors, warnings: first.warnings };
  const drafting = draftingErrors(inputs, wording);
  if (drafting.length > 0) return { errors: drafting, warnings: first.warnings };
  const head = inputs.measurements.headCircumference;
  const warnings = within(head, HEAD_DRAFTED_FOR)
    ? first.warnings
    : [...first.warnings, draftIssue(wording, "warning", "hoodieHeadEstimate", ["headCircumference"])];
  return { errors: [], warnings };
}
