// What the pullover drafts from: the size's row of the table, the body
// measurements with the maker's own in place of the size's, the body and
// rib gauges and the adjustments. Only the input's own keys are read.
import type { GarmentInput } from "../../framework";
import { basicInputs, measurementsOver, type GarmentBasics } from "../shared";
import { bodyDefaults, unknownSizeMessage } from "../varsity-jacket-mens";
import { MENS_PULLOVER_BODY_FIELDS, MENS_PULLOVER_TABLE, type MensPulloverBodyField } from "./table";

export type MensPulloverMeasurements = Readonly<Record<MensPulloverBodyField, number>>;

export interface MensPulloverInputs extends GarmentBasics {
  /** The body measurements drafted from: the size's, each replaced by the maker's where given. */
  readonly measurements: MensPulloverMeasurements;
}

const sizeIndexOf = (size: unknown): number =>
  typeof size === "string" ? MENS_PULLOVER_TABLE.sizes.indexOf(size) : -1;

/** A size's body measurements, as the measurement form starts from. An unknown size is a `RangeError`. */
export function mensPulloverPrefill(size: string): Record<MensPulloverBodyField, number> {
  if (sizeIndexOf(size) < 0) throw new RangeError(unknownSizeMessage(size));
  return bodyDefaults(MENS_PULLOVER_TABLE.body[size]);
}

/** The drafting inputs of an input that passed the shared checks, or undefined for a size the table has not. */
export function mensPulloverInputs(input: GarmentInput): MensPulloverInputs | undefined {
  const basics = basicInputs(input, MENS_PULLOVER_TABLE.sizes, MENS_PULLOVER_TABLE.gauge, MENS_PULLOVER_TABLE.ribGauge);
  return (
    basics && {
      ...basics,
      measurements: measurementsOver(input, MENS_PULLOVER_BODY_FIELDS, mensPulloverPrefill(basics.size)),
    }
  );
}
