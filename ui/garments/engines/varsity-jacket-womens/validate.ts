// The women's jacket's validation, run on every change of the measurement
// form: the shared checks, the size, fit, stitch, cup and stripe order, the
// nine measurements and the gauge, the warnings for measurements unusual
// for the maker's own bust, then the block with its bust short rows and
// last the back neck band and the rows of the shaped pieces. It never
// throws: every problem is an error or a warning.
import {
  checkBackNeckBand,
  draftIssue,
  ownValue,
  type DraftIssue,
  type DraftValidation,
  type GarmentInput,
} from "../../framework";
import { roundHalfUp } from "../../maths";
import { englishGarmentWording, type GarmentWording } from "../../wording";
import { validateInFrame, type ValidationFrame } from "../shared";
import { jacketBustShaping, type JacketBustShaping } from "./bust";
import { womensJacketBlock, type BlockProblem, type WomensJacketBlock } from "./geometry";
import { womensJacketInputs, type WomensJacketInputs } from "./inputs";
import { womensJacketProfiles } from "./pieces";
import { WOMENS_JACKET_TABLE } from "./table";

/** What the jacket is drafted from once its block stands: the block and the left front's bust short rows. */
export interface WomensJacketPlan {
  readonly block: WomensJacketBlock;
  readonly bust: JacketBustShaping | undefined;
}

/** The block of the inputs and its bust short rows, or the problem that stops either. */
export function womensJacketPlan(inputs: WomensJacketInputs): WomensJacketPlan | BlockProblem {
  const outcome = womensJacketBlock(inputs);
  if ("problem" in outcome) return outcome.problem;
  const { block } = outcome;
  const front = womensJacketProfiles(inputs, block).frontLeft;
  const bust = jacketBustShaping(inputs.cup, front, block.bustPoint, inputs.spi, inputs.rpi);
  if ("problem" in bust) return bust.problem;
  return { block, bust: bust.shaping };
}

/** A problem of the block as an error: its own words and no values. */
const blockIssue = ({ code, message, fields }: BlockProblem): DraftIssue => ({
  severity: "error",
  code,
  fields: [...fields],
  params: {},
  message,
});

const outside = (value: number, { lo, hi }: { readonly lo: number; readonly hi: number }) => value < lo || value > hi;
const STRIPE_ENTRIES: ReadonlySet<unknown> = new Set(["MC", "A", "B"]);

function choiceErrors(inputs: WomensJacketInputs, input: GarmentInput, wording: GarmentWording): DraftIssue[] {
  const errors: DraftIssue[] = [];
  if (!Object.hasOwn(WOMENS_JACKET_TABLE.bust.cups, inputs.cup)) {
    errors.push(draftIssue(wording, "error", "womensCupUnavailable", ["cup"], { cup: inputs.cup }));
  }
  const order = ownValue(input, "stripeOrder");
  if (order !== undefined && !(Array.isArray(order) && order.length > 0 && order.every((e) => STRIPE_ENTRIES.has(e)))) {
    errors.push(draftIssue(wording, "error", "stripeOrderInvalid", ["stripes"]));
  }
  return errors;
}

/** Measurements outside their usual windows: the bust and four lengths on their own, three girths for the bust. */
function unusualMeasurements(inputs: WomensJacketInputs, wording: GarmentWording): DraftIssue[] {
  const { absolute, ratioToBust } = WOMENS_JACKET_TABLE.ranges;
  const m = inputs.measurements;
  const to2 = (x: number) => roundHalfUp(x * 100) / 100;
  const windows: [keyof typeof m, { readonly lo: number; readonly hi: number }][] = [
    ["bust", absolute.bust],
    ...(["upperArm", "waist", "hips"] as const).map((field): [typeof field, { lo: number; hi: number }] => [
      field,
      { lo: ratioToBust[field].lo * m.bust, hi: ratioToBust[field].hi * m.bust },
    ]),
    ...(["crossBack", "armholeDepth", "backWaistLength", "neckToWrist"] as const).map(
      (field): [typeof field, { readonly lo: number; readonly hi: number }] => [field, absolute[field]],
    ),
  ];
  return windows.flatMap(([field, window]) =>
    outside(m[field], window)
      ? [
          draftIssue(wording, "warning", "unlikelyAbsolute", [field], {
            value: m[field],
            lo: to2(window.lo),
            hi: to2(window.hi),
          }),
        ]
      : [],
  );
}

/** The checks after the block: the back neck band, and every row of the shaped pieces holding stitches. */
function shapeErrors(inputs: WomensJacketInputs, input: GarmentInput, wording: GarmentWording): DraftValidation {
  const plan = womensJacketPlan(inputs);
  if (!("block" in plan)) return { errors: [], warnings: [] };
  const errors: DraftIssue[] = [];
  const band = checkBackNeckBand(input, inputs.gauge, plan.block.geometry.yHps, wording);
  if (band) errors.push(band);
  const profiles = womensJacketProfiles(inputs, plan.block);
  const collapsed = (
    [
      ["back", profiles.back],
      ["front_left", profiles.frontLeft],
      ["sleeve", profiles.sleeve],
    ] as const
  ).find(([, profile]) => profile.rows.some((row) => row.some(([start, end]) => end <= start)));
  if (collapsed) {
    errors.push(
      draftIssue(wording, "error", "rowsCollapse", ["gauge", "bust", "crossBack"], {
        piece: wording.text(`piece.${collapsed[0]}`),
      }),
    );
  }
  return { errors, warnings: [] };
}

/** The jacket in the shared frame of validation. */
const FRAME: ValidationFrame<WomensJacketInputs> = {
  inputsOf: womensJacketInputs,
  fits: WOMENS_JACKET_TABLE.fits,
  stitches: WOMENS_JACKET_TABLE.stitches,
  choicesOf: ({ fit, stitch }) => ({ fit, stitch }),
  measurementsOf: (inputs) => inputs.measurements,
  maxMeasurement: WOMENS_JACKET_TABLE.ranges.maxMeasurement,
  gaugeLimit: (stitches, rows, wording) => {
    const limits = WOMENS_JACKET_TABLE.ranges.gaugeLimits;
    return outside(stitches, limits.stitches) || outside(rows, limits.rows)
      ? draftIssue(wording, "error", "gaugeUnsupported", ["gauge"])
      : undefined;
  },
  usualGauge: WOMENS_JACKET_TABLE.ranges.usualGauge,
  plausibility: unusualMeasurements,
  blockErrors: (inputs) => {
    const plan = womensJacketPlan(inputs);
    return "block" in plan ? [] : [blockIssue(plan)];
  },
  geometryChecks: (inputs, input, wording) => shapeErrors(inputs, input, wording),
};

/** The jacket's errors and warnings for an input. */
export function validateWomensJacket(
  input: GarmentInput,
  wording: GarmentWording = englishGarmentWording,
): DraftValidation {
  return validateInFrame(input, { ...FRAME, choiceErrors: (inputs) => choiceErrors(inputs, input, wording) }, wording);
}
