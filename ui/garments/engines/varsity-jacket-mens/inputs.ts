// What the jacket drafts from: the size's row of the table, the fit's ease,
// the body measurements with the maker's own in place of the size's, the
// body and rib gauges and the adjustments. The input comes from typing and
// from stored files, so only its own keys are read.
import type { GarmentInput } from "../../framework";
import type { BodyValue } from "../../sizes";
import { basicInputs, measurementsOver, type GarmentBasics } from "../shared";
import { MENS_JACKET_BODY_FIELDS, MENS_JACKET_TABLE, type MensJacketBodyField } from "./table";

export type MensJacketMeasurements = Readonly<Record<MensJacketBodyField, number>>;

export interface MensJacketInputs extends GarmentBasics {
  /** Chest ease in inches. */
  readonly ease: number;
  /** The size's own body measurements. */
  readonly defaults: MensJacketMeasurements;
  /** The body measurements drafted from: the size's, each replaced by the maker's where given. */
  readonly measurements: MensJacketMeasurements;
}

/** The middle and the top of a body value's range; a single value is both. */
export const rangeMidpoint = (value: BodyValue) => (typeof value === "number" ? value : (value[0] + value[1]) / 2);
export const rangeTop = (value: BodyValue) => (typeof value === "number" ? value : value[1]);

/** The way the message of an unknown size reads, wherever it is refused. */
export const unknownSizeMessage = (size: string) => `Unknown size "${size}".`;

/** The size's place in the table, or −1 for a size it has not. */
const sizeIndexOf = (size: unknown): number => (typeof size === "string" ? MENS_JACKET_TABLE.sizes.indexOf(size) : -1);

/**
 * The measurements of a row of men's body ranges: the chest, cross back and upper arm at the middle of
 * their ranges, the armhole depth, neck to wrist, waist and hips at the top.
 */
export function bodyDefaults(row: Readonly<Record<MensJacketBodyField, BodyValue>>) {
  return {
    chest: rangeMidpoint(row.chest),
    waist: rangeTop(row.waist),
    hips: rangeTop(row.hips),
    crossBack: rangeMidpoint(row.crossBack),
    upperArm: rangeMidpoint(row.upperArm),
    armholeDepth: rangeTop(row.armholeDepth),
    neckToWrist: rangeTop(row.neckToWrist),
  };
}

/** The defaults of a size of the table. */
const sizeDefaults = (size: string): Record<MensJacketBodyField, number> => bodyDefaults(MENS_JACKET_TABLE.body[size]);

/**
 * A size's body measurements, as the measurement form starts from: the chest and cross back at the
 * middle of their ranges, the others at the top. An unknown size is a `RangeError`.
 */
export function mensJacketPrefill(size: string): Record<MensJacketBodyField, number> {
  if (sizeIndexOf(size) < 0) throw new RangeError(unknownSizeMessage(size));
  return sizeDefaults(size);
}

/**
 * The drafting inputs of an input that passed the shared checks, or undefined when the table has no
 * such size. A gauge the input gives replaces the default whole; it is copied as it stands, and
 * validation judges it.
 */
export function mensJacketInputs(input: GarmentInput): MensJacketInputs | undefined {
  const { sizes, gauge, ribGauge, constants, fits } = MENS_JACKET_TABLE;
  const basics = basicInputs(input, sizes, gauge, ribGauge);
  if (!basics) return undefined;
  const defaults = sizeDefaults(basics.size);
  return {
    ...basics,
    ease: fits.find((known) => known.id === basics.fit)?.ease ?? constants.unknownFitEase,
    defaults,
    measurements: measurementsOver(input, MENS_JACKET_BODY_FIELDS, defaults),
  };
}
