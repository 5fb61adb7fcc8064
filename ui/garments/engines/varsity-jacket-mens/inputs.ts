// What the jacket drafts from: the size's row of the table, the fit's ease,
// the body measurements with the maker's own in place of the size's, the
// body and rib gauges and the adjustments. The input comes from typing and
// from stored files, so only its own keys are read.
import { ownValue, type GarmentInput } from "../../framework";
import type { BodyValue, GarmentGauge } from "../../sizes";
import { givenGauge } from "../shared";
import { MENS_JACKET_BODY_FIELDS, MENS_JACKET_TABLE, type MensJacketBodyField } from "./table";

export type MensJacketMeasurements = Readonly<Record<MensJacketBodyField, number>>;

export interface MensJacketInputs {
  readonly size: string;
  /** The size's place in the table, for its graded values. */
  readonly sizeIndex: number;
  readonly fit: string;
  /** Chest ease in inches. */
  readonly ease: number;
  readonly stitch: string;
  /** The size's own body measurements. */
  readonly defaults: MensJacketMeasurements;
  /** The body measurements drafted from: the size's, each replaced by the maker's where given. */
  readonly measurements: MensJacketMeasurements;
  readonly gauge: GarmentGauge;
  readonly ribGauge: GarmentGauge;
  /** Stitches and rows per inch, of the body and of the rib. */
  readonly spi: number;
  readonly rpi: number;
  readonly ribSpi: number;
  readonly ribRpi: number;
  readonly lengthAdjust: number;
  readonly sleeveAdjust: number;
}

/** The middle and the top of a body value's range; a single value is both. */
export const rangeMidpoint = (value: BodyValue) => (typeof value === "number" ? value : (value[0] + value[1]) / 2);
export const rangeTop = (value: BodyValue) => (typeof value === "number" ? value : value[1]);

/** The way the message of an unknown size reads, wherever it is refused. */
export const unknownSizeMessage = (size: string) => `Unknown size "${size}".`;

/** The size's place in the table, or −1 for a size it has not. */
const sizeIndexOf = (size: unknown): number => (typeof size === "string" ? MENS_JACKET_TABLE.sizes.indexOf(size) : -1);

/** The defaults of a size of the table. */
function sizeDefaults(size: string): Record<MensJacketBodyField, number> {
  const row = MENS_JACKET_TABLE.body[size];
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
  const size = ownValue(input, "size");
  const sizeIndex = sizeIndexOf(size);
  if (typeof size !== "string" || sizeIndex < 0) return undefined;
  const { constants, fits } = MENS_JACKET_TABLE;
  const fit = (ownValue(input, "fit") as string | undefined) ?? "classic";
  const defaults = sizeDefaults(size);
  const given = ownValue(input, "measurements");
  const measurements = { ...defaults };
  for (const field of MENS_JACKET_BODY_FIELDS) {
    const value = ownValue(given, field);
    if (value !== undefined) measurements[field] = value as number;
  }
  const gauge = givenGauge(input, MENS_JACKET_TABLE.gauge);
  const ribGauge: GarmentGauge = {
    stitchesPer4in: gauge.stitchesPer4in,
    rowsPer4in: (gauge.rowsPer4in * MENS_JACKET_TABLE.ribGauge.rowsPer4in) / MENS_JACKET_TABLE.gauge.rowsPer4in,
  };
  return {
    size,
    sizeIndex,
    fit,
    ease: fits.find((known) => known.id === fit)?.ease ?? constants.unknownFitEase,
    stitch: (ownValue(input, "stitch") as string | undefined) ?? "sc",
    defaults,
    measurements,
    gauge,
    ribGauge,
    spi: gauge.stitchesPer4in / 4,
    rpi: gauge.rowsPer4in / 4,
    ribSpi: ribGauge.stitchesPer4in / 4,
    ribRpi: ribGauge.rowsPer4in / 4,
    lengthAdjust: (ownValue(input, "lengthAdjust") as number | undefined) ?? 0,
    sleeveAdjust: (ownValue(input, "sleeveAdjust") as number | undefined) ?? 0,
  };
}
