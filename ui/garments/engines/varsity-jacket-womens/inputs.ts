// What the women's jacket drafts from: the size's body record with the
// maker's own measurements over it, the cup, the body and rib gauges and
// the adjustments. The input comes from typing and from stored files, so
// only its own keys are read.
import { DraftError, ownValue, type GarmentInput } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { givenGauge } from "../shared";
import { unknownSizeMessage } from "../varsity-jacket-mens";
import { WOMENS_JACKET_BODY_FIELDS, WOMENS_JACKET_TABLE, type WomensJacketBodyField } from "./table";

export type WomensJacketMeasurements = Readonly<Record<WomensJacketBodyField, number>>;

export interface WomensJacketInputs {
  readonly size: string;
  /** The size's place in the table, for its graded values. */
  readonly sizeIndex: number;
  readonly fit: string;
  readonly stitch: string;
  readonly cup: string;
  /** The body measurements drafted from: the size's, each replaced by the maker's where given. */
  readonly measurements: WomensJacketMeasurements;
  readonly gauge: GarmentGauge;
  readonly ribGauge: GarmentGauge;
  readonly spi: number;
  readonly rpi: number;
  readonly ribSpi: number;
  readonly ribRpi: number;
  readonly lengthAdjust: number;
  readonly sleeveAdjust: number;
}

const sizeIndexOf = (size: unknown): number =>
  typeof size === "string" ? WOMENS_JACKET_TABLE.sizes.indexOf(size) : -1;

/** A size's measurements as the form starts from them, the apex spacing from `bust`. */
function sizeDefaults(size: string, bust: number): Record<WomensJacketBodyField, number> {
  const row = WOMENS_JACKET_TABLE.body[size];
  return {
    bust: row.bust,
    waist: row.waist,
    hips: row.hips,
    crossBack: row.crossBack,
    upperArm: row.upperArm,
    armholeDepth: row.armholeDepth,
    neckToWrist: WOMENS_JACKET_TABLE.range[size].neckToWrist[1],
    backWaistLength: row.backWaistLength,
    apexSpacing: 2 * WOMENS_JACKET_TABLE.bust.apexHalfSpacing * bust,
  };
}

/**
 * A size's measurements, as the measurement form starts from: the body record, the neck to wrist at the top
 * of its range and the bust points 0.2 × the bust apart. An unknown size is the DraftError "unknownSize".
 */
export function womensJacketPrefill(size: string): Record<WomensJacketBodyField, number> {
  if (sizeIndexOf(size) < 0) throw new DraftError("unknownSize", unknownSizeMessage(size), ["size"]);
  return sizeDefaults(size, WOMENS_JACKET_TABLE.body[size].bust);
}

/**
 * The drafting inputs of an input that passed the shared checks, or undefined when the table has no such
 * size. Without a bust-point spacing of the maker's, the bust points are 0.2 × the maker's bust apart.
 */
export function womensJacketInputs(input: GarmentInput): WomensJacketInputs | undefined {
  const size = ownValue(input, "size");
  const sizeIndex = sizeIndexOf(size);
  if (typeof size !== "string" || sizeIndex < 0) return undefined;
  const given = ownValue(input, "measurements");
  const bust = (ownValue(given, "bust") as number | undefined) ?? WOMENS_JACKET_TABLE.body[size].bust;
  const measurements = sizeDefaults(size, bust);
  for (const field of WOMENS_JACKET_BODY_FIELDS) {
    const value = ownValue(given, field);
    if (value !== undefined) measurements[field] = value as number;
  }
  const { gauge: defaultGauge, ribGauge: defaultRib } = WOMENS_JACKET_TABLE;
  const gauge = givenGauge(input, defaultGauge);
  const ribGauge: GarmentGauge = {
    stitchesPer4in: gauge.stitchesPer4in,
    rowsPer4in: (gauge.rowsPer4in * defaultRib.rowsPer4in) / defaultGauge.rowsPer4in,
  };
  return {
    size,
    sizeIndex,
    fit: (ownValue(input, "fit") as string | undefined) ?? "classic",
    stitch: (ownValue(input, "stitch") as string | undefined) ?? "sc",
    cup: (ownValue(input, "cup") as string | undefined) ?? WOMENS_JACKET_TABLE.bust.baseCup,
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
