// The men's cardigan's size table, which the hooded cardigan shares: the
// body measurements of each size (the men's jacket's rows, with the
// narrower cross back of XS), the graded neck, length, V depth, cuff, sleeve
// bottom, shoulder slope and pocket, the family's constants, fits,
// stitches, colour sections and the windows validation holds the
// measurements, the gauge and the hood to. Frozen.
import type { GarmentSection } from "../../framework";
import { yarnAssumptionsFor } from "../../yarn";
import { classicFits, type MensUpperBodyTable } from "../pullover-sweater-mens";
import { deepFreeze } from "../shared";
import { MENS_JACKET_BODY_FIELDS, MENS_JACKET_TABLE, type MensJacketBodyField } from "../varsity-jacket-mens";

export const MENS_CARDIGAN_ID = "cardigan-mens";
export const HOODED_CARDIGAN_ID = "cardigan-mens-hood";

export const CARDIGAN_BODY_FIELDS = MENS_JACKET_BODY_FIELDS;
export type CardiganBodyField = MensJacketBodyField;

export type CardiganGrade =
  | "neckWidth"
  | "bodyLength"
  | "vDepth"
  | "cuffCircumference"
  | "sleeveBottomCircumference"
  | "shoulderSlopeRows"
  | "pocketWidth"
  | "pocketHeight";

export type CardiganConstants = {
  readonly chestEase: number;
  readonly bandWidth: number;
  readonly bandRows: number;
  readonly cuffHeight: number;
  readonly hemHeight: number;
  readonly hemRatio: number;
  readonly backNeckRows: number;
  readonly capRatio: number;
  readonly capFlatFraction: number;
  readonly dropFraction: number;
  /** Added to the measured armhole depth. */
  readonly armholeAllowance: number;
  /** Added to the arm's length for the sleeve; a hood's sleeves are longer still. */
  readonly sleeveExtra: number;
  readonly hoodSleeveExtra: number;
  /** The hooded sleeve's bottom is wider by this much. */
  readonly hoodSleeveBottomExtra: number;
  readonly buttonHoleStitches: number;
  readonly bottomButtonCentre: number;
  /** The top button sits this far below the V. */
  readonly topButtonBelowV: number;
  readonly buttonSpacing: number;
  readonly fewestButtons: number;
  readonly minimumEdge: number;
  readonly pocketBottom: number;
  readonly pocketTopBand: number;
  /** The sleeve must be at least this much bigger around than the upper arm. */
  readonly bicepEase: number;
  /** The rows of the shaped sleeve's bicep and of the body's chest start this far below the underarm. */
  readonly sleeveBicepBelowUnderarm: number;
  readonly chestBelowUnderarm: number;
  /** A hood's V, its button and its rim. */
  readonly hoodVDepth: number;
  readonly hoodButton: number;
  readonly hoodRim: number;
  readonly headCircumference: number;
  readonly crownToNeck: number;
};

type Window = { readonly lo: number; readonly hi: number };

export interface CardiganRanges {
  readonly chest: Window;
  /** Upper arm, cross back and armhole depth as a share of the chest. */
  readonly ratioToChest: Readonly<Record<"upperArm" | "crossBack" | "armholeDepth", Window>>;
  /** The gauge the cardigan drafts at: outside it is an error. */
  readonly gauge: Readonly<Record<"stitches" | "rows", Window>>;
  readonly head: Window;
  readonly crownToNeck: Window;
  readonly maxMeasurement: number;
}

export interface CardiganTable extends MensUpperBodyTable<CardiganGrade, CardiganConstants, CardiganRanges> {
  /** The sections a hooded cardigan adds. */
  readonly hoodSections: readonly GarmentSection[];
}

const CHEST_EASE = 4;

const FITS = classicFits(CHEST_EASE);

export const MENS_CARDIGAN_TABLE: CardiganTable = deepFreeze({
  sizes: MENS_JACKET_TABLE.sizes,
  estimatedSizes: ["XS"],
  body: { ...MENS_JACKET_TABLE.body, XS: { ...MENS_JACKET_TABLE.body.XS, crossBack: [14.5, 15] } },
  grade: {
    neckWidth: [8.25, 8.75, 9, 9.5, 10, 10.5, 10.75, 11, 11.25],
    bodyLength: [25.5, 26.5, 27.5, 28.5, 29.5, 30, 30.5, 31, 31.5],
    vDepth: [7.5, 8, 8.5, 9, 10, 10.5, 11, 11.5, 12],
    cuffCircumference: [8.5, 9, 9.5, 9.5, 10, 10.5, 10.5, 11, 11],
    sleeveBottomCircumference: [9.5, 10, 10.5, 11, 11.5, 12, 12.5, 13, 13],
    shoulderSlopeRows: [4, 5, 5, 6, 6, 6, 7, 7, 8],
    pocketWidth: [5, 5.5, 5.5, 6, 6, 6.5, 6.5, 7, 7],
    pocketHeight: [5.5, 6, 6, 6.5, 6.5, 7, 7, 7.5, 7.5],
  },
  constants: {
    chestEase: CHEST_EASE,
    bandWidth: 1.5,
    bandRows: 6,
    cuffHeight: 2.5,
    hemHeight: 2.5,
    hemRatio: 0.9,
    backNeckRows: 3,
    capRatio: 0.1,
    capFlatFraction: 0.25,
    dropFraction: 0.16,
    armholeAllowance: 0.25,
    sleeveExtra: 1,
    hoodSleeveExtra: 4,
    hoodSleeveBottomExtra: 2.5,
    buttonHoleStitches: 2,
    bottomButtonCentre: 1.25,
    topButtonBelowV: 1.25,
    buttonSpacing: 3,
    fewestButtons: 5,
    minimumEdge: 3,
    pocketBottom: 2,
    pocketTopBand: 1,
    bicepEase: 2,
    sleeveBicepBelowUnderarm: 1.5,
    chestBelowUnderarm: 1,
    hoodVDepth: 2.5,
    hoodButton: 1,
    hoodRim: 1.5,
    headCircumference: 23,
    crownToNeck: 12,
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
    { id: "frontBand", fallback: "body" },
    { id: "pockets", fallback: "body" },
  ],
  hoodSections: [
    { id: "hood", fallback: "body" },
    { id: "hoodRim", fallback: "frontBand" },
  ],
  ranges: {
    chest: { lo: 30, hi: 64 },
    ratioToChest: {
      upperArm: { lo: 0.27, hi: 0.41 },
      crossBack: { lo: 0.33, hi: 0.5 },
      armholeDepth: { lo: 0.18, hi: 0.28 },
    },
    gauge: { stitches: { lo: 8, hi: 24 }, rows: { lo: 8, hi: 30 } },
    head: { lo: 18, hi: 28 },
    crownToNeck: { lo: 9, hi: 18 },
    maxMeasurement: 100,
  },
  yarn: yarnAssumptionsFor(MENS_CARDIGAN_ID),
});
