// The men's pullover's size table: the body measurements of each size (the
// men's jacket's rows), the graded neck, front neck, cuff and length, the
// family's constants, fits, stitches, colour sections and the windows
// validation holds the measurements and the gauge to. Frozen.
import type { GarmentFit } from "../../framework";
import type { BodyValue, GarmentGauge, GarmentSizeTable } from "../../sizes";
import { yarnAssumptionsFor, type YarnAssumptions } from "../../yarn";
import { MENS_JACKET_BODY_FIELDS, MENS_JACKET_TABLE, type MensJacketBodyField } from "../varsity-jacket-mens";
import { deepFreeze, type OfferedTable } from "../shared";

export const MENS_PULLOVER_ID = "pullover-sweater-mens";

/** The body measurements the pullover drafts from, in the order they are checked. */
export const MENS_PULLOVER_BODY_FIELDS = MENS_JACKET_BODY_FIELDS;
export type MensPulloverBodyField = MensJacketBodyField;

export type MensPulloverGrade = "neckWidth" | "frontNeckRows" | "cuffCircumference" | "bodyLength";

export type MensPulloverConstants = {
  readonly chestEase: number;
  readonly dropFraction: number;
  /** Added to the measured armhole depth. */
  readonly armholeAllowance: number;
  /** The sleeve must be at least this much bigger around than the upper arm. */
  readonly minimumBicepEase: number;
  readonly capRatio: number;
  readonly capFlatFraction: number;
  readonly backNeckRows: number;
  readonly shoulderSlopeDegrees: number;
  /** The fewest stitches each step of the shoulder slope takes. */
  readonly minimumTread: number;
  /** The bands' heights in rib stitches: they are worked sideways. */
  readonly hemStitches: number;
  readonly cuffStitches: number;
  readonly neckStitches: number;
  /** Each band's length against the edge it is sewn to. */
  readonly hemRatio: number;
  readonly cuffRatio: number;
  readonly neckRatio: number;
  /** How far a rib stretches to pass over the head and the hips. */
  readonly ribStretch: number;
  /** The head the stretched neckband must pass over. */
  readonly headPass: number;
  /** Added to the armhole seam for the cap. */
  readonly capEase: number;
};

export interface MensPulloverRanges {
  readonly absolute: Readonly<Record<"chest" | "neckToWrist", { readonly lo: number; readonly hi: number }>>;
  /** Upper arm, cross back and armhole depth as a share of the chest. */
  readonly ratioToChest: Readonly<
    Record<"upperArm" | "crossBack" | "armholeDepth", { readonly lo: number; readonly hi: number }>
  >;
  readonly usualGauge: Readonly<Record<"stitches" | "rows", { readonly lo: number; readonly hi: number }>>;
  /** The most stitches and rows in 4 in the pullover drafts at. */
  readonly gaugeLimit: number;
  readonly maxMeasurement: number;
}

/** A men's set-in garment's table: its body ranges, grades, constants and windows, with what every table has. */
export interface MensUpperBodyTable<Grade extends string, Constants extends GarmentSizeTable["constants"], Ranges>
  extends GarmentSizeTable,
    OfferedTable {
  readonly body: Readonly<Record<string, Readonly<Record<MensPulloverBodyField, BodyValue>>>>;
  readonly grade: Readonly<Record<Grade, readonly number[]>>;
  readonly constants: Constants;
  readonly ribGauge: GarmentGauge;
  readonly estimatedSizes: readonly string[];
  readonly ranges: Ranges;
  /** The family's yarn, shared with the yarn estimate, never copied. */
  readonly yarn: YarnAssumptions;
}

export type MensPulloverTable = MensUpperBodyTable<MensPulloverGrade, MensPulloverConstants, MensPulloverRanges>;

/** The fits of a garment whose only ease is `ease`: the coming fits draft nothing yet and carry it too. */
export const classicFits = (ease: number): readonly GarmentFit[] => [
  { id: "classic", available: true, ease },
  { id: "snug", available: false, ease },
  { id: "roomy", available: false, ease },
];

const CHEST_EASE = 3;

const FITS = classicFits(CHEST_EASE);

export const MENS_PULLOVER_TABLE: MensPulloverTable = deepFreeze({
  sizes: MENS_JACKET_TABLE.sizes,
  estimatedSizes: ["XS"],
  body: MENS_JACKET_TABLE.body,
  grade: {
    neckWidth: [8, 8.125, 8.25, 8.375, 8.5, 8.625, 8.75, 8.875, 9],
    frontNeckRows: [13, 13, 14, 14, 15, 15, 16, 16, 16],
    cuffCircumference: [8, 8.5, 8.5, 9, 9, 9.5, 9.5, 10, 10],
    bodyLength: [23.5, 24.5, 26.5, 27.5, 28.5, 29.5, 30.5, 31, 31.5],
  },
  constants: {
    chestEase: CHEST_EASE,
    dropFraction: 0.16,
    armholeAllowance: 0.5,
    minimumBicepEase: 4,
    capRatio: 0.1,
    capFlatFraction: 0.25,
    backNeckRows: 3,
    shoulderSlopeDegrees: 17,
    minimumTread: 3,
    hemStitches: 10,
    cuffStitches: 10,
    neckStitches: 5,
    hemRatio: 0.9,
    cuffRatio: 0.85,
    neckRatio: 0.9,
    ribStretch: 1.25,
    headPass: 24,
    capEase: 0,
  },
  ease: Object.fromEntries(FITS.map((fit) => [fit.id, fit.ease])),
  // The rib's row gauge follows the body's: 20 rib rows where the body has 16.
  gauge: { stitchesPer4in: 14, rowsPer4in: 16 },
  ribGauge: { stitchesPer4in: 14, rowsPer4in: 20 },
  fits: FITS,
  stitches: [
    { id: "sc", available: true },
    { id: "hdc", available: false },
  ],
  sections: [
    { id: "body", fallback: null, default: { name: "Navy", hex: "#20334a" } },
    { id: "sleeves", fallback: "body" },
    { id: "hem", fallback: "body" },
    { id: "cuffs", fallback: "hem" },
    { id: "neckband", fallback: "hem" },
  ],
  ranges: {
    absolute: { chest: { lo: 30, hi: 64 }, neckToWrist: { lo: 29, hi: 42 } },
    ratioToChest: {
      upperArm: { lo: 0.27, hi: 0.41 },
      crossBack: { lo: 0.33, hi: 0.5 },
      armholeDepth: { lo: 0.18, hi: 0.28 },
    },
    usualGauge: { stitches: { lo: 8, hi: 24 }, rows: { lo: 8, hi: 30 } },
    gaugeLimit: 60,
    maxMeasurement: 100,
  },
  yarn: yarnAssumptionsFor(MENS_PULLOVER_ID),
});
