// What the hoodie drafts from: the size's row of the table with the maker's
// own measurements in its place, the gauge and the rib gauge worked out from
// it, the adjustments and the four lettering texts. The input comes from
// typing and from stored files, so only its own keys are read.
import { ownValue, type GarmentInput } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { basicInputs, measurementsOver, type GarmentBasics } from "../shared";
import { unknownSizeMessage } from "../varsity-jacket-mens";
import { letterField } from "./lettering";
import { HOODIE_BODY_FIELDS, HOODIE_TABLE, LETTER_AREAS, type HoodieBodyField, type LetterArea } from "./table";

export type HoodieMeasurements = Readonly<Record<HoodieBodyField, number>>;

export interface HoodieInputs extends GarmentBasics {
  readonly measurements: HoodieMeasurements;
  /** The letters of each area as typed (a field that is not text counts as none). */
  readonly letters: Readonly<Record<LetterArea, string>>;
}

/** The rib's rows are the body's times the rib row ratio. */
const RIB_GAUGE: GarmentGauge = {
  stitchesPer4in: HOODIE_TABLE.gauge.stitchesPer4in,
  rowsPer4in: HOODIE_TABLE.gauge.rowsPer4in * HOODIE_TABLE.constants.ribRowRatio,
};

const sizeIndexOf = (size: unknown): number => (typeof size === "string" ? HOODIE_TABLE.sizes.indexOf(size) : -1);

/** A size's row of the table as plain numbers. */
const sizeValues = (size: string) =>
  Object.fromEntries(HOODIE_BODY_FIELDS.map((field) => [field, HOODIE_TABLE.body[size][field]])) as Record<
    HoodieBodyField,
    number
  >;

/** A size's body measurements, as the measurement form starts from. An unknown size is a `RangeError`. */
export function hoodiePrefill(size: string): Record<HoodieBodyField, number> {
  if (sizeIndexOf(size) < 0) throw new RangeError(unknownSizeMessage(size));
  return sizeValues(size);
}

/** The drafting inputs of an input, or undefined for a size the table has not. The gauge is judged by validation. */
export function hoodieInputs(input: GarmentInput): HoodieInputs | undefined {
  const basics = basicInputs(input, HOODIE_TABLE.sizes, HOODIE_TABLE.gauge, RIB_GAUGE);
  if (!basics) return undefined;
  const letters = Object.fromEntries(
    LETTER_AREAS.map((area) => {
      const text = ownValue(input, letterField(area));
      return [area, typeof text === "string" ? text : ""];
    }),
  ) as Record<LetterArea, string>;
  return { ...basics, measurements: measurementsOver(input, HOODIE_BODY_FIELDS, sizeValues(basics.size)), letters };
}
