// The skirts' size tables: per shape the sizes with their waist, hip and
// hip depth (the published sizes as given, the others derived between
// them), the ease, waistband, flare, taper and slit, and the lengths of
// each name (the girls' by size); the styles with their default lengths.
// Frozen; the engines read it and never change it.
import type { GarmentFit, GarmentSection, GarmentStitch } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { deepFreeze, rowsBetweenGiven, type BodyRow } from "../shared";

export const SKIRT_WOMENS_ID = "skirt-womens";
export const SKIRT_GIRLS_ID = "skirt-girls";
export type SkirtId = typeof SKIRT_WOMENS_ID | typeof SKIRT_GIRLS_ID;

export const SKIRT_STYLES = ["aLine", "tiered", "pencil"] as const;
export type SkirtStyle = (typeof SKIRT_STYLES)[number];
export const SKIRT_LENGTHS = ["mini", "knee", "midi", "maxi"] as const;
export type SkirtLength = (typeof SKIRT_LENGTHS)[number];

export type SkirtBodyField = "waist" | "hip" | "hipDepth";
const FIELDS: readonly SkirtBodyField[] = ["waist", "hip", "hipDepth"];

export type SkirtSizeRow = BodyRow<SkirtBodyField> & {
  readonly code: string;
  /** Waist to hem of each length name, in inches. */
  readonly lengths: Readonly<Record<SkirtLength, number>>;
};

export interface SkirtShape {
  readonly shape: "womens" | "kids";
  readonly sizes: readonly SkirtSizeRow[];
  readonly fits: readonly GarmentFit[];
  readonly hipEase: number;
  readonly waistbandHeight: number;
  readonly flare: number;
  readonly taper: number;
  readonly slit: number;
}

const body = (waist: number, hip: number, hipDepth: number) => ({ waist, hip, hipDepth });
const lengths = (mini: number, knee: number, midi: number, maxi: number) => ({ mini, knee, midi, maxi });

const rowsOf = (
  codes: readonly string[],
  given: Readonly<Record<string, Readonly<Record<SkirtBodyField, number>>>>,
  lengthOf: (code: string) => SkirtSizeRow["lengths"],
): SkirtSizeRow[] => {
  const rows = rowsBetweenGiven(codes, FIELDS, given);
  return codes.map((code) => ({ code, ...rows[code], lengths: lengthOf(code) }));
};

const WOMENS_LENGTHS = lengths(18, 27, 32, 38);
const GIRLS_LENGTHS: Readonly<Record<string, SkirtSizeRow["lengths"]>> = {
  "2": lengths(10, 13, 17, 21),
  "4": lengths(11, 15, 20, 25),
  "6": lengths(12, 17, 23, 29),
  "8": lengths(13, 19, 26, 33),
  "10": lengths(14, 21, 29, 36),
  "12": lengths(15, 23, 31, 38),
  "14": lengths(16, 25, 33, 40),
  "16": lengths(17, 26, 34, 41),
};

export const SKIRT_TABLE = deepFreeze({
  shapes: {
    [SKIRT_WOMENS_ID]: {
      shape: "womens",
      sizes: rowsOf(
        ["XS", "S", "M", "L", "XL", "2XL", "3XL"],
        { XS: body(23.5, 33.5, 7.5), M: body(29, 39, 8), "3XL": body(44.5, 54.5, 9) },
        () => WOMENS_LENGTHS,
      ),
      fits: [{ id: "classic", available: true, ease: 2 }],
      hipEase: 2,
      waistbandHeight: 2,
      flare: 10,
      taper: 2,
      slit: 8,
    },
    [SKIRT_GIRLS_ID]: {
      shape: "kids",
      sizes: rowsOf(
        ["2", "4", "6", "8", "10", "12", "14", "16"],
        { "2": body(21, 22, 4), "16": body(27.5, 35.5, 7) },
        (code) => GIRLS_LENGTHS[code],
      ),
      fits: [{ id: "classic", available: true, ease: 1.5 }],
      hipEase: 1.5,
      waistbandHeight: 1.5,
      flare: 6,
      taper: 1,
      slit: 5,
    },
  } as Readonly<Record<SkirtId, SkirtShape>>,
  stitches: [{ id: "sc", available: true }] as readonly GarmentStitch[],
  sections: [
    { id: "body", fallback: null, default: { name: "Cream", hex: "#e7d5b8" } },
    { id: "waistband", fallback: "body" },
  ] as readonly GarmentSection[],
  gauge: { stitchesPer4in: 14, rowsPer4in: 16 } as GarmentGauge,
  waistEase: 0.5,
  tierGather: 1.35,
  ribRowRatio: 1.25,
  defaultLength: { aLine: "mini", tiered: "maxi", pencil: "knee" } as Readonly<Record<SkirtStyle, SkirtLength>>,
  /** The largest measurement believed (the hip depth its own), and the gauge window, per 4 in. */
  absurd: { waist: 80, hip: 80, hipDepth: 20 } as Readonly<Record<SkirtBodyField, number>>,
  gaugeLimit: { lo: 8, hi: 40 },
  /** Hip over waist above which the pair is remarked on. */
  hipRatioMax: 1.65,
  grid: 1000,
});

export const skirtSizeOf = (id: SkirtId, code: unknown): SkirtSizeRow | undefined =>
  SKIRT_TABLE.shapes[id].sizes.find((row) => row.code === code);
