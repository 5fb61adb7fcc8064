// A hat's validation, run on every change of the measurement form: the
// shared checks, then the size, fit, stitch, crown and brim, the head and
// the gauge, and when nothing failed the checks of the drafted hat. Every
// issue is the plain wording text of its code. It never throws.
import {
  draftIssue,
  validateGarmentInput,
  type DraftIssue,
  type DraftValidation,
  type GarmentFit,
  type GarmentInput,
} from "../../framework";
import type { GarmentWording } from "../../wording";
import { hatGeometry, type HatGeometry } from "./geometry";
import { checkedHatInputs, hatInputs, offeredSize, type CheckedHatInputs, type HatInputs } from "./inputs";
import { BEANIE_ID, EARFLAP_ID, HAT_TABLE, SLOUCHY_ID, type HatId, type HeadSize } from "./table";

const within = (value: unknown, { lo, hi }: { readonly lo: number; readonly hi: number }) =>
  typeof value === "number" && value >= lo && value <= hi;

const hatFits = (hat: HatId) => (hat === SLOUCHY_ID ? HAT_TABLE.slouchyFits : HAT_TABLE.fits);

/** The back gap an earflap hat's flaps leave at the size's nominal head and the default gauge. */
function backGapAtDefaults(size: HeadSize, fit: string): number {
  const inputs = checkedHatInputs({
    hat: EARFLAP_ID,
    size,
    fit,
    stitch: "sc",
    head: size.nominal,
    crown: "flat",
    brim: undefined,
    gauge: HAT_TABLE.gauge,
  });
  return hatGeometry(inputs).earflaps!.gapAtBack;
}

/**
 * The hat's fits, each available only when the hat is made in the size, the size offers the fit and, for
 * the earflap hat, the flaps leave at least 4 stitches at the back at the default gauge.
 */
export function hatFitsForSize(hat: HatId, size: string): GarmentFit[] {
  const offered = offeredSize(hat, size);
  return hatFits(hat).map((fit) => ({
    ...fit,
    available:
      offered !== undefined &&
      offered.fits.includes(fit.id) &&
      (hat !== EARFLAP_ID || backGapAtDefaults(offered, fit.id) >= HAT_TABLE.rules.minBackGap),
  }));
}

/** The conditions under which a drafted hat cannot be charted, each one a "hatGeometry" error. */
function geometryProblems(g: HatGeometry): boolean[] {
  const { limits, rules } = HAT_TABLE;
  const flaps = g.earflaps;
  const flapWidths = flaps?.widths ?? [];
  return [
    g.straightRounds <= 0,
    !within(g.bodyStitches, limits.bodyStitches),
    g.rounds > limits.maxRounds,
    flaps !== undefined && (flaps.gapAtBack < rules.minBackGap || flaps.width < limits.minFlapStitches),
    flapWidths.some((width, i) => width < 1 || (i > 0 && flapWidths[i - 1] - width > limits.maxFlapDecrease)),
    g.brim !== undefined && !g.brim.advances.every((advance) => within(advance, limits.joinAdvance)),
  ];
}

/** The errors and warnings of the drafted hat. */
function shapeIssues(inputs: CheckedHatInputs, wording: GarmentWording): DraftValidation {
  const g = hatGeometry(inputs);
  const fields = ["gauge", "headCircumference"];
  if (!g.crownFits)
    return { errors: [draftIssue(wording, "error", "hatCrown", fields, {}, "hatGeometry")], warnings: [] };
  const errors = geometryProblems(g)
    .filter((problem) => problem)
    .map(() => draftIssue(wording, "error", "hatGeometry", fields));
  const worked = g.bodyStitches / inputs.spi;
  const { stretchLimit } = HAT_TABLE.rules;
  const warnings: DraftIssue[] = [];
  if (inputs.head / worked > stretchLimit) {
    warnings.push(draftIssue(wording, "warning", "hatStretch", ["headCircumference", "fit"]));
  } else if (inputs.fit === "snug" && inputs.size.to / worked > stretchLimit) {
    warnings.push(draftIssue(wording, "warning", "hatStretch", ["fit", "size"]));
  }
  return { errors, warnings };
}

/** The choices, head and gauge, in order. */
function inputIssues(inputs: HatInputs, wording: GarmentWording): DraftValidation {
  const { limits, rules } = HAT_TABLE;
  const errors: DraftIssue[] = [];
  const warnings: DraftIssue[] = [];
  const error = (code: string, fields: readonly string[]) => errors.push(draftIssue(wording, "error", code, fields));
  const fit = hatFitsForSize(inputs.hat, inputs.size.code).find((known) => known.id === inputs.fit);
  if (!fit?.available) error("hatFit", ["fit", "size"]);
  if (inputs.stitch !== "sc") error("hatStitch", ["stitch"]);
  if (inputs.crown !== "flat" && inputs.crown !== "domed") error("hatCrown", ["crown"]);
  if (
    inputs.brim !== undefined &&
    (inputs.hat !== BEANIE_ID || (inputs.brim !== "ribbed" && inputs.brim !== "folded"))
  ) {
    error("hatBrim", ["brim"]);
  }
  const head = inputs.head;
  if (typeof head !== "number" || !within(head, limits.head)) {
    error("hatHead", ["headCircumference"]);
  } else {
    if (!within(head, limits.usualHead)) {
      warnings.push(draftIssue(wording, "warning", "hatHeadRange", ["headCircumference"]));
    }
    const band = { lo: inputs.size.from - limits.bandSlack, hi: inputs.size.to + limits.bandSlack };
    if (!within(head, band)) warnings.push(draftIssue(wording, "warning", "hatBand", ["headCircumference", "size"]));
    if (fit?.available && inputs.fit === "snug" && head < rules.snugMinHead) error("hatFit", ["fit", "size"]);
  }
  if (!within(inputs.gauge.stitchesPer4in, limits.stitches) || !within(inputs.gauge.rowsPer4in, limits.rounds)) {
    error("hatGauge", ["gauge"]);
  }
  return { errors, warnings };
}

/** A hat's errors and warnings for an input. */
export function validateHat(hat: HatId, input: GarmentInput, wording: GarmentWording): DraftValidation {
  const shared = validateGarmentInput(input, wording);
  if (shared) return shared;
  const inputs = hatInputs(hat, input);
  if (!inputs) return { errors: [draftIssue(wording, "error", "hatSize", ["size"])], warnings: [] };
  const checked = inputIssues(inputs, wording);
  if (checked.errors.length > 0) return checked;
  const shape = shapeIssues(checkedHatInputs(inputs), wording);
  return { errors: shape.errors, warnings: [...checked.warnings, ...shape.warnings] };
}
