// The men's varsity jacket's size table: the body measurements of each size,
// the graded lengths, the family's constants, its fits, stitches and colour
// sections, the stripes of its rib bands and the ranges validation holds the
// measurements and the gauge to. Frozen; the engine reads it and never
// changes it.
import type { GarmentFit } from "../../framework";
import type { BodyValue, GarmentGauge, GarmentSizeTable } from "../../sizes";
import { yarnAssumptionsFor, type YarnAssumptions } from "../../yarn";
import { deepFreeze, type OfferedTable } from "../shared";

export const MENS_JACKET_ID = "varsity-jacket-mens";

/** The body measurements the jacket drafts from, in the order they are checked. */
export const MENS_JACKET_BODY_FIELDS = [
  "chest",
  "waist",
  "hips",
  "crossBack",
  "upperArm",
  "armholeDepth",
  "neckToWrist",
] as const;

export type MensJacketBodyField = (typeof MENS_JACKET_BODY_FIELDS)[number];

/** The usual window of a value: from `lo` to `hi`. */
export interface UsualRange {
  readonly lo: number;
  readonly hi: number;
}

/** A usual window with the value to suggest when a measurement falls outside it. */
export interface SuggestedRange extends UsualRange {
  readonly suggested: number;
}

export type MensJacketGrade =
  | "neckWidth"
  | "bodyLength"
  | "pocketLength"
  | "cuffCircumference"
  | "sleeveBottomCircumference"
  | "shoulderSlopeRows"
  | "frontNeckRows";

/** The constants the men's and the women's jackets both have: bands, collar, pocket, snaps and cap. */
export type VarsityJacketConstants = Readonly<
  Record<
    | "collarHeight"
    | "cuffHeight"
    | "waistbandHeight"
    | "weltWidth"
    | "snapBandWidth"
    | "backNeckRows"
    | "capRatio"
    | "collarRatio"
    | "waistbandMinRatio"
    | "pocketBottom"
    | "pocketAngleDegrees"
    | "pocketCentreFraction"
    | "bodySnaps"
    | "waistbandSnaps"
    | "capFlatFraction"
    | "shoulderDropMaxFraction",
    number
  >
>;

export type MensJacketConstants = VarsityJacketConstants & {
  /** The chest ease of a fit the jacket does not know. */
  readonly unknownFitEase: number;
};

export interface MensJacketRanges {
  /** Upper arm, cross back and armhole depth as a share of the chest; the suggestion is a share too. */
  readonly ratioToChest: Readonly<Record<"upperArm" | "crossBack" | "armholeDepth", SuggestedRange>>;
  /** Waist and hips less the chest; the suggestion is a difference too. */
  readonly differenceFromChest: Readonly<Record<"waist" | "hips", SuggestedRange>>;
  readonly absolute: Readonly<Record<"chest" | "neckToWrist", UsualRange>>;
  /** Stitches and rows per 4 in a swatch usually has; outside them is a warning. */
  readonly usualGauge: Readonly<Record<"stitches" | "rows", UsualRange>>;
  /** Stitches and rows per 4 in the jacket can be drafted at; outside them is an error. */
  readonly gaugeLimits: Readonly<Record<"stitches" | "rows", UsualRange>>;
  /** How much bigger than the upper arm the sleeve must be around. */
  readonly sleeveEase: number;
  /** The largest measurement the jacket believes, in inches. */
  readonly maxMeasurement: number;
}

export interface MensJacketTable extends GarmentSizeTable, OfferedTable {
  readonly body: Readonly<Record<string, Readonly<Record<MensJacketBodyField, BodyValue>>>>;
  readonly grade: Readonly<Record<MensJacketGrade, readonly number[]>>;
  readonly constants: MensJacketConstants;
  readonly ribGauge: GarmentGauge;
  /** The sizes whose body values are estimates. */
  readonly estimatedSizes: readonly string[];
  /**
   * The stripes across a rib band's height, one letter a stitch: "MC" the band's own section, "A" and "B"
   * the stripes.
   */
  readonly stripeOrder: readonly string[];
  /** What a band taller than the order is padded with. */
  readonly stripePad: string;
  readonly ranges: MensJacketRanges;
  /** The family's yarn, shared with the yarn estimate, never copied. */
  readonly yarn: YarnAssumptions;
}

const body = (
  chest: BodyValue,
  neckToWrist: BodyValue,
  crossBack: BodyValue,
  upperArm: BodyValue,
  armholeDepth: BodyValue,
  waist: BodyValue,
  hips: BodyValue,
): Record<MensJacketBodyField, BodyValue> => ({
  chest,
  waist,
  hips,
  crossBack,
  upperArm,
  armholeDepth,
  neckToWrist,
});

const FITS: readonly GarmentFit[] = [
  { id: "classic", available: true, ease: 9 },
  { id: "snug", available: false, ease: 5 },
  { id: "roomy", available: false, ease: 13 },
];

export const MENS_JACKET_TABLE: MensJacketTable = deepFreeze({
  sizes: ["XS", "S", "M", "L", "XL", "2X", "3X", "4X", "5X"],
  estimatedSizes: ["XS"],
  // chest, neck to wrist, cross back, upper arm, armhole depth, waist, hips
  body: {
    XS: body([30, 32], [31, 31.5], [15, 15.5], 11, [8, 8.5], [24, 26], [31, 33]),
    S: body([34, 36], [32, 32.5], [15.5, 16], 12, [8.5, 9], [28, 30], [35, 37]),
    M: body([38, 40], [33, 33.5], [16.5, 17], 13, [9, 9.5], [32, 34], [39, 41]),
    L: body([42, 44], [34, 34.5], [17.5, 18], 15, [9.5, 10], [36, 38], [43, 45]),
    XL: body([46, 48], [35, 35.5], [18, 18.5], 15.5, [10, 10.5], [42, 44], [47, 49]),
    "2X": body([50, 52], [36, 36.5], [19, 20], 16.5, 11, [46, 48], [51, 53]),
    "3X": body([54, 56], [37, 37.5], [20, 21], 17.5, 11.5, [50, 52], [54, 56]),
    "4X": body([58, 60], [38, 38.5], [21, 21.5], 18.5, 12, [54, 56], [56, 58]),
    "5X": body([62, 64], [39, 39.5], [22, 22.5], 20, 12.5, [58, 60], [58, 60]),
  },
  grade: {
    neckWidth: [7, 7.25, 7.5, 7.75, 8, 8.25, 8.5, 8.75, 9],
    bodyLength: [24.5, 25.5, 26.5, 27.5, 28.5, 29, 29.5, 30, 30.5],
    pocketLength: [6, 6, 6.5, 6.5, 6.5, 7, 7, 7, 7],
    cuffCircumference: [8, 8.5, 8.5, 9, 9, 9.5, 9.5, 10, 10],
    sleeveBottomCircumference: [12, 12.5, 13, 14, 14.5, 15, 15.5, 16, 16.5],
    shoulderSlopeRows: [6, 6, 6, 7, 7, 7, 8, 8, 8],
    frontNeckRows: [13, 13, 14, 14, 14, 15, 15, 15, 15],
  },
  constants: {
    collarHeight: 2.5,
    cuffHeight: 2.75,
    waistbandHeight: 2.5,
    weltWidth: 1.5,
    snapBandWidth: 1.25,
    backNeckRows: 3,
    capRatio: 0.1,
    collarRatio: 0.92,
    waistbandMinRatio: 0.8,
    pocketBottom: 2.75,
    pocketAngleDegrees: 18,
    pocketCentreFraction: 0.45,
    bodySnaps: 5,
    waistbandSnaps: 2,
    capFlatFraction: 0.25,
    shoulderDropMaxFraction: 0.16,
    unknownFitEase: 9,
  },
  ease: Object.fromEntries(FITS.map((fit) => [fit.id, fit.ease])),
  // The rib is worked at the body's stitches and 20 rows where the body has 16.
  gauge: { stitchesPer4in: 14, rowsPer4in: 16 },
  ribGauge: { stitchesPer4in: 14, rowsPer4in: 20 },
  fits: FITS,
  stitches: [
    { id: "sc", available: true },
    { id: "hdc", available: false },
  ],
  sections: [
    { id: "body", fallback: null, default: { name: "Navy", hex: "#181846" } },
    { id: "sleeves", fallback: null, default: { name: "Oat", hex: "#DDDBD0" } },
    { id: "collar", fallback: "body" },
    { id: "cuffs", fallback: "body" },
    { id: "waistband", fallback: "body" },
    { id: "stripeA", fallback: null, default: { name: "Gold", hex: "#E6A04D" } },
    { id: "stripeB", fallback: null, default: { name: "Cream", hex: "#EBECE4" } },
    { id: "pockets", fallback: "sleeves" },
  ],
  stripeOrder: ["MC", "B", "A", "B", "MC", "B", "A", "B", "MC"],
  stripePad: "MC",
  ranges: {
    ratioToChest: {
      upperArm: { lo: 0.27, hi: 0.41, suggested: 0.333 },
      crossBack: { lo: 0.34, hi: 0.5, suggested: 0.43 },
      armholeDepth: { lo: 0.19, hi: 0.28, suggested: 0.2375 },
    },
    differenceFromChest: {
      waist: { lo: -8, hi: 4, suggested: -6 },
      hips: { lo: -5, hi: 6, suggested: 1 },
    },
    absolute: {
      chest: { lo: 26, hi: 70 },
      neckToWrist: { lo: 27, hi: 42 },
    },
    usualGauge: { stitches: { lo: 8, hi: 24 }, rows: { lo: 8, hi: 30 } },
    gaugeLimits: { stitches: { lo: 6, hi: 40 }, rows: { lo: 4, hi: 48 } },
    sleeveEase: 5,
    maxMeasurement: 100,
  },
  yarn: yarnAssumptionsFor(MENS_JACKET_ID),
});
