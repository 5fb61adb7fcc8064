// What a skirt drafts from and its geometry: the waistband, the rows of
// the body and of its hip shaping, the quarter counts at waist, hip and hem,
// the tiers and the slit, and the quarter width at any depth. Counts are
// rounded half to even.
import { DraftError, measurementsUsed, ownValue, type GarmentInput } from "../../framework";
import { roundHalfEven, smoothstep } from "../../maths";
import type { GarmentGauge } from "../../sizes";
import { englishGarmentWording } from "../../wording";
import { evenSpread } from "../hats";
import {
  SKIRT_LENGTHS,
  SKIRT_STYLES,
  SKIRT_TABLE,
  skirtSizeOf,
  type SkirtBodyField,
  type SkirtId,
  type SkirtLength,
  type SkirtSizeRow,
  type SkirtStyle,
} from "./table";

export const SKIRT_FIELDS: readonly SkirtBodyField[] = ["waist", "hip", "hipDepth"];

export interface SkirtInputs {
  readonly id: SkirtId;
  readonly size: SkirtSizeRow;
  readonly fit: unknown;
  readonly stitch: unknown;
  readonly style: unknown;
  readonly length: unknown;
  readonly measurements: Readonly<Record<SkirtBodyField, unknown>>;
  readonly gauge: unknown;
  readonly lengthAdjust: number;
}

/** Inputs whose every value validation has accepted. */
export interface CheckedSkirtInputs {
  readonly id: SkirtId;
  readonly size: SkirtSizeRow;
  readonly style: SkirtStyle;
  readonly length: SkirtLength;
  readonly measurements: Readonly<Record<SkirtBodyField, number>>;
  readonly gauge: GarmentGauge;
  readonly ribGauge: GarmentGauge;
  readonly spi: number;
  readonly rpi: number;
  readonly lengthAdjust: number;
}

export interface SkirtGeometry {
  readonly style: SkirtStyle;
  /** The waistband's stitches (its height, worked sideways), that height in inches, and its rows. */
  readonly bandStitches: number;
  readonly bandHeight: number;
  readonly bandRows: number;
  readonly rows: number;
  readonly hipRows: number;
  /** Quarter counts. */
  readonly waist: number;
  readonly hip: number;
  readonly bodyWaist: number;
  readonly hem: number;
  /** Rows of the shaped top panels; the tiers' rows and panel widths (tiered only). */
  readonly topRows: number;
  readonly tierRows: readonly [number, number] | undefined;
  readonly tier2: number;
  readonly tier3: number;
  readonly slitRows: number;
}

/** The body measurements of a size; an unknown size fails with "unknownSize". */
export function skirtPrefill(id: SkirtId, size: string): Record<SkirtBodyField, number> {
  const row = skirtSizeOf(id, size);
  if (!row) throw new DraftError("unknownSize", englishGarmentWording.text("issue.unknownSize", { size }), ["size"]);
  return { waist: row.waist, hip: row.hip, hipDepth: row.hipDepth };
}

/** The inputs of a size the skirt has; nothing for another size. */
export function skirtInputs(id: SkirtId, input: GarmentInput): SkirtInputs | undefined {
  const size = skirtSizeOf(id, ownValue(input, "size"));
  if (!size) return undefined;
  const given = ownValue(input, "measurements");
  const style = ownValue(input, "skirtStyle") ?? "aLine";
  const defaultLength = SKIRT_TABLE.defaultLength[style as SkirtStyle];
  return {
    id,
    size,
    fit: ownValue(input, "fit") ?? "classic",
    stitch: ownValue(input, "stitch") ?? "sc",
    style,
    length: ownValue(input, "skirtLength") ?? defaultLength,
    measurements: Object.fromEntries(
      SKIRT_FIELDS.map((field) => [field, ownValue(given, field) ?? size[field]]),
    ) as Record<SkirtBodyField, unknown>,
    gauge: ownValue(input, "gauge"),
    // The shared check has refused an adjustment that is not a number.
    lengthAdjust: (ownValue(input, "lengthAdjust") as number | undefined) ?? 0,
  };
}

export const isSkirtStyle = (value: unknown): value is SkirtStyle => SKIRT_STYLES.includes(value as SkirtStyle);
export const isSkirtLength = (value: unknown): value is SkirtLength => SKIRT_LENGTHS.includes(value as SkirtLength);

/** The drafting values of inputs validation has accepted. */
export function checkedSkirtInputs(inputs: SkirtInputs): CheckedSkirtInputs {
  const gauge = (inputs.gauge as GarmentGauge | undefined) ?? SKIRT_TABLE.gauge;
  const { stitchesPer4in, rowsPer4in } = gauge;
  return {
    id: inputs.id,
    size: inputs.size,
    style: inputs.style as SkirtStyle,
    length: inputs.length as SkirtLength,
    measurements: inputs.measurements as Record<SkirtBodyField, number>,
    gauge: { stitchesPer4in, rowsPer4in },
    ribGauge: { stitchesPer4in, rowsPer4in: rowsPer4in * SKIRT_TABLE.ribRowRatio },
    spi: stitchesPer4in / 4,
    rpi: rowsPer4in / 4,
    lengthAdjust: inputs.lengthAdjust,
  };
}

/** The measurements a draft records: the size's, with the maker's over them. */
export const skirtMeasurementsUsed = (inputs: CheckedSkirtInputs, input: GarmentInput) =>
  measurementsUsed(skirtPrefill(inputs.id, inputs.size.code), input);

/** The counts of a skirt; the widths row by row come from `quarterWidth` once validation has passed them. */
export function skirtGeometry(inputs: CheckedSkirtInputs): SkirtGeometry {
  const { spi, rpi, style } = inputs;
  const { waist: waistIn, hip: hipIn, hipDepth } = inputs.measurements;
  const shape = SKIRT_TABLE.shapes[inputs.id];
  const ribRpi = rpi * SKIRT_TABLE.ribRowRatio;
  const bandStitches = roundHalfEven(shape.waistbandHeight * spi);
  const bandHeight = bandStitches / spi;
  const rows = roundHalfEven((inputs.size.lengths[inputs.length] + inputs.lengthAdjust - bandHeight) * rpi);
  const hipRows = roundHalfEven((hipDepth - bandHeight) * rpi);
  const waistAround = waistIn + SKIRT_TABLE.waistEase;
  const waist = roundHalfEven((waistAround * spi) / 4);
  const hip = roundHalfEven((Math.max(hipIn + shape.hipEase, waistAround) * spi) / 4);
  const hem =
    style === "aLine"
      ? roundHalfEven((((4 * hip) / spi + shape.flare) * spi) / 4)
      : style === "pencil"
        ? Math.max(waist, roundHalfEven((((4 * hip) / spi - shape.taper) * spi) / 4))
        : hip;
  const tiered = style === "tiered";
  const topRows = tiered ? Math.max(hipRows + 2, roundHalfEven(rows / 3)) : rows;
  const [lower, upper] = evenSpread(rows - topRows, 2);
  const tier2 = roundHalfEven(2 * hip * SKIRT_TABLE.tierGather);
  return {
    style,
    bandStitches,
    bandHeight,
    bandRows: roundHalfEven(((4 * waist) / spi) * ribRpi),
    rows,
    hipRows,
    waist,
    hip,
    bodyWaist: tiered ? hip : waist,
    hem,
    topRows,
    tierRows: tiered ? [lower, upper] : undefined,
    tier2: tiered ? tier2 : 0,
    tier3: tiered ? roundHalfEven(tier2 * SKIRT_TABLE.tierGather) : 0,
    slitRows: style === "pencil" ? Math.min(roundHalfEven(shape.slit * rpi), rows - hipRows - 2) : 0,
  };
}

/**
 * The quarter width `depth` rows below the waist: eased from the body's waist to the hip by the smoothstep
 * within the hip depth, then straight on to the hem. Needs more than two rows below the hip.
 */
export function quarterWidth(g: SkirtGeometry, depth: number): number {
  if (depth <= g.hipRows) return roundHalfEven(g.bodyWaist + (g.hip - g.bodyWaist) * smoothstep(depth / g.hipRows));
  const below = Math.min(1, (depth - g.hipRows) / (g.topRows - 1 - g.hipRows));
  return roundHalfEven(g.hip + (g.hem - g.hip) * below);
}
