// The ponchos' size tables, one per shape: per size the chest, neck to
// wrist, back waist length, cross back and the band of heads it fits, the
// published sizes as given and the others derived between them; the
// drafting parameters; the hang of each shape and construction; and the
// limits validation holds the measurements and gauge to. Frozen.
import type { GarmentFit, GarmentSection, GarmentStitch } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { deepFreeze, rowsBetweenGiven, type BodyRow } from "../shared";

export type PonchoShape = "kids" | "womens" | "mens";
export type PonchoConstruction = "two_rectangle" | "circular";

export const PONCHO_SHAPES: readonly PonchoShape[] = ["kids", "womens", "mens"];

/** The engine id: "poncho-", the construction with "_" as "-", "-" and the shape. */
export const ponchoId = (construction: PonchoConstruction, shape: PonchoShape) =>
  `poncho-${construction.replace("_", "-")}-${shape}`;

export type PonchoBodyField = "chest" | "neckToWrist" | "backWaistLength" | "crossBack" | "headLow" | "headHigh";
const FIELDS: readonly PonchoBodyField[] = [
  "chest",
  "neckToWrist",
  "backWaistLength",
  "crossBack",
  "headLow",
  "headHigh",
];

const body = (
  chest: number,
  neckToWrist: number,
  backWaistLength: number,
  crossBack: number,
  headLow: number,
  headHigh: number,
) => ({ chest, neckToWrist, backWaistLength, crossBack, headLow, headHigh });

const SIZES: Readonly<Record<PonchoShape, readonly string[]>> = {
  kids: ["2", "4", "6", "8", "10", "12", "14", "16"],
  womens: ["XS", "S", "M", "L", "XL", "2X", "3X", "4X", "5X"],
  mens: ["S", "M", "L", "XL", "2X", "3X", "4X", "5X"],
};

/**
 * The published rows. The children's chart gives size 2 here; sizes 4 and 14 take the same chart's values
 * the children's garments use, 16 the girls' chest, back waist length and cross back, and its heads the
 * teen band of the hat sizes.
 */
const GIVEN: Readonly<Record<PonchoShape, Readonly<Record<string, Partial<Record<PonchoBodyField, number>>>>>> = {
  kids: {
    "2": body(21, 18, 8.5, 9.25, 16, 18),
    "4": { chest: 23, neckToWrist: 19.5, backWaistLength: 9.5, crossBack: 9.75 },
    "14": { chest: 31.5, neckToWrist: 27, backWaistLength: 15.5, crossBack: 12.25 },
    "16": { chest: 32.5, backWaistLength: 16, crossBack: 13, headLow: 21.5, headHigh: 22.5 },
  },
  womens: { XS: body(29, 26.25, 16.5, 14.25, 21, 23), M: body(37, 28.25, 17.25, 15.75, 21, 23) },
  mens: { S: body(35, 32.25, 23.5, 15.75, 22, 24), M: body(39, 33.25, 25.5, 16.75, 22, 24) },
};

export type PonchoSizeRow = BodyRow<PonchoBodyField> & { readonly code: string };

const rowsOf = (shape: PonchoShape): readonly PonchoSizeRow[] => {
  const rows = rowsBetweenGiven(SIZES[shape], FIELDS, GIVEN[shape]);
  return SIZES[shape].map((code) => ({ code, ...rows[code] }));
};

export const PONCHO_TABLE = deepFreeze({
  sizes: { kids: rowsOf("kids"), womens: rowsOf("womens"), mens: rowsOf("mens") } as Readonly<
    Record<PonchoShape, readonly PonchoSizeRow[]>
  >,
  fits: [{ id: "open", available: true, ease: 0 }] as readonly GarmentFit[],
  stitches: [{ id: "dc", available: true }] as readonly GarmentStitch[],
  sections: [
    { id: "body", fallback: null, default: { name: "Navy", hex: "#20334a" } },
    { id: "neck", fallback: "body" },
  ] as readonly GarmentSection[],
  gauge: { stitchesPer4in: 13, rowsPer4in: 7 } as GarmentGauge,
  bandGauge: { stitchesPer4in: 14, rowsPer4in: 20 } as GarmentGauge,
  edgingGauge: { stitchesPer4in: 14, rowsPer4in: 16 } as GarmentGauge,
  /** Inches added to the back waist length for a hip and a tunic hang. */
  hang: {
    hip: { kids: 2, womens: 6, mens: 0 },
    tunic: { kids: 6, womens: 11, mens: 5 },
  } as Readonly<Record<"hip" | "tunic", Readonly<Record<PonchoShape, number>>>>,
  params: {
    armCoverFraction: 0.5,
    chestClearanceEachSide: 3,
    headEaseDesign: 2,
    headEaseMin: 1,
    /** The neck opening never exceeds the head by more than this. */
    headEaseMax: 5,
    edgeDrawIn: 0.95,
    backNeckRows: 1,
    notchAspect: 0.3,
    frontNeckMax: 4,
    minShoulder: 4,
    bandRatio: 0.95,
    bandHeight: { kids: 1.75, womens: 2.25, mens: 2.25 } as Readonly<Record<PonchoShape, number>>,
    heavyArea: 2500,
    shoulderSlopeDegrees: 15,
    shoulderMarginMin: 1,
    shoulderSlipGap: 1.5,
    shoulderSlipMargin: 2,
    circleIncrease: 12,
    quarters: 4,
    /** The edging's stitches to the neck edge it is worked along. */
    edgingRatio: { lo: 0.9, hi: 1 },
  },
  /** The largest value of each measurement believed, in inches. */
  absurd: { headCircumference: 36, crossBack: 32, neckToWrist: 55, backWaistLength: 45, chest: 90 },
  gaugeLimit: { stitches: { lo: 8, hi: 24 }, rows: { lo: 4, hi: 16 } },
  grid: 1000,
});

export const ponchoSizeOf = (shape: PonchoShape, code: unknown): PonchoSizeRow | undefined =>
  PONCHO_TABLE.sizes[shape].find((row) => row.code === code);
