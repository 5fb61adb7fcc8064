// What the pattern maker's screens share: the house gauge and the length adjusters' steps.
import { roundDecimalExact } from "../maths";
import type { GarmentGauge } from "../sizes";

/** The gauge the screens start from. */
export const HOUSE_GAUGE: GarmentGauge = Object.freeze({ stitchesPer4in: 12, rowsPer4in: 15 });

export const LENGTH_ADJUST_STEP = 0.5;
export const LENGTH_ADJUST_LIMIT = 6;

/** A length adjustment kept within ±6 in, to 2 decimals; what is not a number is no adjustment. */
export function clampLengthAdjust(value: number): number {
  if (!Number.isFinite(value)) return 0;
  return roundDecimalExact(Math.min(LENGTH_ADJUST_LIMIT, Math.max(-LENGTH_ADJUST_LIMIT, value)), 2);
}

/** The adjustment one step up (1) or down (-1). */
export const stepLengthAdjust = (value: number, direction: 1 | -1): number =>
  clampLengthAdjust(value + direction * LENGTH_ADJUST_STEP);
