// What a poncho drafts from: the shape and construction, the size, fit and
// stitch, the five measurements (the size's unless the maker gives them),
// the gauge, the length adjustment and, for the circle, whether it has its
// neck band. Read by own keys only; validation judges what is read.
import { DraftError, measurementsUsed, ownValue, type GarmentInput } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { PONCHO_TABLE, ponchoSizeOf, type PonchoConstruction, type PonchoShape, type PonchoSizeRow } from "./table";

export const PONCHO_FIELDS = ["headCircumference", "crossBack", "neckToWrist", "backWaistLength", "chest"] as const;
export type PonchoField = (typeof PONCHO_FIELDS)[number];

export interface PonchoKind {
  readonly shape: PonchoShape;
  readonly construction: PonchoConstruction;
}

export interface PonchoInputs extends PonchoKind {
  readonly size: PonchoSizeRow;
  readonly fit: unknown;
  readonly stitch: unknown;
  readonly measurements: Readonly<Record<PonchoField, unknown>>;
  /** Undefined when the input gives none: the default gauge. */
  readonly gauge: unknown;
  readonly lengthAdjust: number;
  readonly neckBand: boolean;
}

/** Inputs whose every value validation has accepted. */
export interface CheckedPonchoInputs extends PonchoKind {
  readonly size: PonchoSizeRow;
  readonly measurements: Readonly<Record<PonchoField, number>>;
  /** The head drafted for: the maker's, never below the top of the size's head band. */
  readonly head: number;
  readonly gauge: GarmentGauge;
  readonly spi: number;
  readonly rpi: number;
  readonly lengthAdjust: number;
  readonly neckBand: boolean;
}

/** The body measurements of a size, the head at the top of its band; an unknown size fails naming shape and size. */
export function ponchoPrefill(shape: PonchoShape, size: string): Record<PonchoField, number> {
  const row = ponchoSizeOf(shape, size);
  if (!row) throw new DraftError("unknownSize", `There is no ${shape} poncho size called ${size}.`, ["size"]);
  return {
    headCircumference: row.headHigh,
    crossBack: row.crossBack,
    neckToWrist: row.neckToWrist,
    backWaistLength: row.backWaistLength,
    chest: row.chest,
  };
}

/** The inputs of a size the shape has; nothing for another size. */
export function ponchoInputs(kind: PonchoKind, input: GarmentInput): PonchoInputs | undefined {
  const size = ponchoSizeOf(kind.shape, ownValue(input, "size"));
  if (!size) return undefined;
  const given = ownValue(input, "measurements");
  const prefill = ponchoPrefill(kind.shape, size.code);
  const measurements = Object.fromEntries(
    PONCHO_FIELDS.map((field) => [field, ownValue(given, field) ?? prefill[field]]),
  ) as Record<PonchoField, unknown>;
  return {
    ...kind,
    size,
    fit: ownValue(input, "fit") ?? "open",
    stitch: ownValue(input, "stitch") ?? "dc",
    measurements,
    gauge: ownValue(input, "gauge"),
    // The shared check has refused an adjustment that is not a number and a band switch that is not one.
    lengthAdjust: (ownValue(input, "lengthAdjust") as number | undefined) ?? 0,
    neckBand: ownValue(input, "neckBand") !== false,
  };
}

/** The drafting values of inputs validation has accepted. */
export function checkedPonchoInputs(inputs: PonchoInputs): CheckedPonchoInputs {
  const gauge = (inputs.gauge as GarmentGauge | undefined) ?? PONCHO_TABLE.gauge;
  const measurements = inputs.measurements as Record<PonchoField, number>;
  return {
    shape: inputs.shape,
    construction: inputs.construction,
    size: inputs.size,
    measurements,
    head: Math.max(measurements.headCircumference, inputs.size.headHigh),
    gauge: { stitchesPer4in: gauge.stitchesPer4in, rowsPer4in: gauge.rowsPer4in },
    spi: gauge.stitchesPer4in / 4,
    rpi: gauge.rowsPer4in / 4,
    lengthAdjust: inputs.lengthAdjust,
    neckBand: inputs.neckBand,
  };
}

/** The measurements a draft records: the size's, with the maker's over them. */
export const ponchoMeasurementsUsed = (inputs: CheckedPonchoInputs, input: GarmentInput) =>
  measurementsUsed(ponchoPrefill(inputs.shape, inputs.size.code), input);
