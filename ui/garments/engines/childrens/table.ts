// The children's size table the jacket and the pullovers draft from: the
// body of each size from newborn to 14, the chest ease by fit, lengths,
// head-opening floors, ages, the size groups and their band dimensions, the
// two garments' style constants, collar heights, the pocket, the windows
// validation holds the measurements to, the snap hardware and the colour
// sections. Frozen.
//
// The published chart quotes the body of NB, 4T (which 4 shares) and 14;
// the sizes between are ours, derived from those rows by straight-line
// interpolation over the size steps and listed in `DERIVED_SIZES`. The hip
// lengths are quoted for NB, 2T and 14 and derived the same way.
import type { GarmentFit, GarmentSection, GarmentStitch } from "../../framework";
import { roundHalfEven } from "../../maths";
import type { GarmentGauge, GarmentSizeTable } from "../../sizes";
import { yarnAssumptionsFor, type YarnAssumptions } from "../../yarn";
import { deepFreeze } from "../shared";

export const KIDS_JACKET_ID = "varsity-jacket-kids";
export const KIDS_PULLOVER_ID = "pullover-sweater-kids";
export const KIDS_NEWBORN_ID = "pullover-sweater-kids-newborn";

/** The body measurements the children's garments draft from, in the order they are checked. */
export const KIDS_BODY_FIELDS = [
  "chest",
  "waist",
  "hips",
  "crossBack",
  "armholeDepth",
  "upperArm",
  "sleeveToUnderarm",
  "backWaistLength",
  "neckToWrist",
] as const;

export type KidsBodyField = (typeof KIDS_BODY_FIELDS)[number];
export type KidsBody = Readonly<Record<KidsBodyField, number>>;

export type KidsGroup = "baby" | "toddler" | "child";
export type KidsGarment = "jacket" | "pullover";

const KIDS_SIZES = ["NB", "3M", "6M", "12M", "18M", "24M", "2T", "3T", "4T", "4", "6", "8", "10", "12", "14"];

/** Each size's step along the chart: 4 shares 4T's values, so it shares its step. */
const STEP: readonly number[] = [0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 13];

/** The sizes whose body values are derived from the quoted rows rather than quoted. */
export const DERIVED_SIZES: readonly string[] = KIDS_SIZES.filter((size) => !["NB", "4T", "4", "14"].includes(size));

const quoted = (...values: number[]): KidsBody =>
  Object.fromEntries(KIDS_BODY_FIELDS.map((field, i) => [field, values[i]])) as KidsBody;

// chest, waist, hips, cross back, armhole depth, upper arm, sleeve to underarm, back waist length, neck to cuff
const QUOTED_BODY: Readonly<Record<string, KidsBody>> = {
  NB: quoted(13.5, 14.5, 15.5, 6, 2.75, 4.75, 5, 5, 8.75),
  "4T": quoted(23, 21.5, 23.5, 9.75, 4.75, 7.5, 10.5, 9.5, 19.5),
  "14": quoted(31.5, 26.5, 33, 12.25, 7, 9.25, 16, 15.5, 27),
};

/** A value between two quoted sizes, by the size steps, to the nearest 1/100 in. */
const between = (from: number, to: number, fromStep: number, toStep: number, step: number) =>
  roundHalfEven((from + ((to - from) * (step - fromStep)) / (toStep - fromStep)) * 100) / 100;

function derivedBody(step: number): KidsBody {
  const [low, high, lowStep, highStep] =
    step <= STEP[8]
      ? [QUOTED_BODY.NB, QUOTED_BODY["4T"], 0, STEP[8]]
      : [QUOTED_BODY["4T"], QUOTED_BODY["14"], STEP[8], 13];
  return Object.fromEntries(
    KIDS_BODY_FIELDS.map((field) => [field, between(low[field], high[field], lowStep, highStep, step)]),
  ) as KidsBody;
}

/** Hip lengths quoted for NB, 2T and 14 (waist length + 2 in), by size step. */
const QUOTED_HIP_LENGTH: readonly (readonly [step: number, length: number])[] = [
  [0, 7],
  [6, 10.5],
  [13, 17.5],
];

function hipLength(step: number): number {
  const upper = QUOTED_HIP_LENGTH.findIndex(([at]) => at >= step);
  const [toStep, to] = QUOTED_HIP_LENGTH[upper];
  if (toStep === step) return to;
  const [fromStep, from] = QUOTED_HIP_LENGTH[upper - 1];
  return between(from, to, fromStep, toStep, step);
}

export interface KidsGroupDimensions {
  readonly waistbandHeight: number;
  readonly hemHeight: number;
  readonly cuffHeight: number;
  readonly bandWidth: number;
  readonly cuffRatio: number;
  readonly snapGap: number;
  readonly snapTop: number;
  readonly pockets: boolean;
  readonly trimHeight: number;
  /** What the envelope neck's back is narrower than the neck reference width, each side. */
  readonly envelopeInset: number;
}

export interface KidsStyle {
  readonly fit: string;
  readonly shoulderRatio: number;
  readonly minimumDrop: number;
  readonly dropFraction: number;
  readonly armholeFactor: number;
  readonly armFactor: number;
  /** The bicep must be at least this many times the upper arm. */
  readonly minimumBicep: number;
  readonly capRatio: number;
  readonly capFlatFraction: number;
  readonly shoulderSlopeDegrees: number;
  readonly blouse: number;
  readonly backNeckRows: number;
  readonly sleeveGather: number;
  /** The sleeve bottom is at least the cuff and this much. */
  readonly bottomOverCuff: number;
}

type Window = { readonly lo: number; readonly hi: number };
export type KidsAmberField =
  | "upperArm"
  | "crossBack"
  | "armholeDepth"
  | "sleeveToUnderarm"
  | "backWaistLength"
  | "waist"
  | "hips";

export interface KidsSizeRow {
  readonly body: KidsBody;
  readonly hipLength: number;
  readonly headOpeningFloor: number;
  readonly ageMonths: number;
  readonly group: KidsGroup;
  readonly collarHeight: number;
  /** Chest ease in inches, by fit. */
  readonly ease: Readonly<Record<"close" | "classic" | "roomy", number>>;
}

export interface KidsTable extends GarmentSizeTable {
  readonly rows: Readonly<Record<string, KidsSizeRow>>;
  readonly groups: Readonly<Record<KidsGroup, KidsGroupDimensions>>;
  readonly styles: Readonly<Record<KidsGarment, KidsStyle>>;
  readonly pocket: {
    readonly angleDegrees: number;
    readonly weltWidth: number;
    readonly centreFraction: number;
    readonly lengthRatio: number;
    readonly topClearance: number;
    readonly bottomMinimum: number;
    readonly minimumLength: number;
  };
  readonly snaps: { readonly diameter: number; readonly clearance: number; readonly minSpacing: number };
  readonly ranges: {
    readonly chest: Window;
    readonly amber: Readonly<Record<"baby" | "older", Readonly<Record<KidsAmberField, Window>>>>;
    readonly gauge: Readonly<Record<"stitches" | "rows", Window>>;
    readonly maxMeasurement: number;
  };
  readonly gauge: GarmentGauge;
  readonly ribGauge: GarmentGauge;
  readonly stitches: readonly GarmentStitch[];
  readonly jacketSections: readonly GarmentSection[];
  readonly pulloverSections: readonly GarmentSection[];
  /** The stripes of a rib band by its width in stitches; wider bands take the widest and the main colour beyond. */
  readonly stripeOrders: Readonly<Record<number, readonly string[]>>;
  readonly yarn: YarnAssumptions;
}

const FLOORS = [16.6, 17.7, 18.7, 19.7, 20.3, 20.7, 21, 21.2];
const AGES = [0.5, 3, 6, 12, 18, 24, 30, 37, 48, 53, 80, 100, 123, 140, 153];
const EASE = {
  NB: { close: 0.5, classic: 1.5, roomy: 2.5 },
  baby: { close: 1, classic: 2, roomy: 4 },
  older: { close: 1.5, classic: 3, roomy: 5 },
} as const;

const groupOf = (index: number): KidsGroup => (index <= 5 ? "baby" : index <= 8 ? "toddler" : "child");

const rows = Object.fromEntries(
  KIDS_SIZES.map((size, i): [string, KidsSizeRow] => [
    size,
    {
      body: QUOTED_BODY[size] ?? (size === "4" ? QUOTED_BODY["4T"] : derivedBody(STEP[i])),
      hipLength: hipLength(STEP[i]),
      headOpeningFloor: FLOORS[Math.min(i, FLOORS.length - 1)],
      ageMonths: AGES[i],
      group: groupOf(i),
      collarHeight: i <= 8 ? 1.25 : i <= 11 ? 1.75 : 2,
      ease: i === 0 ? EASE.NB : i <= 5 ? EASE.baby : EASE.older,
    },
  ]),
);

const style = (
  fit: string,
  values: Omit<
    KidsStyle,
    "fit" | "dropFraction" | "capRatio" | "capFlatFraction" | "shoulderSlopeDegrees" | "backNeckRows"
  >,
): KidsStyle => ({
  fit,
  dropFraction: 0.16,
  capRatio: 0.1,
  capFlatFraction: 0.25,
  shoulderSlopeDegrees: 18,
  backNeckRows: 3,
  ...values,
});

const amber = (...pairs: [number, number][]): Readonly<Record<KidsAmberField, Window>> => {
  const fields: KidsAmberField[] = [
    "upperArm",
    "crossBack",
    "armholeDepth",
    "sleeveToUnderarm",
    "backWaistLength",
    "waist",
    "hips",
  ];
  return Object.fromEntries(fields.map((field, i) => [field, { lo: pairs[i][0], hi: pairs[i][1] }])) as Record<
    KidsAmberField,
    Window
  >;
};

const PULLOVER_SECTIONS: GarmentSection[] = [
  { id: "body", fallback: null, default: { name: "Navy", hex: "#20334a" } },
  { id: "sleeves", fallback: "body" },
  { id: "hem", fallback: "body" },
  { id: "cuffs", fallback: "hem" },
  { id: "neckband", fallback: "hem" },
];

export const KIDS_TABLE: KidsTable = deepFreeze({
  sizes: KIDS_SIZES,
  body: Object.fromEntries(Object.entries(rows).map(([size, row]) => [size, row.body])),
  grade: {},
  constants: {},
  ease: {},
  rows,
  groups: {
    baby: {
      waistbandHeight: 1.5,
      hemHeight: 1.5,
      cuffHeight: 1.5,
      bandWidth: 1,
      cuffRatio: 1,
      snapGap: 2,
      snapTop: 0.5,
      pockets: false,
      trimHeight: 0.75,
      envelopeInset: 0.75,
    },
    toddler: {
      waistbandHeight: 1.75,
      hemHeight: 1.75,
      cuffHeight: 1.75,
      bandWidth: 1,
      cuffRatio: 0.92,
      snapGap: 2.5,
      snapTop: 0.75,
      pockets: true,
      trimHeight: 1,
      envelopeInset: 1,
    },
    child: {
      waistbandHeight: 2.25,
      hemHeight: 2,
      cuffHeight: 2.25,
      bandWidth: 1.25,
      cuffRatio: 0.88,
      snapGap: 3,
      snapTop: 0.75,
      pockets: true,
      trimHeight: 1.25,
      envelopeInset: 1.25,
    },
  },
  styles: {
    jacket: style("roomy", {
      shoulderRatio: 0.8,
      minimumDrop: 0.4,
      armholeFactor: 1.2,
      armFactor: 1.45,
      minimumBicep: 1.4,
      blouse: 0.5,
      sleeveGather: 1.3,
      bottomOverCuff: 1,
    }),
    pullover: style("classic", {
      shoulderRatio: 0.86,
      minimumDrop: 0.25,
      armholeFactor: 1.1,
      armFactor: 1.3,
      minimumBicep: 1.25,
      blouse: 0.25,
      sleeveGather: 1.15,
      bottomOverCuff: 0.5,
    }),
  },
  pocket: {
    angleDegrees: 18,
    weltWidth: 1,
    centreFraction: 0.45,
    lengthRatio: 0.27,
    topClearance: 0.5,
    bottomMinimum: 1,
    minimumLength: 3,
  },
  snaps: { diameter: 0.56, clearance: 0, minSpacing: 1 },
  ranges: {
    chest: { lo: 8, hi: 40 },
    amber: {
      baby: amber([0.29, 0.43], [0.37, 0.53], [0.17, 0.24], [0.31, 0.49], [0.31, 0.49], [0.89, 1.29], [0.94, 1.37]),
      older: amber([0.25, 0.38], [0.33, 0.51], [0.17, 0.26], [0.34, 0.58], [0.34, 0.57], [0.71, 1.15], [0.85, 1.22]),
    },
    gauge: { stitches: { lo: 8, hi: 32 }, rows: { lo: 8, hi: 40 } },
    maxMeasurement: 60,
  },
  // Rib rows follow the body's: 22 rib rows where the body has 18.
  gauge: { stitchesPer4in: 16, rowsPer4in: 18 },
  ribGauge: { stitchesPer4in: 16, rowsPer4in: 22 },
  stitches: [
    { id: "sc", available: true },
    { id: "hdc", available: false },
  ],
  jacketSections: [
    { id: "body", fallback: null, default: { name: "Navy", hex: "#20334a" } },
    { id: "sleeves", fallback: null, default: { name: "Cream", hex: "#efe6d8" } },
    { id: "collar", fallback: "body" },
    { id: "cuffs", fallback: "body" },
    { id: "waistband", fallback: "body" },
    { id: "pockets", fallback: "sleeves" },
    { id: "stripeA", fallback: null, default: { name: "Cream", hex: "#efe6d8" } },
    { id: "stripeB", fallback: null, default: { name: "Gold", hex: "#caa35b" } },
  ],
  pulloverSections: PULLOVER_SECTIONS,
  stripeOrders: {
    4: ["MC", "A", "A", "MC"],
    5: ["MC", "A", "MC", "A", "MC"],
    6: ["MC", "A", "MC", "MC", "A", "MC"],
    7: ["MC", "A", "MC", "B", "MC", "A", "MC"],
    8: ["MC", "MC", "A", "MC", "B", "MC", "A", "MC"],
    9: ["MC", "MC", "A", "MC", "B", "MC", "A", "MC", "MC"],
  },
  yarn: yarnAssumptionsFor(KIDS_JACKET_ID),
});

/** The garment's one fit, its ease by size from the chest-ease table; `ease` is the largest size's. */
export function kidsFit(garment: KidsGarment, sizes: readonly string[], available: boolean): GarmentFit {
  const id = KIDS_TABLE.styles[garment].fit as "classic" | "roomy";
  const easeBySize = Object.fromEntries(sizes.map((size) => [size, KIDS_TABLE.rows[size].ease[id]]));
  return { id, available, ease: easeBySize[sizes[sizes.length - 1]], easeBySize };
}
