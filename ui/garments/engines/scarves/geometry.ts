// What a scarf drafts from and its grid: the design size's measurements with
// the maker's own in their place, the fringe, an odd stitch count across and
// an odd number of rows (so that a centre column and a centre row exist),
// the fringe's tassels and yarn, and the chart's zones.
import { ownValue, type GarmentInput } from "../../framework";
import { roundHalfUp } from "../../maths";
import type { GarmentGauge } from "../../sizes";
import { INFINITY_ID, SCARF_TABLE, scarfSizeOf, type ScarfDesign, type ScarfId, type ScarfSize } from "./table";

export const SCARF_FIELDS = ["width", "length", "height", "head", "age"] as const;
export type ScarfField = (typeof SCARF_FIELDS)[number];
export type ScarfMeasurements = Readonly<Record<ScarfField, number>>;

const oneDecimal = (x: number) => roundHalfUp(x * 10) / 10;

/** A size's measurements: the design's width and length, the average stature in inches, the head and the age. */
export function scarfSizeMeasurements(size: ScarfSize, design: ScarfDesign): Record<ScarfField, number> {
  return {
    width: design.width,
    length: design.length,
    height: oneDecimal(size.statureCm / 2.54),
    head: size.head,
    age: size.age,
  };
}

export interface ScarfInputs {
  readonly id: ScarfId;
  readonly size: ScarfSize;
  readonly design: ScarfDesign;
  readonly fit: unknown;
  readonly stitch: unknown;
  /** The measurements read, each the maker's where given; validation judges them. */
  readonly measurements: Readonly<Record<ScarfField, unknown>>;
  readonly gauge: { readonly stitchesPer4in: unknown; readonly rowsPer4in: unknown };
  readonly fringe: unknown;
}

/** The inputs of a size the engine has; nothing for another size. */
export function scarfInputs(id: ScarfId, input: GarmentInput): ScarfInputs | undefined {
  const size = scarfSizeOf(id, ownValue(input, "size"));
  if (!size) return undefined;
  const design = size.designs[id]!;
  const given = ownValue(input, "measurements");
  const measurements: Record<ScarfField, unknown> = scarfSizeMeasurements(size, design);
  for (const field of SCARF_FIELDS) measurements[field] = ownValue(given, field) ?? measurements[field];
  const gauge = ownValue(input, "gauge");
  return {
    id,
    size,
    design,
    fit: ownValue(input, "fit") ?? "classic",
    stitch: ownValue(input, "stitch") ?? "sc",
    measurements,
    gauge:
      gauge === undefined
        ? SCARF_TABLE.gauge[id]
        : { stitchesPer4in: ownValue(gauge, "stitchesPer4in"), rowsPer4in: ownValue(gauge, "rowsPer4in") },
    fringe: ownValue(input, "fringe") ?? design.fringe,
  };
}

export interface ScarfZone {
  readonly id: string;
  readonly kind: "border" | "charted";
  /** First and last row, counted from 1. */
  readonly rows: readonly [number, number];
  /** How lettering in a charted zone turns: 0, 180, or free in the body. */
  readonly rotation?: 0 | 180 | "free";
}

export interface ScarfGeometry {
  readonly id: ScarfId;
  readonly size: string;
  readonly measurements: ScarfMeasurements;
  readonly gauge: GarmentGauge;
  readonly spi: number;
  readonly rpi: number;
  readonly fringe: number;
  /** Stitches across and rows, both odd. */
  readonly stitches: number;
  readonly rows: number;
  readonly workedWidth: number;
  readonly workedLength: number;
  readonly centreColumn: number;
  /** The columns (from 1) a tassel hangs from, none without fringe. */
  readonly fringeColumns: readonly number[];
  /** Each cut strand's length in inches, and the yards the fringe takes, both 0 without fringe. */
  readonly cutStrand: number;
  readonly fringeYards: number;
  readonly zones: readonly ScarfZone[];
}

/** The odd whole number at or just above the floor of x (at least 1): 24.x gives 25, 25.x gives 25. */
export const odd = (x: number) => Math.max(1, 2 * Math.floor(x / 2) + 1);

function scarfZones(id: ScarfId, rows: number): ScarfZone[] {
  const { endBorderRows: edge, endDesignRows: text, seamBorderRows: seam } = SCARF_TABLE;
  if (id === INFINITY_ID) {
    return [
      { id: "seam-start", kind: "border", rows: [1, seam] },
      { id: "body", kind: "charted", rows: [seam + 1, rows - seam], rotation: "free" },
      { id: "seam-finish", kind: "border", rows: [rows - seam + 1, rows] },
    ];
  }
  return [
    { id: "edge-start", kind: "border", rows: [1, edge] },
    { id: "end-text-start", kind: "charted", rows: [edge + 1, edge + text], rotation: 0 },
    { id: "body", kind: "charted", rows: [edge + text + 1, rows - edge - text], rotation: "free" },
    { id: "end-text-finish", kind: "charted", rows: [rows - edge - text + 1, rows - edge], rotation: 180 },
    { id: "edge-finish", kind: "border", rows: [rows - edge + 1, rows] },
  ];
}

/** The grid of inputs validation has accepted. */
export function scarfGeometry(inputs: ScarfInputs): ScarfGeometry {
  const gauge = inputs.gauge as GarmentGauge;
  const measurements = inputs.measurements as ScarfMeasurements;
  const fringe = inputs.fringe as number;
  const spi = gauge.stitchesPer4in / 4;
  const rpi = gauge.rowsPer4in / 4;
  const stitches = odd(measurements.width * spi);
  const rows = odd(measurements.length * rpi);
  const centreColumn = (stitches + 1) / 2;
  const k = Math.floor((stitches - 1) / (2 * SCARF_TABLE.tasselSpacing));
  const fringeColumns =
    fringe > 0 ? Array.from({ length: 2 * k + 1 }, (_, j) => centreColumn + SCARF_TABLE.tasselSpacing * (j - k)) : [];
  const cutStrand = fringe > 0 ? 2 * fringe + SCARF_TABLE.strandAllowance : 0;
  return {
    id: inputs.id,
    size: inputs.size.code,
    measurements: { ...measurements },
    gauge: { ...gauge },
    spi,
    rpi,
    fringe,
    stitches,
    rows,
    workedWidth: stitches / spi,
    workedLength: rows / rpi,
    centreColumn,
    fringeColumns,
    cutStrand,
    fringeYards: oneDecimal((2 * fringeColumns.length * SCARF_TABLE.strandsPerTassel * cutStrand) / 36),
    zones: scarfZones(inputs.id, rows),
  };
}
