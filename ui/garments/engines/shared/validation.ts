// The order every set-in and drop-shoulder garment validates in. The
// engine fills in its codes, limits and windows; the frame runs the steps:
// the shared input check, the size, the fit and stitch, each measurement,
// the gauge, then (when nothing failed) the plausibility warnings, the
// block's errors and last the checks that need the whole geometry. How far
// a length or sleeve may be adjusted is the shared check's word alone.
import {
  draftIssue,
  ownValue,
  validateGarmentInput,
  type DraftIssue,
  type DraftValidation,
  type GarmentFit,
  type GarmentInput,
  type GarmentStitch,
} from "../../framework";
import type { GarmentWording } from "../../wording";

/** The usual window of a figure: from `lo` to `hi`. */
export interface GaugeWindow {
  readonly stitches: { readonly lo: number; readonly hi: number };
  readonly rows: { readonly lo: number; readonly hi: number };
}

export interface ValidationFrame<I> {
  /** The drafting inputs of a size the engine has, the maker's values over the size's; nothing for another size. */
  readonly inputsOf: (input: GarmentInput) => I | undefined;
  /** The error of a size the engine knows but holds back: it alone is returned, nothing else checked. */
  readonly held?: (inputs: I, wording: GarmentWording) => DraftIssue | undefined;
  readonly fits: readonly GarmentFit[];
  readonly stitches: readonly GarmentStitch[];
  /** The fit and stitch the inputs ask for (the engine's defaults where the input names none). */
  readonly choicesOf: (inputs: I) => { readonly fit: string; readonly stitch: string };
  /**
   * Whether a fit or stitch the engine has never heard of is told apart from one that is coming ("fitUnknown",
   * "stitchUnknown"); otherwise both are unavailable.
   */
  readonly namesUnknownChoices?: boolean;
  /** The engine's own error for a fit other than the one it drafts, in place of "fitUnavailable". */
  readonly fitIssue?: (fit: string, wording: GarmentWording) => DraftIssue | undefined;
  /** Errors of the garment's own choices (a cup, a stripe order), checked after the fit and stitch. */
  readonly choiceErrors?: (inputs: I, wording: GarmentWording) => DraftIssue[];
  /** The body measurements drafted from, by field, in the order they are checked. */
  readonly measurementsOf: (inputs: I) => Readonly<Record<string, number>>;
  /** The largest measurement believed, in inches. */
  readonly maxMeasurement: number;
  /** Errors between measurements good on their own; checked only when every one of them is. */
  readonly relations?: (inputs: I, wording: GarmentWording) => DraftIssue[];
  /** The engine's own error for a gauge it cannot draft at, given finite positive figures. */
  readonly gaugeLimit: (stitches: number, rows: number, wording: GarmentWording) => DraftIssue | undefined;
  /** The gauge a swatch usually has: outside it is a warning. */
  readonly usualGauge: GaugeWindow;
  /** Errors of the garment's options (safety, pockets, fastenings), checked after the gauge. */
  readonly optionErrors?: (inputs: I, wording: GarmentWording) => DraftIssue[];
  /**
   * Whether the warnings are still given when the fit, stitch or gauge failed (only a failed measurement
   * stops them); otherwise any error stops there.
   */
  readonly warnsPastChoiceErrors?: boolean;
  /** Warnings for measurements unusual for the size's table; they never block. */
  readonly plausibility?: (inputs: I, wording: GarmentWording) => DraftIssue[];
  /** The block's errors (shoulders wider than the chest, a neck wider than the shoulders). */
  readonly blockErrors?: (inputs: I, wording: GarmentWording) => DraftIssue[];
  /** The checks of a full geometry run, and the warnings that need it. */
  readonly geometryChecks?: (inputs: I, input: GarmentInput, wording: GarmentWording) => DraftValidation;
}

const isPositiveNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value > 0;
const outside = (value: number, { lo, hi }: { readonly lo: number; readonly hi: number }) => value < lo || value > hi;

function choiceIssue(
  kind: "fit" | "stitch",
  id: string,
  known: readonly { readonly id: string; readonly available: boolean }[],
  namesUnknown: boolean,
  wording: GarmentWording,
): DraftIssue | undefined {
  const choice = known.find((entry) => entry.id === id);
  if (choice?.available) return undefined;
  const code = !choice && namesUnknown ? `${kind}Unknown` : `${kind}Unavailable`;
  return draftIssue(wording, "error", code, [kind], { [kind]: id });
}

/** The gauge the input gives, judged: an error when it cannot be drafted at, a warning when it is unusual. */
function gaugeIssue<I>(
  input: GarmentInput,
  frame: ValidationFrame<I>,
  wording: GarmentWording,
): DraftIssue | undefined {
  const gauge = ownValue(input, "gauge");
  // The default gauge is the engine's own, inside every window.
  if (gauge === undefined) return undefined;
  const stitches = ownValue(gauge, "stitchesPer4in");
  const rows = ownValue(gauge, "rowsPer4in");
  if (!isPositiveNumber(stitches) || !isPositiveNumber(rows)) {
    return draftIssue(wording, "error", "gaugeInvalid", ["gauge"]);
  }
  const limit = frame.gaugeLimit(stitches, rows, wording);
  if (limit) return limit;
  const usual = frame.usualGauge;
  if (outside(stitches, usual.stitches) || outside(rows, usual.rows)) {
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

function measurementIssue(field: string, value: number, max: number, wording: GarmentWording): DraftIssue | undefined {
  if (!Number.isFinite(value)) return draftIssue(wording, "error", "notANumber", [field]);
  if (value <= 0) return draftIssue(wording, "error", "notPositive", [field]);
  if (value > max) return draftIssue(wording, "error", "absurd", [field], { value, max });
  return undefined;
}

/**
 * The shared input check, then the size: the refusal of either (one error), or the drafting inputs of a size
 * the engine has.
 */
export function checkedSize<I>(
  input: GarmentInput,
  inputsOf: (input: GarmentInput) => I | undefined,
  wording: GarmentWording,
): { readonly refusal: DraftValidation } | { readonly inputs: I } {
  const shared = validateGarmentInput(input, wording);
  if (shared) return { refusal: shared };
  const inputs = inputsOf(input);
  if (inputs !== undefined) return { inputs };
  const size = ownValue(input, "size");
  return {
    refusal: {
      errors: [draftIssue(wording, "error", "unknownSize", ["size"], { size: typeof size === "string" ? size : "" })],
      warnings: [],
    },
  };
}

/** An engine's errors and warnings for an input, in the frame's order. Never throws for bad input. */
export function validateInFrame<I>(
  input: GarmentInput,
  frame: ValidationFrame<I>,
  wording: GarmentWording,
): DraftValidation {
  const sized = checkedSize(input, frame.inputsOf, wording);
  if ("refusal" in sized) return sized.refusal;
  const { inputs } = sized;
  const held = frame.held?.(inputs, wording);
  if (held) return { errors: [held], warnings: [] };
  const errors: DraftIssue[] = [];
  const warnings: DraftIssue[] = [];
  const { fit, stitch } = frame.choicesOf(inputs);
  const namesUnknown = frame.namesUnknownChoices ?? false;
  for (const issue of [
    frame.fitIssue ? frame.fitIssue(fit, wording) : choiceIssue("fit", fit, frame.fits, namesUnknown, wording),
    choiceIssue("stitch", stitch, frame.stitches, namesUnknown, wording),
  ]) {
    if (issue) errors.push(issue);
  }
  errors.push(...(frame.choiceErrors?.(inputs, wording) ?? []));

  const measurementErrors = Object.entries(frame.measurementsOf(inputs)).flatMap(([field, value]) => {
    const issue = measurementIssue(field, value, frame.maxMeasurement, wording);
    return issue ? [issue] : [];
  });
  if (measurementErrors.length === 0) measurementErrors.push(...(frame.relations?.(inputs, wording) ?? []));
  errors.push(...measurementErrors);

  const gauge = gaugeIssue(input, frame, wording);
  if (gauge) (gauge.severity === "error" ? errors : warnings).push(gauge);
  errors.push(...(frame.optionErrors?.(inputs, wording) ?? []));

  const stop = frame.warnsPastChoiceErrors ? measurementErrors.length > 0 : errors.length > 0;
  if (stop) return { errors, warnings };
  warnings.push(...(frame.plausibility?.(inputs, wording) ?? []));
  if (errors.length > 0) return { errors, warnings };

  const block = frame.blockErrors?.(inputs, wording) ?? [];
  if (block.length > 0) return { errors: block, warnings };
  try {
    const checked = frame.geometryChecks?.(inputs, input, wording);
    if (checked) {
      errors.push(...checked.errors);
      warnings.push(...checked.warnings);
    }
  } catch {
    // Validation answers on every keystroke and never throws; whatever failed here fails the draft too.
  }
  return { errors, warnings };
}
