// What each garment family assumes about its yarn: inches of yarn per
// stitch at a reference gauge, waste, the skein, and when a spare skein is
// bought. The families' size tables refer to these and never copy them.
import { isHat, isPoncho } from "../framework";
import type { GarmentGauge } from "../sizes";

export interface Skein {
  readonly yards: number;
  readonly grams: number;
}

/** A family that counts stitches. */
export interface StitchYarnAssumptions {
  readonly kind: "stitches";
  /** Inches of yarn per single crochet at the reference gauge. */
  readonly inchesPerStitchLow: number;
  readonly inchesPerStitchHigh: number;
  readonly wastePercent: number;
  readonly referenceGauge: GarmentGauge;
  readonly skein: Skein;
  /** A colour whose high estimate is at most this share of a skein buys no spare. */
  readonly spareSkeinThreshold: number;
  /** Hats: the yards their published patterns ask for at least, by size. */
  readonly publishedLow?: Readonly<Record<string, number>>;
}

/** The ponchos, worked in double crochet: yards per square inch of fabric. */
export interface PonchoYarnAssumptions {
  readonly kind: "area";
  readonly rateLow: number;
  readonly rateHigh: number;
  readonly wastePercent: number;
  readonly skein: Skein;
}

export type YarnAssumptions = StitchYarnAssumptions | PonchoYarnAssumptions;

const REFERENCE_GAUGE: GarmentGauge = { stitchesPer4in: 14, rowsPer4in: 16 };
const WORSTED_SKEIN: Skein = { yards: 364, grams: 198 };

const ADULT: StitchYarnAssumptions = Object.freeze({
  kind: "stitches",
  inchesPerStitchLow: 1.9,
  inchesPerStitchHigh: 2.4,
  wastePercent: 15,
  referenceGauge: REFERENCE_GAUGE,
  skein: WORSTED_SKEIN,
  spareSkeinThreshold: 0.6,
});

const HATS: StitchYarnAssumptions = Object.freeze({
  ...ADULT,
  inchesPerStitchLow: 1.876,
  inchesPerStitchHigh: 2.1024,
  publishedLow: Object.freeze({
    NB: 60,
    "3M": 80,
    "6M": 80,
    "12M": 80,
    "2Y": 90,
    "3Y": 90,
    "5Y": 100,
    XS: 130,
    S: 130,
    M: 150,
    L: 150,
    XL: 150,
  }),
});

const CHILDREN: StitchYarnAssumptions = Object.freeze({
  ...ADULT,
  inchesPerStitchLow: 1.7,
  inchesPerStitchHigh: 2.5,
  referenceGauge: { stitchesPer4in: 16, rowsPer4in: 18 },
  skein: { yards: 100, grams: 50 },
});

const MENS_PULLOVER: StitchYarnAssumptions = Object.freeze({ ...ADULT, inchesPerStitchHigh: 2.5 });

const PONCHOS: PonchoYarnAssumptions = Object.freeze({
  kind: "area",
  rateLow: 0.65,
  rateHigh: 0.8,
  wastePercent: 15,
  skein: { yards: 200, grams: 100 },
});

/** The garments whose yarn is reckoned from areas rather than stitches. */
export const CHILDREN_GARMENTS: ReadonlySet<string> = new Set(["varsity-jacket-kids", "pullover-sweater-kids"]);

/** A garment's yarn assumptions; the men's varsity jacket's stand for every garment not listed. */
export function yarnAssumptionsFor(garmentId: string): YarnAssumptions {
  if (isPoncho(garmentId)) return PONCHOS;
  if (isHat(garmentId)) return HATS;
  if (CHILDREN_GARMENTS.has(garmentId)) return CHILDREN;
  if (garmentId === "pullover-sweater-mens") return MENS_PULLOVER;
  return ADULT;
}
