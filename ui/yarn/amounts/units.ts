// Amounts are held in yards and inches; metres and centimetres are only for
// display and input, converted at the edge with these.

export const METERS_PER_YARD = 0.9144;
export const CM_PER_INCH = 2.54;
/** A count per 4 inches times this is the count per 10 cm. */
export const PER_10CM_PER_4IN = 10 / (4 * CM_PER_INCH);
/** The extra for tails when a chart sets none, in percent. */
export const DEFAULT_WASTE_PERCENT = 10;

export const yardsToMeters = (yards: number): number => yards * METERS_PER_YARD;
export const metersToYards = (meters: number): number => meters / METERS_PER_YARD;
export const per4inToPer10cm = (count: number): number => count * PER_10CM_PER_4IN;
export const per10cmToPer4in = (count: number): number => count / PER_10CM_PER_4IN;
