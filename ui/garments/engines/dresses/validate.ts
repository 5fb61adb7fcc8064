// A dress's validation, run on every change of the measurement form: the
// shared checks, the size, fit, stitch and cup, each measurement and the
// gauge; then the proportions of the body and the bust points, the warnings
// for a bust, waist or hips far from the size's, and last the grid of the
// rasterised pieces and the women's bust short rows. It never throws.
import { draftIssue, type DraftIssue, type DraftValidation, type GarmentInput } from "../../framework";
import type { GarmentWording } from "../../wording";
import { validateInFrame, type ValidationFrame } from "../shared";
import { dressInputs, dressPrefill, type DressInputs } from "./inputs";
import { dressBands, dressBlockOf, dressBust, dressGridFails, dressRows, type DressPlan } from "./pieces";
import type { DressTable } from "./table";

const GAUGE_LIMITS = { stitches: { lo: 8, hi: 40 }, rows: { lo: 8, hi: 48 } } as const;
/** A bust, waist or hips this far from the size's own is unusual. */
const USUAL_DISTANCE = 6;
const MAX_MEASUREMENT = 100;

const outside = (value: number, { lo, hi }: { readonly lo: number; readonly hi: number }) => value < lo || value > hi;

/** The plan of a dress whose measurements passed: its block, rows, bands and bust short rows, or the error. */
export function dressPlan(inputs: DressInputs, wording: GarmentWording): DressPlan | DraftIssue {
  const block = dressBlockOf(inputs);
  const bands = dressBands(inputs, block);
  if (dressGridFails(inputs, block, bands)) {
    return draftIssue(wording, "error", "dressGrid", ["gauge", "bust", "hips", "skirtLength"]);
  }
  const rows = dressRows(inputs, block);
  if ([...rows.front, ...rows.back].some((row) => row.length === 0)) {
    return draftIssue(wording, "error", "dressGrid", ["gauge", "crossBack", "armholeDepth"]);
  }
  const bust = dressBust(inputs, block, rows.front);
  if (bust === false) return draftIssue(wording, "error", "dressApex", ["apexSpacing", "bust", "gauge"]);
  return { block, rows, bands, bust };
}

/** The errors of measurements that do not fit together as a dress, or bust points that do not fit the bodice. */
function proportionErrors({ measurements: m, table }: DressInputs, wording: GarmentWording): DraftIssue[] {
  const errors: DraftIssue[] = [];
  if (
    m.armholeDepth >= m.backWaistLength - 1 ||
    m.hipDepth >= m.skirtLength - 1 ||
    m.crossBack >= (m.bust + table.style.bustEase) / 2 ||
    m.crossBack < 5 ||
    m.armholeDepth < 3 ||
    m.backWaistLength < 7 ||
    m.skirtLength < 7
  ) {
    errors.push(
      draftIssue(wording, "error", "dressProportion", [
        "crossBack",
        "armholeDepth",
        "backWaistLength",
        "hipDepth",
        "skirtLength",
      ]),
    );
  }
  if (m.apexSpacing >= (m.bust + 1.5) / 2 - 2 || m.apexSpacing < 2) {
    errors.push(draftIssue(wording, "error", "dressApex", ["apexSpacing", "bust", "gauge"]));
  }
  return errors;
}

function frameOf(table: DressTable, wording: GarmentWording): ValidationFrame<DressInputs> {
  return {
    inputsOf: (input) => dressInputs(table, input),
    fits: table.fits,
    stitches: table.stitches,
    choicesOf: ({ fit, stitch }) => ({ fit, stitch }),
    choiceErrors: ({ cup }) => {
      const cups = table.style.cupExtraHeight;
      if (cup === undefined || (cups && Object.hasOwn(cups, cup))) return [];
      return [draftIssue(wording, "error", "dressCup", ["cup"])];
    },
    measurementsOf: (inputs) => inputs.measurements,
    maxMeasurement: MAX_MEASUREMENT,
    gaugeLimit: (stitches, rows) =>
      outside(stitches, GAUGE_LIMITS.stitches) || outside(rows, GAUGE_LIMITS.rows)
        ? draftIssue(wording, "error", "gaugeRange", ["gauge"], { sLo: 8, sHi: 40, rLo: 8, rHi: 48 })
        : undefined,
    // The dresses warn of no gauge inside their limits.
    usualGauge: GAUGE_LIMITS,
    plausibility: ({ measurements: m, size }) => {
      const own = dressPrefill(table, size);
      return (["bust", "waist", "hips"] as const).flatMap((field) => {
        const window = { lo: own[field] - USUAL_DISTANCE, hi: own[field] + USUAL_DISTANCE };
        return outside(m[field], window)
          ? [draftIssue(wording, "warning", "unlikelyAbsolute", [field], { value: m[field], ...window })]
          : [];
      });
    },
    blockErrors: (inputs) => proportionErrors(inputs, wording),
    geometryChecks: (inputs) => {
      const plan = dressPlan(inputs, wording);
      return { errors: "block" in plan ? [] : [plan], warnings: [] };
    },
  };
}

/** A dress's errors and warnings for an input. */
export function validateDress(table: DressTable, input: GarmentInput, wording: GarmentWording): DraftValidation {
  return validateInFrame(input, frameOf(table, wording), wording);
}
