// The overalls' validation: errors only, each without params (its message
// filled with the field, size, fit and stitch), in order: the shared
// checks, the size, fit and stitch, any drawstring, the measurements, the
// gauge and how the measurements fit together; then, when nothing failed,
// the pieces' chart limits, the bib and the side opening's entry.
import {
  draftIssue,
  ownValue,
  validateGarmentInput,
  type DraftIssue,
  type DraftValidation,
  type GarmentInput,
} from "../../framework";
import type { GarmentWording } from "../../wording";
import { openEntry, overallsLengths, type CheckedOverallsInputs } from "./geometry";
import { overallsPieceSizes } from "./pieces";
import { OVERALLS_TABLE, type OverallsBody, type OverallsRange } from "./table";

export type { CheckedOverallsInputs };

/** What the overalls draft from, read by own keys; validation judges it. */
export interface OverallsInputs {
  readonly range: OverallsRange;
  readonly size: string;
  readonly fit: unknown;
  readonly stitch: unknown;
  readonly measurements: Readonly<Record<string, unknown>>;
  readonly gauge: { readonly stitchesPer4in: unknown; readonly rowsPer4in: unknown };
  readonly drawstring: unknown;
}

/** A size's body measurements. An unknown size is a `RangeError`. */
export function overallsPrefill(range: OverallsRange, size: string): Record<string, number> {
  const rows = OVERALLS_TABLE.ranges[range].body.rows;
  if (!Object.hasOwn(rows, size)) {
    throw new RangeError(
      `There is no size "${String(size)}" of ${range === "adult" ? "overalls" : "children's overalls"}.`,
    );
  }
  return { ...rows[size] };
}

export function overallsInputs(range: OverallsRange, input: GarmentInput): OverallsInputs | undefined {
  const size = ownValue(input, "size");
  if (typeof size !== "string" || !OVERALLS_TABLE.ranges[range].sizes.includes(size)) return undefined;
  const given = ownValue(input, "measurements");
  const measurements: Record<string, unknown> = overallsPrefill(range, size);
  for (const field of Object.keys(measurements)) {
    const value = ownValue(given, field);
    if (value !== undefined) measurements[field] = value;
  }
  const gauge = ownValue(input, "gauge");
  return {
    range,
    size,
    fit: ownValue(input, "fit") ?? "classic",
    stitch: ownValue(input, "stitch") ?? "sc",
    measurements,
    gauge:
      gauge === undefined
        ? { ...OVERALLS_TABLE.gauge }
        : { stitchesPer4in: ownValue(gauge, "stitchesPer4in"), rowsPer4in: ownValue(gauge, "rowsPer4in") },
    drawstring: ownValue(input, "drawstring"),
  };
}

const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const inside = (value: number, { lo, hi }: { readonly lo: number; readonly hi: number }) => value >= lo && value <= hi;

/** The overalls' errors for an input, and the checked inputs when there are none. */
export function checkOveralls(
  range: OverallsRange,
  input: GarmentInput,
  wording: GarmentWording,
): { readonly validation: DraftValidation; readonly inputs?: CheckedOverallsInputs } {
  const shared = validateGarmentInput(input, wording);
  if (shared) return { validation: shared };
  const read = overallsInputs(range, input);
  const size = ownValue(input, "size");
  const words = {
    size: typeof size === "string" ? size : "",
    fit: String(read?.fit ?? ""),
    stitch: String(read?.stitch ?? ""),
  };
  const issue = (code: string, fields: readonly string[]): DraftIssue => ({
    ...draftIssue(wording, "error", code, fields, words),
    params: {},
  });
  const stop = (...errors: DraftIssue[]) => ({ validation: { errors, warnings: [] } });
  if (!read) return stop(issue("unknownSize", ["size"]));
  const table = OVERALLS_TABLE.ranges[range];
  const errors: DraftIssue[] = [];
  if (!table.fits.some((fit) => fit.available && fit.id === read.fit)) errors.push(issue("fitUnavailable", ["fit"]));
  if (!OVERALLS_TABLE.stitches.some((stitch) => stitch.id === read.stitch))
    errors.push(issue("stitchUnavailable", ["stitch"]));
  if (read.drawstring !== undefined) errors.push(issue("overallsCord", ["drawstring"]));
  const m = read.measurements;
  for (const [field, value] of Object.entries(m)) {
    const max = field === "waist" || field === "hip" ? OVERALLS_TABLE.maxGirth : OVERALLS_TABLE.maxLength;
    if (!isNumber(value) || value <= 0 || value > max) errors.push(issue("overallsMeasurement", [field]));
  }
  const { stitchesPer4in: stitches, rowsPer4in: rows } = read.gauge;
  const limit = OVERALLS_TABLE.gaugeLimit;
  if (!isNumber(stitches) || !isNumber(rows) || !inside(stitches, limit.stitches) || !inside(rows, limit.rows)) {
    errors.push(issue("pantsGaugeLimit", ["gauge"]));
  }
  if (errors.length > 0) return stop(...errors);
  const body = m as OverallsBody;
  const geometry = ["waist", "hip", "rise", "inseam"];
  if (
    body.waist > body.hip + 4 ||
    body.rise < 4 ||
    body.rise > body.hip / 2 ||
    body.inseam < table.constants.cuffDepth + 2
  ) {
    return stop(issue("overallsGeometry", geometry));
  }
  const gauge = { stitchesPer4in: stitches as number, rowsPer4in: rows as number };
  const ribGauge = { stitchesPer4in: gauge.stitchesPer4in, rowsPer4in: gauge.rowsPer4in * OVERALLS_TABLE.ribRows };
  const spi = gauge.stitchesPer4in / 4;
  const rpi = gauge.rowsPer4in / 4;
  const lengths = overallsLengths(range, body, spi, rpi);
  const inputs: CheckedOverallsInputs = {
    range,
    size: read.size,
    measurements: { ...body },
    gauge,
    ribGauge,
    spi,
    rpi,
    lengths,
  };
  const tooLarge = overallsPieceSizes(inputs).some(
    ([cols, rows]) => cols < 1 || rows < 1 || cols > OVERALLS_TABLE.grid || rows > OVERALLS_TABLE.grid,
  );
  if (tooLarge) errors.push(issue("pantsGridLimit", ["gauge", "rise", "inseam"]));
  if (lengths.bibWidth > lengths.waist / 2) errors.push(issue("overallsGeometry", geometry));
  if (openEntry(lengths) < lengths.hip + 1) errors.push(issue("overallsEntry", ["hip", "rise"]));
  return errors.length > 0 ? stop(...errors) : { validation: { errors: [], warnings: [] }, inputs };
}

export const validateOveralls = (range: OverallsRange, input: GarmentInput, wording: GarmentWording) =>
  checkOveralls(range, input, wording).validation;
