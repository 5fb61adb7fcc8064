// The hats' size table: each head size with its nominal circumference and
// the band of heads it fits, the fits and the sizes that offer them, the
// ratios of the ear to the head, the rules of crown, brim and flaps, and the
// limits validation holds the head and the gauge to. Frozen; the engines
// read it and never change it.
import type { GarmentFit, GarmentSection, GarmentStitch } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { deepFreeze } from "../shared";

export const BEANIE_ID = "beanie-hat";
export const SLOUCHY_ID = "slouchy-hat";
export const EARFLAP_ID = "earflap-hat";
export type HatId = typeof BEANIE_ID | typeof SLOUCHY_ID | typeof EARFLAP_ID;

export interface HeadSize {
  readonly code: string;
  readonly name: string;
  /** The head circumference the size is drafted for, and the band of heads it fits, in inches. */
  readonly nominal: number;
  readonly from: number;
  readonly to: number;
  /** The fits the size offers. */
  readonly fits: readonly string[];
}

const BABY_FITS = ["classic", "roomy"];
const ALL_FITS = ["classic", "roomy", "snug"];

const head = (code: string, name: string, nominal: number, from: number, to: number, fits = ALL_FITS): HeadSize => ({
  code,
  name,
  nominal,
  from,
  to,
  fits,
});

/** Every head size, the two preemie sizes (offered by no hat) included. */
export const HEAD_SIZES: readonly HeadSize[] = deepFreeze([
  head("PRE-S", "Preemie, small", 9.75, 9, 10.5, []),
  head("PRE", "Preemie", 11.25, 10.5, 12, []),
  head("NB", "Newborn", 14, 12, 14.75, BABY_FITS),
  head("3M", "Baby 2-3 months", 15.5, 14.75, 16.125, BABY_FITS),
  head("6M", "Baby 4-7 months", 16.75, 16.125, 17.25),
  head("12M", "Baby 8-14 months", 17.75, 17.25, 18.125),
  head("2Y", "Toddler 15-25 months", 18.5, 18.125, 18.875),
  head("3Y", "Preschool 2-4 years", 19.25, 18.875, 19.625),
  head("5Y", "Child 4-8 years", 20, 19.625, 20.5),
  head("XS", "Tween 8-13 years / adult XS", 21, 20.5, 21.5),
  head("S", "Adult S (teen / women's average)", 22, 21.5, 22.5),
  head("M", "Adult M", 23, 22.5, 23.5),
  head("L", "Adult L", 24, 23.5, 24.5),
  head("XL", "Adult XL", 25, 24.5, 25.5),
]);

const codes = (skip: readonly string[]) => HEAD_SIZES.map((size) => size.code).filter((code) => !skip.includes(code));

export const HAT_TABLE = deepFreeze({
  /** The sizes each hat offers. */
  sizes: {
    [BEANIE_ID]: codes(["PRE-S", "PRE"]),
    [SLOUCHY_ID]: codes(["PRE-S", "PRE"]),
    [EARFLAP_ID]: codes(["PRE-S", "PRE", "NB", "3M", "6M"]),
  } as Readonly<Record<HatId, readonly string[]>>,
  estimatedSizes: ["3Y", "5Y", "XS"],
  /** The body's circumference is the head's less this share (the slouchy hat's is the head's times its own). */
  fitFractions: { classic: 0.1, roomy: 0.05, snug: 0.15 } as Readonly<Record<string, number>>,
  fits: [
    { id: "classic", available: true, ease: -0.1, easeUnit: "head" },
    { id: "roomy", available: true, ease: -0.05, easeUnit: "head" },
    { id: "snug", available: true, ease: -0.15, easeUnit: "head" },
  ] as readonly GarmentFit[],
  slouchyFits: [{ id: "classic", available: true, ease: 0.1, easeUnit: "head" }] as readonly GarmentFit[],
  stitches: [{ id: "sc", available: true }] as readonly GarmentStitch[],
  sections: {
    brimmed: [
      { id: "body", fallback: null, default: { name: "Navy", hex: "#243447" } },
      { id: "brim", fallback: "body" },
    ],
    earflap: [
      { id: "body", fallback: null, default: { name: "Navy", hex: "#243447" } },
      { id: "earflaps", fallback: "body" },
      { id: "edging", fallback: "body" },
    ],
  } as Readonly<Record<"brimmed" | "earflap", readonly GarmentSection[]>>,
  gauge: { stitchesPer4in: 14, rowsPer4in: 16 } as GarmentGauge,
  /** Rib rows per 4 in for every 16 body rounds. */
  ribRowsPer16Rounds: 20,
  /** Shares of the head circumference. */
  ratios: { tragion: 0.22684408523547805, earLength: 0.10881614233680459, earBreadth: 0.06100883895988233 },
  rules: {
    spokes: 6,
    brimRatioMin: 0.85,
    brimRatioMax: 0.9,
    brimHeightFraction: 0.1,
    brimMin: 1,
    brimMax: 2.5,
    slouchBody: 1.1,
    slouchExtra: 0.11,
    earDrop: 0.5,
    flapLengthMargin: 0.5,
    flapWidthMargin: 1.5,
    flapOffset: 3,
    flapMinWidth: 6,
    /** Stitches of each flap's tip in the edging round. */
    tipStitches: 3,
    minBackGap: 4,
    snugMinHead: 16.5,
    /** A head this many times the worked circumference stretches the hat too far. */
    stretchLimit: 1.2,
    maxCrownRounds: 500,
  },
  limits: {
    head: { lo: 8, hi: 30 },
    usualHead: { lo: 9, hi: 26 },
    /** How far outside its size's band a head may be before it is remarked on. */
    bandSlack: 1,
    stitches: { lo: 8, hi: 40 },
    rounds: { lo: 8, hi: 48 },
    bodyStitches: { lo: 12, hi: 500 },
    maxRounds: 500,
    minFlapStitches: 4,
    maxFlapDecrease: 2,
    joinAdvance: { lo: 1, hi: 3 },
  },
});

export const headSizeOf = (code: unknown): HeadSize | undefined => HEAD_SIZES.find((size) => size.code === code);
