// What the sweater and jacket engines read of an input alike: the size and
// its place in the table, the fit and stitch, the body and rib gauges, the
// maker's measurements over the size's and the length and sleeve
// adjustments. The input comes from typing and from stored files, so only
// its own keys are read.
import { ownValue, type GarmentInput } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { givenGauge } from "./gauge";

/** The body and rib gauges, with stitches and rows per inch of each. */
export interface GarmentGauges {
  readonly gauge: GarmentGauge;
  /** The rib's stitches are the body's; its rows scale with the body's. */
  readonly ribGauge: GarmentGauge;
  /** Stitches and rows per inch, of the body and of the rib. */
  readonly spi: number;
  readonly rpi: number;
  readonly ribSpi: number;
  readonly ribRpi: number;
}

/** What the drafting inputs of every sweater and jacket hold beside their own. */
export interface GarmentBasics extends GarmentGauges {
  readonly size: string;
  /** The size's place in the table, for its graded values. */
  readonly sizeIndex: number;
  readonly fit: string;
  readonly stitch: string;
  readonly lengthAdjust: number;
  readonly sleeveAdjust: number;
}

/** The body and rib gauges of an input: a gauge it gives replaces the default whole, copied as it stands. */
export function gaugesOf(input: GarmentInput, fallback: GarmentGauge, rib: GarmentGauge): GarmentGauges {
  const gauge = givenGauge(input, fallback);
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

/**
 * The size, fit, stitch, gauges and adjustments of an input that passed the shared checks, or undefined
 * for a size not in `sizes`. The fit is "classic" and the stitch "sc" unless the input gives its own.
 */
export function basicInputs(
  input: GarmentInput,
  sizes: readonly string[],
  gauge: GarmentGauge,
  ribGauge: GarmentGauge,
): GarmentBasics | undefined {
  const size = ownValue(input, "size");
  const sizeIndex = typeof size === "string" ? sizes.indexOf(size) : -1;
  if (typeof size !== "string" || sizeIndex < 0) return undefined;
  return {
    size,
    sizeIndex,
    fit: (ownValue(input, "fit") as string | undefined) ?? "classic",
    stitch: (ownValue(input, "stitch") as string | undefined) ?? "sc",
    ...gaugesOf(input, gauge, ribGauge),
    lengthAdjust: (ownValue(input, "lengthAdjust") as number | undefined) ?? 0,
    sleeveAdjust: (ownValue(input, "sleeveAdjust") as number | undefined) ?? 0,
  };
}
