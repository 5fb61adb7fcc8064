// What the pullover drafts from: the size's row of the table, the body
// measurements with the maker's own in place of the size's, the body and
// rib gauges and the adjustments. Only the input's own keys are read.
import { ownValue, type GarmentInput } from "../../framework";
import type { BodyValue, GarmentGauge } from "../../sizes";
import { rangeMidpoint, rangeTop, unknownSizeMessage } from "../varsity-jacket-mens";
import { MENS_PULLOVER_BODY_FIELDS, MENS_PULLOVER_TABLE, type MensPulloverBodyField } from "./table";

export type MensPulloverMeasurements = Readonly<Record<MensPulloverBodyField, number>>;

export interface MensPulloverInputs {
  readonly size: string;
  /** The size's place in the table, for its graded values. */
  readonly sizeIndex: number;
  readonly fit: string;
  readonly stitch: string;
  /** The body measurements drafted from: the size's, each replaced by the maker's where given. */
  readonly measurements: MensPulloverMeasurements;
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

const sizeIndexOf = (size: unknown): number =>
  typeof size === "string" ? MENS_PULLOVER_TABLE.sizes.indexOf(size) : -1;

/**
 * The measurements of a row of men's body ranges: the chest and cross back at the middle of their
 * ranges, the armhole depth, neck to wrist, waist and hips at the top, the upper arm as given.
 */
export function bodyDefaults(row: Readonly<Record<MensPulloverBodyField, BodyValue>>) {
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

/** A size's body measurements, as the measurement form starts from. An unknown size is a `RangeError`. */
export function mensPulloverPrefill(size: string): Record<MensPulloverBodyField, number> {
  if (sizeIndexOf(size) < 0) throw new RangeError(unknownSizeMessage(size));
  return bodyDefaults(MENS_PULLOVER_TABLE.body[size]);
}

/** The body and rib gauges of an input: a gauge it gives replaces the default whole, copied as it stands. */
export function gaugesOf(input: GarmentInput, fallback: GarmentGauge, rib: GarmentGauge) {
  const given = ownValue(input, "gauge");
  const gauge: GarmentGauge =
    given === undefined
      ? { ...fallback }
      : {
          stitchesPer4in: ownValue(given, "stitchesPer4in") as number,
          rowsPer4in: ownValue(given, "rowsPer4in") as number,
        };
  // The rib has the body's stitches; its rows scale with the body's.
  const ribGauge: GarmentGauge = {
    stitchesPer4in: gauge.stitchesPer4in,
    rowsPer4in: (gauge.rowsPer4in * rib.rowsPer4in) / fallback.rowsPer4in,
  };
  return {
    gauge,
    ribGauge,
    spi: gauge.stitchesPer4in / 4,
    rpi: gauge.rowsPer4in / 4,
    ribSpi: ribGauge.stitchesPer4in / 4,
    ribRpi: ribGauge.rowsPer4in / 4,
  };
}

/** The maker's value of each field over the size's own. */
export function measurementsOver<F extends string>(
  input: GarmentInput,
  fields: readonly F[],
  defaults: Record<F, number>,
): Record<F, number> {
  const given = ownValue(input, "measurements");
  const measurements = { ...defaults };
  for (const field of fields) {
    const value = ownValue(given, field);
    if (value !== undefined) measurements[field] = value as number;
  }
  return measurements;
}

/** The drafting inputs of an input that passed the shared checks, or undefined for a size the table has not. */
export function mensPulloverInputs(input: GarmentInput): MensPulloverInputs | undefined {
  const size = ownValue(input, "size");
  const sizeIndex = sizeIndexOf(size);
  if (typeof size !== "string" || sizeIndex < 0) return undefined;
  return {
    size,
    sizeIndex,
    fit: (ownValue(input, "fit") as string | undefined) ?? "classic",
    stitch: (ownValue(input, "stitch") as string | undefined) ?? "sc",
    measurements: measurementsOver(input, MENS_PULLOVER_BODY_FIELDS, mensPulloverPrefill(size)),
    ...gaugesOf(input, MENS_PULLOVER_TABLE.gauge, MENS_PULLOVER_TABLE.ribGauge),
    lengthAdjust: (ownValue(input, "lengthAdjust") as number | undefined) ?? 0,
    sleeveAdjust: (ownValue(input, "sleeveAdjust") as number | undefined) ?? 0,
  };
}
