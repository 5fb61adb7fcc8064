// The overalls' size tables and draft constants. The rows the sources quote
// are kept as quoted; the others are derived from them as the lounge pants'
// are (straight lines over the size steps, the nearest step carried on past
// the last quoted size, to the quarter inch) and listed as derived. Frozen.
import type { GarmentFit, GarmentSection, GarmentStitch } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { interpolatedRows, type DerivedRows } from "../lounge-pants";
import { deepFreeze } from "../shared";

export const OVERALLS_ADULT_ID = "overalls-adult";
export const OVERALLS_KIDS_ID = "overalls-kids";
export type OverallsRange = "adult" | "kids";

export const OVERALLS_FIELDS = ["waist", "hip", "rise", "inseam"] as const;
export type OverallsField = (typeof OVERALLS_FIELDS)[number];
export type OverallsBody = Readonly<Record<OverallsField, number>>;

/** The draft constants of a range, in inches unless said. */
export interface OverallsConstants {
  readonly waistEase: number;
  readonly hipEase: number;
  readonly riseEase: number;
  readonly cuffDepth: number;
  readonly waistbandHeight: number;
  readonly sideOpeningDepth: number;
  readonly buttonOverlap: number;
  readonly strapWidth: number;
  /** Bib width to the hip, bib height to the rise. */
  readonly bibWidthRatio: number;
  readonly bibHeightRatio: number;
  /** The fork extensions as shares of the hip. */
  readonly frontFork: number;
  readonly backFork: number;
  readonly backLift: number;
  readonly shoulderTravel: number;
  /** The assembled view's depth to width. */
  readonly seatDepthRatio: number;
  readonly buttonDiameter: number;
  readonly fabricThickness: number;
}

export interface OverallsRangeTable {
  readonly id: string;
  readonly shape: "womens" | "kids";
  readonly sizes: readonly string[];
  readonly fits: readonly GarmentFit[];
  readonly body: DerivedRows<OverallsBody>;
  readonly constants: OverallsConstants;
}

const body = (waist: number, hip: number, rise: number, inseam: number): OverallsBody => ({ waist, hip, rise, inseam });

const ADULT_SIZES = ["XS", "S", "M", "L", "XL", "2XL", "3XL"];
const KIDS_SIZES = ["2T", "3T", "4T", "5T", "6", "7", "8", "10"];

const shared = { bibWidthRatio: 0.27, bibHeightRatio: 1.1, frontFork: 1 / 24, backFork: 1 / 12, seatDepthRatio: 0.7 };

export const OVERALLS_TABLE = deepFreeze({
  stitches: [{ id: "sc", available: true }] as readonly GarmentStitch[],
  sections: [
    { id: "body", fallback: null, default: { name: "Denim blue", hex: "#7089a5" } },
    { id: "waistband", fallback: "body" },
    { id: "bib", fallback: "body" },
    { id: "straps", fallback: "body" },
    { id: "pockets", fallback: "body" },
    { id: "cuffs", fallback: "body" },
  ] as readonly GarmentSection[],
  gauge: { stitchesPer4in: 14, rowsPer4in: 16 } as GarmentGauge,
  /** Rib rows per inch are the body's times this. */
  ribRows: 1.25,
  /** A button loop's length. */
  loopLength: 1.5,
  buttonLoops: 6,
  /** The largest waist or hip, and the largest rise or inseam, believed. */
  maxGirth: 80,
  maxLength: 45,
  gaugeLimit: { stitches: { lo: 8, hi: 32 }, rows: { lo: 8, hi: 40 } },
  /** The most stitches or rows of any piece. */
  grid: 1000,
  ranges: {
    adult: {
      id: OVERALLS_ADULT_ID,
      shape: "womens",
      sizes: ADULT_SIZES,
      fits: [{ id: "classic", available: true, ease: 6 }],
      body: interpolatedRows(ADULT_SIZES, {
        XS: body(23.5, 33.5, 10, 30),
        M: body(29, 39, 10.5, 30),
        "3XL": body(44.5, 54.5, 12.5, 30),
      }),
      constants: {
        ...shared,
        waistEase: 4,
        hipEase: 6,
        riseEase: 1.5,
        cuffDepth: 2,
        waistbandHeight: 1.5,
        sideOpeningDepth: 5,
        buttonOverlap: 1,
        strapWidth: 1.75,
        backLift: 0.75,
        shoulderTravel: 10,
        buttonDiameter: 0.9,
        fabricThickness: 0.12,
      },
    },
    kids: {
      id: OVERALLS_KIDS_ID,
      shape: "kids",
      sizes: KIDS_SIZES,
      fits: [{ id: "classic", available: true, ease: 4 }],
      body: interpolatedRows(KIDS_SIZES, { "2T": body(21, 22, 6.75, 12), "10": body(24.5, 29.5, 8.75, 24) }),
      constants: {
        ...shared,
        waistEase: 2,
        hipEase: 4,
        riseEase: 1,
        cuffDepth: 1.25,
        waistbandHeight: 1,
        sideOpeningDepth: 3,
        buttonOverlap: 0.75,
        strapWidth: 1.25,
        backLift: 0.5,
        shoulderTravel: 6,
        buttonDiameter: 0.65,
        fabricThickness: 0.1,
      },
    },
  } as Readonly<Record<OverallsRange, OverallsRangeTable>>,
});
