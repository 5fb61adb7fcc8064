// The zip hoodie's size table: the body measurements of each size (the XS, M
// and 5X rows as charted, the rows between them our own, on the line between
// the nearest charted sizes to the quarter inch), the
// graded neck and cuff, the family's constants, the cuff stripes, the
// lettering areas and the block letters, the zipper's colour for pictures.
// Frozen; the engine reads it and never changes it.
import { yarnAssumptionsFor, type YarnAssumptions } from "../../yarn";
import { deepFreeze, rowsBetweenGiven, type BodyRow, type OfferedTable } from "../shared";

export const HOODIE_ID = "zip-hood-hoodie";

/** The body measurements the hoodie drafts from, in the order they are checked. */
export const HOODIE_BODY_FIELDS = [
  "chest",
  "hips",
  "crossBack",
  "upperArm",
  "armholeDepth",
  "neckToWrist",
  "backWaistLength",
  "headCircumference",
  "maskHeight",
  "eyeGap",
] as const;

export type HoodieBodyField = (typeof HOODIE_BODY_FIELDS)[number];

/** The four places letters may go. */
export const LETTER_AREAS = ["chest", "hood", "hoodBack", "sleeve"] as const;
export type LetterArea = (typeof LETTER_AREAS)[number];

export interface AreaSize {
  readonly width: number;
  readonly height: number;
}

export type HoodieConstants = {
  readonly ease: number;
  readonly armEase: number;
  /** Added to the armhole depth for the raglan. */
  readonly armholeEase: number;
  readonly hemHeight: number;
  readonly cuffHeight: number;
  /** The sleeve's bottom against the cuff. */
  readonly cuffEase: number;
  /** The hem rib's length against the chest circumference. */
  readonly hemRatio: number;
  /** The body runs this far below the waist. */
  readonly hipLength: number;
  readonly sleeveTopWidth: number;
  /** Rib rows are the main rows times this. */
  readonly ribRowRatio: number;
  /** The zip to buy is at least this much longer than the zip worked. */
  readonly zipTrimAllowance: number;
  readonly pocketHeight: number;
  readonly hoodBorder: number;
};

export interface HoodieTable extends OfferedTable {
  /** Every size's body row, those worked out from the charted ones marked `derived`. */
  readonly body: Readonly<Record<string, BodyRow<HoodieBodyField>>>;
  readonly grade: Readonly<Record<"neckWidth" | "cuffCircumference", readonly number[]>>;
  readonly constants: HoodieConstants;
  readonly estimatedSizes: readonly string[];
  /** The cuff's stripes: the section of each share of its height, bottom to top. */
  readonly cuffStripes: readonly { readonly section: string; readonly fraction: number }[];
  readonly zipperColour: readonly [number, number, number];
  /** The lettering areas before the draft fits the chest and hood front to the garment. */
  readonly letterAreas: Readonly<Record<LetterArea, AreaSize>>;
  readonly yarn: YarnAssumptions;
}

const SIZES = ["XS", "S", "M", "L", "XL", "2X", "3X", "4X", "5X"];

/** The charted rows; every size has the same head, mask and eye gap. */
const CHARTED_BODY = {
  chest: [31, 39, 63],
  hips: [32, 40, 59],
  crossBack: [14.75, 16.75, 22.25],
  upperArm: [11, 13, 20],
  armholeDepth: [8.25, 9.25, 12.5],
  neckToWrist: [31.25, 33.25, 39.25],
  backWaistLength: [16.5, 17, 18.5],
};
const CHARTED_SIZES = ["XS", "M", "5X"];
const HEAD = { headCircumference: 23, maskHeight: 8, eyeGap: 1.5 };
const CHARTED = Object.fromEntries(
  CHARTED_SIZES.map((size, i) => [
    size,
    { ...Object.fromEntries(Object.entries(CHARTED_BODY).map(([field, values]) => [field, values[i]])), ...HEAD },
  ]),
);
const HEAD_ROWS = Object.fromEntries(SIZES.map((size) => [size, HEAD]));
const BODY = rowsBetweenGiven(SIZES, HOODIE_BODY_FIELDS, { ...HEAD_ROWS, ...CHARTED });

export const HOODIE_TABLE: HoodieTable = deepFreeze({
  sizes: SIZES,
  estimatedSizes: ["XS", "3X", "4X", "5X"],
  body: BODY,
  grade: {
    neckWidth: SIZES.map((_, i) => 7 + 0.25 * i),
    cuffCircumference: [8, 8.5, 8.5, 9, 9, 9.5, 9.5, 10, 10],
  },
  constants: {
    ease: 6,
    armEase: 3,
    armholeEase: 0.75,
    hemHeight: 2.5,
    cuffHeight: 5.5,
    cuffEase: 2,
    hemRatio: 0.9,
    hipLength: 8,
    sleeveTopWidth: 4,
    ribRowRatio: 1.25,
    zipTrimAllowance: 2,
    pocketHeight: 6,
    hoodBorder: 0.75,
  },
  gauge: { stitchesPer4in: 14, rowsPer4in: 16 },
  fits: [{ id: "classic", available: true, ease: 6 }],
  stitches: [{ id: "sc", available: true }],
  sections: [
    { id: "body", fallback: null, default: { name: "Navy", hex: "#262940" } },
    { id: "sleeves", fallback: null, default: { name: "Cream", hex: "#f6ddc5" } },
    ...["hood", "mask", "pockets", "hem", "cuffs", "placket"].map((id) => ({ id, fallback: "body" })),
    { id: "stripeA", fallback: null, default: { name: "Red", hex: "#aa1233" } },
    { id: "stripeB", fallback: "sleeves" },
    { id: "letteringFill", fallback: "sleeves" },
    { id: "letteringOutline", fallback: "stripeA" },
  ],
  cuffStripes: (
    [
      ["hem", 0.25],
      ["stripeA", 0.06],
      ["stripeB", 0.08],
      ["stripeA", 0.06],
      ["hem", 0.25],
      ["stripeB", 0.12],
      ["stripeA", 0.12],
      ["stripeB", 0.06],
    ] as const
  ).map(([section, fraction]) => ({ section, fraction })),
  zipperColour: [172, 137, 78],
  letterAreas: {
    chest: { width: 10, height: 5 },
    hood: { width: 6, height: 3.5 },
    hoodBack: { width: 6, height: 3.5 },
    sleeve: { width: 3.5, height: 4 },
  },
  yarn: yarnAssumptionsFor(HOODIE_ID),
});
