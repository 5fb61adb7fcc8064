// The women's varsity jacket's size table: each size's body record and the
// ranges of its armhole depth and neck-to-wrist, the graded neck, pocket and
// cuff, the family's constants, the bust short rows' rules, the stripes of
// its rib bands and the windows validation holds the measurements to.
// Frozen; the engine reads it and never changes it.
import type { GarmentFit } from "../../framework";
import type { GarmentGauge, GarmentSizeTable } from "../../sizes";
import { yarnAssumptionsFor, type YarnAssumptions } from "../../yarn";
import { deepFreeze, rowsBetweenGiven, type OfferedTable } from "../shared";
import { MENS_JACKET_TABLE, type VarsityJacketConstants } from "../varsity-jacket-mens";

export const WOMENS_JACKET_ID = "varsity-jacket-womens";

const SIZES = ["XS", "S", "M", "L", "XL", "2X", "3X", "4X"] as const;

/** The measurements the jacket drafts from, in the order they are checked. */
export const WOMENS_JACKET_BODY_FIELDS = [
  "bust",
  "waist",
  "hips",
  "crossBack",
  "upperArm",
  "armholeDepth",
  "neckToWrist",
  "backWaistLength",
  "apexSpacing",
] as const;

export type WomensJacketBodyField = (typeof WOMENS_JACKET_BODY_FIELDS)[number];

/** A size's body record, and whether it was worked out from the published rows rather than published. */
export interface WomensJacketBody {
  readonly bust: number;
  readonly waist: number;
  readonly hips: number;
  readonly backWaistLength: number;
  readonly crossBack: number;
  readonly armholeDepth: number;
  readonly upperArm: number;
  readonly neckToWrist: number;
  readonly armLengthToUnderarm: number;
  readonly highBust: number;
  readonly highHipEstimate: number;
  readonly derived: boolean;
}

/** The ranges drafting reads: the high end of the neck to wrist and of the armhole depth. */
export interface WomensJacketRange {
  readonly neckToWrist: readonly [number, number];
  readonly armholeDepth: readonly [number, number];
}

export type WomensJacketGrade = "neckWidth" | "frontNeckRows" | "pocketLength" | "cuffCircumference";

export type WomensJacketConstants = VarsityJacketConstants & {
  readonly blousing: number;
  readonly waistToHip: number;
  readonly lowerEdgeBelowWaist: number;
  /** Added to the armhole depth, measured from the top of the size's range. */
  readonly armholeAllowance: number;
  /** The shoulder slope's rise over its run, and the fewest and most rows it takes. */
  readonly shoulderSlope: number;
  readonly shoulderSlopeRows: readonly [number, number];
  readonly bicepEase: number;
  readonly bustEase: number;
};

/** The bust short rows' rules. */
export interface WomensBustRules {
  readonly baseCup: string;
  /** Each cup's number; every cup above the base adds `shortRowsPerCup` short rows. */
  readonly cups: Readonly<Record<string, number>>;
  readonly shortRowsPerCup: number;
  /** Half the bust-point spacing the prefill takes, as a share of the bust. */
  readonly apexHalfSpacing: number;
  /** The apex sits this far below the armhole. */
  readonly apexBelowArmhole: number;
  /** Half the plateau's width in inches (at least 2 stitches), each wider level's step and the margin kept. */
  readonly plateau: number;
  readonly step: number;
  readonly margin: number;
}

export interface WomensJacketRanges {
  /** Upper arm, waist and hips as a share of the maker's own bust. */
  readonly ratioToBust: Readonly<Record<"upperArm" | "waist" | "hips", { readonly lo: number; readonly hi: number }>>;
  readonly absolute: Readonly<
    Record<
      "bust" | "crossBack" | "armholeDepth" | "backWaistLength" | "neckToWrist",
      { readonly lo: number; readonly hi: number }
    >
  >;
  readonly usualGauge: Readonly<Record<"stitches" | "rows", { readonly lo: number; readonly hi: number }>>;
  readonly gaugeLimits: Readonly<Record<"stitches" | "rows", { readonly lo: number; readonly hi: number }>>;
  readonly maxMeasurement: number;
}

export interface WomensJacketTable extends Omit<GarmentSizeTable, "body">, OfferedTable {
  readonly body: Readonly<Record<string, WomensJacketBody>>;
  readonly range: Readonly<Record<string, WomensJacketRange>>;
  readonly grade: Readonly<Record<WomensJacketGrade, readonly number[]>>;
  readonly constants: WomensJacketConstants;
  readonly ribGauge: GarmentGauge;
  /** The stripes across a rib band's height, one entry a stitch: "MC" the band's own section. */
  readonly stripeOrder: readonly string[];
  readonly stripePad: string;
  readonly bust: WomensBustRules;
  readonly ranges: WomensJacketRanges;
  readonly yarn: YarnAssumptions;
}

/**
 * The published rows of the women's chart: M whole, and XS and 3X for the measurements the same chart gives
 * the women's dresses. The other sizes are worked out from them (`rowsBetweenGiven`).
 */
const PUBLISHED = {
  XS: { bust: 29, waist: 23.5, hips: 33.5, crossBack: 14.25, armholeDepth: 6.25, backWaistLength: 16.5 },
  M: { bust: 37, waist: 29, hips: 39, crossBack: 15.75, armholeDepth: 7.25, backWaistLength: 17.25 },
  "3X": { bust: 53, waist: 44.5, hips: 54.5, crossBack: 18, armholeDepth: 9.25, backWaistLength: 18 },
} as const;

/** What only M publishes: the upper arm, neck to wrist, arm length to the underarm, high bust and high hip. */
const M_ONLY = { upperArm: 11, neckToWrist: 28.25, armLengthToUnderarm: 17, highBust: 35, highHipEstimate: 34 };

/** Half of each published range (M's armhole depth 7 to 7.5, neck to wrist 28 to 28.5). */
const RANGE_HALF = 0.25;

const eighth = (x: number) => Math.round(x * 8) / 8;

/**
 * Every size's body record. The sizes M does not publish keep its upper arm in proportion to the bust, its
 * high bust and high hip at the same distance from the bust and the hips, and its lengths.
 */
function bodyRecords(): Record<string, WomensJacketBody> {
  const shared = rowsBetweenGiven(
    SIZES,
    ["bust", "waist", "hips", "crossBack", "armholeDepth", "backWaistLength"],
    PUBLISHED,
  );
  return Object.fromEntries(
    SIZES.map((size) => {
      const row = shared[size];
      const body: WomensJacketBody = {
        bust: row.bust,
        waist: row.waist,
        hips: row.hips,
        backWaistLength: row.backWaistLength,
        crossBack: row.crossBack,
        armholeDepth: row.armholeDepth,
        upperArm: eighth((M_ONLY.upperArm * row.bust) / PUBLISHED.M.bust),
        neckToWrist: M_ONLY.neckToWrist,
        armLengthToUnderarm: M_ONLY.armLengthToUnderarm,
        highBust: row.bust - (PUBLISHED.M.bust - M_ONLY.highBust),
        highHipEstimate: row.hips - (PUBLISHED.M.hips - M_ONLY.highHipEstimate),
        derived: size !== "M",
      };
      return [size, body];
    }),
  );
}

const BODY = bodyRecords();

const FITS: readonly GarmentFit[] = [{ id: "classic", available: true, ease: 6 }];

export const WOMENS_JACKET_TABLE: WomensJacketTable = deepFreeze({
  sizes: SIZES,
  body: BODY,
  range: Object.fromEntries(
    SIZES.map((size): [string, WomensJacketRange] => {
      const { neckToWrist, armholeDepth } = BODY[size];
      return [
        size,
        {
          neckToWrist: [neckToWrist - RANGE_HALF, neckToWrist + RANGE_HALF],
          armholeDepth: [armholeDepth - RANGE_HALF, armholeDepth + RANGE_HALF],
        },
      ];
    }),
  ),
  grade: {
    neckWidth: [6.5, 6.75, 7, 7.25, 7.5, 7.75, 8, 8.25],
    frontNeckRows: [12, 12, 13, 13, 14, 14, 14, 14],
    pocketLength: [5.5, 5.5, 6, 6, 6, 6.5, 6.5, 6.5],
    cuffCircumference: [7.5, 7.5, 8, 8, 8.5, 9, 9, 9.5],
  },
  constants: {
    collarHeight: 2.25,
    cuffHeight: 2.5,
    waistbandHeight: 2.5,
    weltWidth: 1.5,
    snapBandWidth: 1.25,
    collarRatio: 0.92,
    waistbandMinRatio: 0.8,
    pocketBottom: 2.5,
    pocketAngleDegrees: 18,
    pocketCentreFraction: 0.45,
    bodySnaps: 5,
    waistbandSnaps: 2,
    blousing: 1,
    waistToHip: 8,
    lowerEdgeBelowWaist: 6,
    shoulderDropMaxFraction: 0.16,
    armholeAllowance: 0.5,
    shoulderSlope: 0.27,
    shoulderSlopeRows: [6, 8],
    capRatio: 0.1,
    capFlatFraction: 0.25,
    bicepEase: 4,
    backNeckRows: 3,
    bustEase: 6,
  },
  ease: { classic: 6 },
  // The rib is worked at the body's stitches and 20 rows where the body has 16.
  gauge: { stitchesPer4in: 14, rowsPer4in: 16 },
  ribGauge: { stitchesPer4in: 14, rowsPer4in: 20 },
  fits: FITS,
  stitches: MENS_JACKET_TABLE.stitches,
  sections: MENS_JACKET_TABLE.sections,
  stripeOrder: ["MC", "MC", "A", "MC", "B", "MC", "A", "MC", "MC"],
  stripePad: "MC",
  bust: {
    baseCup: "B",
    cups: { A: 1, B: 2, C: 3, D: 4 },
    shortRowsPerCup: 2,
    apexHalfSpacing: 0.1,
    apexBelowArmhole: 1,
    plateau: 1,
    step: 3,
    margin: 2,
  },
  ranges: {
    ratioToBust: {
      upperArm: { lo: 0.234, hi: 0.403 },
      waist: { lo: 0.624, hi: 1.084 },
      hips: { lo: 0.823, hi: 1.386 },
    },
    absolute: {
      bust: { lo: 28, hi: 58 },
      crossBack: { lo: 12.11, hi: 21.27 },
      armholeDepth: { lo: 5.31, hi: 11.21 },
      backWaistLength: { lo: 14.03, hi: 21.27 },
      neckToWrist: { lo: 22.31, hi: 36.51 },
    },
    usualGauge: { stitches: { lo: 8, hi: 24 }, rows: { lo: 8, hi: 30 } },
    gaugeLimits: { stitches: { lo: 8, hi: 40 }, rows: { lo: 8, hi: 48 } },
    maxMeasurement: 100,
  },
  yarn: yarnAssumptionsFor(WOMENS_JACKET_ID),
});
