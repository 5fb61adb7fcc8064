// What a dress drafts from: the size's body row with the maker's own
// measurements over it, the cup, the gauge and the skirt's revision. The
// input comes from typing and from stored files, so only its own keys are
// read.
import { ownValue, type GarmentInput } from "../../framework";
import { dressSizeRow } from "../../maths";
import type { GarmentGauge } from "../../sizes";
import { givenGauge } from "../shared";
import type { DressMeasurements } from "./block";
import { DRESS_BODY_FIELDS, type DressBodyField, type DressTable } from "./table";

export interface DressInputs {
  readonly table: DressTable;
  readonly size: string;
  readonly fit: string;
  readonly stitch: string;
  /** The sewing cup asked for, when one is. */
  readonly cup: string | undefined;
  readonly measurements: DressMeasurements;
  readonly gauge: GarmentGauge;
  readonly spi: number;
  readonly rpi: number;
  /** Revision 2: the bell skirt. */
  readonly bell: boolean;
}

/** A size's body measurements; an unknown size is the range error "Unknown dress size " and the size. */
export function dressPrefill(table: DressTable, size: string): Record<DressBodyField, number> {
  const { derived: _, ...row } = dressSizeRow(table.body, size);
  return row;
}

/** The drafting inputs of an input that passed the shared checks, or undefined for a size the table has not. */
export function dressInputs(table: DressTable, input: GarmentInput): DressInputs | undefined {
  const size = ownValue(input, "size");
  if (typeof size !== "string" || !table.sizes.includes(size)) return undefined;
  const measurements = dressPrefill(table, size);
  const given = ownValue(input, "measurements");
  for (const field of DRESS_BODY_FIELDS) {
    const value = ownValue(given, field);
    if (value !== undefined) measurements[field] = value as number;
  }
  const gauge = givenGauge(input, table.gauge);
  return {
    table,
    size,
    fit: (ownValue(input, "fit") as string | undefined) ?? "classic",
    stitch: (ownValue(input, "stitch") as string | undefined) ?? "sc",
    cup: ownValue(input, "cup") as string | undefined,
    measurements,
    gauge,
    spi: gauge.stitchesPer4in / 4,
    rpi: gauge.rowsPer4in / 4,
    bell: ownValue(input, "dressRevision") === 2,
  };
}
