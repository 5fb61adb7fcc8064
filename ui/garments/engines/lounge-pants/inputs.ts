// What a pair of lounge pants drafts from: the size's body (and, for adults,
// its crotch and heel checks) with the maker's own measurements over it, the
// fit, stitch, gauge and the drawstring. The input comes from typing and from
// stored files, so only its own keys are read; validation judges them.
import { ownValue, type GarmentInput } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { PANTS_TABLE, type PantsRange } from "./table";

export interface PantsInputs {
  readonly range: PantsRange;
  readonly size: string;
  readonly fit: unknown;
  readonly stitch: unknown;
  /** The size's own values of every field, and the values drafted from: the maker's where given. */
  readonly defaults: Readonly<Record<string, number>>;
  readonly measurements: Readonly<Record<string, number>>;
  /** The gauge as given (the default where none is); validation judges it. */
  readonly gauge: { readonly stitchesPer4in: unknown; readonly rowsPer4in: unknown };
  readonly drawstring: unknown;
}

/** Inputs whose every value validation has accepted. */
export interface CheckedPantsInputs extends PantsInputs {
  readonly gauge: GarmentGauge;
  readonly ribGauge: GarmentGauge;
  readonly spi: number;
  readonly rpi: number;
  readonly ribRpi: number;
  readonly drawstring: boolean;
}

const PANTS_NAMES: Readonly<Record<PantsRange, string>> = {
  adult: "adult lounge pants",
  kids: "children's lounge pants",
};

/** The size's values of the range's fields: the body, and for adults the crotch and heel checks. */
function sizeDefaults(range: PantsRange, size: string): Record<string, number> {
  const table = PANTS_TABLE.ranges[range];
  const values: Readonly<Record<string, number>> = { ...table.body.rows[size], ...table.checks?.rows[size] };
  return Object.fromEntries(table.fields.map((field) => [field, values[field]]));
}

const offers = (range: PantsRange, size: unknown): size is string =>
  typeof size === "string" && PANTS_TABLE.ranges[range].sizes.includes(size);

/** A size's measurements, as the measurement form starts from. An unknown size is a `RangeError`. */
export function pantsPrefill(range: PantsRange, size: string): Record<string, number> {
  if (!offers(range, size)) throw new RangeError(`There is no size "${String(size)}" of ${PANTS_NAMES[range]}.`);
  return sizeDefaults(range, size);
}

/** The inputs read from an input of a size the range has; nothing for any other size. */
export function pantsInputs(range: PantsRange, input: GarmentInput): PantsInputs | undefined {
  const size = ownValue(input, "size");
  if (!offers(range, size)) return undefined;
  const defaults = sizeDefaults(range, size);
  const given = ownValue(input, "measurements");
  const measurements = { ...defaults };
  for (const field of PANTS_TABLE.ranges[range].fields) {
    const value = ownValue(given, field);
    if (value !== undefined) measurements[field] = value as number;
  }
  const gauge = ownValue(input, "gauge");
  return {
    range,
    size,
    fit: ownValue(input, "fit") ?? "classic",
    stitch: ownValue(input, "stitch") ?? "sc",
    defaults,
    measurements,
    gauge:
      gauge === undefined
        ? { ...PANTS_TABLE.gauge }
        : { stitchesPer4in: ownValue(gauge, "stitchesPer4in"), rowsPer4in: ownValue(gauge, "rowsPer4in") },
    drawstring: ownValue(input, "drawstring"),
  };
}

/** The inputs once validated: the gauges as numbers, the rib's rows 1.25 times the body's. */
export function checkedPantsInputs(inputs: PantsInputs): CheckedPantsInputs {
  const gauge = inputs.gauge as GarmentGauge;
  const ribGauge = { stitchesPer4in: gauge.stitchesPer4in, rowsPer4in: gauge.rowsPer4in * PANTS_TABLE.ribRows };
  return {
    ...inputs,
    gauge: { ...gauge },
    ribGauge,
    spi: gauge.stitchesPer4in / 4,
    rpi: gauge.rowsPer4in / 4,
    ribRpi: ribGauge.rowsPer4in / 4,
    drawstring: inputs.drawstring === true,
  };
}
