// What a cardigan drafts from: the size's row of the table, the body
// measurements with the maker's own in place of the size's, the hood and
// pocket choices with the head measurements a hood needs, the gauges and the
// adjustments. Only the input's own keys are read.
import { ownValue, type GarmentInput } from "../../framework";
import { bodyDefaults, gaugesOf, measurementsOver, type MensPulloverInputs } from "../pullover-sweater-mens";
import { unknownSizeMessage } from "../varsity-jacket-mens";
import { CARDIGAN_BODY_FIELDS, MENS_CARDIGAN_TABLE, type CardiganBodyField } from "./table";

export type CardiganMeasurements = Readonly<Record<CardiganBodyField, number>>;

export interface CardiganInputs extends MensPulloverInputs {
  /** The size's own measurements: an upper arm larger than the size's may deepen the armhole. */
  readonly defaults: CardiganMeasurements;
  /** The hood (the shared checks refuse anything but a boolean), and the head it is drafted for. */
  readonly hood: boolean;
  readonly headCircumference: number;
  readonly crownToNeck: number;
  readonly pockets: boolean;
}

const sizeIndexOf = (size: unknown): number =>
  typeof size === "string" ? MENS_CARDIGAN_TABLE.sizes.indexOf(size) : -1;

const sizeDefaults = (size: string) => bodyDefaults(MENS_CARDIGAN_TABLE.body[size]);

/**
 * A size's measurements: the chest and cross back at the middle of their ranges, the others at the
 * top; a hooded cardigan's add the head. An unknown size is a `RangeError`.
 */
export function cardiganPrefill(size: string, hood: boolean): Record<string, number> {
  if (sizeIndexOf(size) < 0) throw new RangeError(unknownSizeMessage(size));
  const { headCircumference, crownToNeck } = MENS_CARDIGAN_TABLE.constants;
  return { ...sizeDefaults(size), ...(hood && { headCircumference, crownToNeck }) };
}

/**
 * The drafting inputs of an input that passed the shared checks, or undefined for a size the table has
 * not. `hood` forces the hood on, as the hooded cardigan does.
 */
export function cardiganInputs(input: GarmentInput, hood: boolean): CardiganInputs | undefined {
  const size = ownValue(input, "size");
  const sizeIndex = sizeIndexOf(size);
  if (typeof size !== "string" || sizeIndex < 0) return undefined;
  const { constants } = MENS_CARDIGAN_TABLE;
  const defaults = sizeDefaults(size);
  const given = ownValue(input, "measurements");
  const head = ownValue(given, "headCircumference");
  const crown = ownValue(given, "crownToNeck");
  return {
    size,
    sizeIndex,
    fit: (ownValue(input, "fit") as string | undefined) ?? "classic",
    stitch: (ownValue(input, "stitch") as string | undefined) ?? "sc",
    defaults,
    measurements: measurementsOver(input, CARDIGAN_BODY_FIELDS, defaults),
    hood: hood || ownValue(input, "hood") === true,
    headCircumference: (head as number | undefined) ?? constants.headCircumference,
    crownToNeck: (crown as number | undefined) ?? constants.crownToNeck,
    pockets: ownValue(input, "pockets") !== false,
    ...gaugesOf(input, MENS_CARDIGAN_TABLE.gauge, MENS_CARDIGAN_TABLE.ribGauge),
    lengthAdjust: (ownValue(input, "lengthAdjust") as number | undefined) ?? 0,
    sleeveAdjust: (ownValue(input, "sleeveAdjust") as number | undefined) ?? 0,
  };
}
