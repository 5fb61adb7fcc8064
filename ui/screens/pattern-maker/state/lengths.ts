// Lengths as the user types and reads them: parsing typed text, showing a
// length in the chosen unit, and rewriting typed values when the unit changes.
import { roundDecimalExact } from "../../../garments";
import type { LengthUnit, PatternMakerState } from "./types";

export const CM_PER_INCH = 2.54;

/** The field that holds years, never a length. */
export const AGE_FIELD = "age";

const DECIMAL = /^(\d+(?:\.\d*)?|\.\d+)$/;
const FRACTION = /^(\d+)\/(\d+)$/;
const MIXED = /^(\d+)\s+(\d+)\/(\d+)$/;

/**
 * A typed number: a decimal (12, 12.5, .5), a mixed fraction (12 1/2) or a
 * fraction (25/2) whose denominator is above 0; a comma reads as a decimal
 * point. Anything else, and empty text, is not a number. The text is read,
 * never evaluated.
 */
export function parseLength(text: string): number {
  const trimmed = text.trim().replace(/,/g, ".");
  if (DECIMAL.test(trimmed)) return Number(trimmed);
  const mixed = MIXED.exec(trimmed);
  if (mixed) return Number(mixed[3]) > 0 ? Number(mixed[1]) + Number(mixed[2]) / Number(mixed[3]) : NaN;
  const fraction = FRACTION.exec(trimmed);
  if (fraction) return Number(fraction[2]) > 0 ? Number(fraction[1]) / Number(fraction[2]) : NaN;
  return NaN;
}

/**
 * A typed field's value in inches (years for the age): the exact inches
 * stored behind a converted text while the text and unit are unchanged,
 * else the text read in the current unit, centimetres divided by 2.54 to
 * 12 decimals.
 */
export function fieldValue(state: Pick<PatternMakerState, "typed" | "exact" | "unit">, field: string): number {
  const text = state.typed[field];
  if (text === undefined) return NaN;
  const value = parseLength(text);
  if (field === AGE_FIELD || !Number.isFinite(value)) return value;
  const exact = state.exact[field];
  if (exact && exact.unit === state.unit && exact.text === text) return exact.inches;
  return state.unit === "cm" ? roundDecimalExact(value / CM_PER_INCH, 12) : value;
}

/** A length for the eye: centimetres to 1 decimal, inches to 2 (trailing zeros dropped). */
export function lengthText(inches: number, unit: LengthUnit): string {
  return String(unit === "cm" ? roundDecimalExact(inches * CM_PER_INCH, 1) : roundDecimalExact(inches, 2));
}

/** A length in a summary: whole centimetres, or inches to the nearest half. */
export function summaryLengthText(inches: number, unit: LengthUnit): string {
  return String(unit === "cm" ? Math.round(inches * CM_PER_INCH) : Math.round(inches * 2) / 2);
}

/**
 * The state shown in another unit: every typed length that parses is
 * rewritten in it with at most 2 decimals, its exact inches kept beside
 * it, so that switching back and forth never drifts; the age and texts
 * that do not parse stay as typed.
 */
export function switchUnit(state: PatternMakerState, unit: LengthUnit): PatternMakerState {
  if (unit === state.unit) return state;
  const typed = { ...state.typed };
  const exact = { ...state.exact };
  for (const field of Object.keys(state.typed)) {
    if (field === AGE_FIELD) continue;
    const inches = fieldValue(state, field);
    if (!Number.isFinite(inches)) continue;
    const text = String(roundDecimalExact(unit === "cm" ? inches * CM_PER_INCH : inches, 2));
    typed[field] = text;
    exact[field] = { unit, text, inches };
  }
  return { ...state, unit, typed, exact };
}
