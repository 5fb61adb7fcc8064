// The fit-and-flare dresses' size tables: the women's and the girls' body
// rows, each dress's style (eases, flares, neck depths, slope, band, the
// cups' extra height, the armhole inset), and the gauge. Frozen; the
// engines read them and never change them.
import type { GarmentFit, GarmentSection, GarmentStitch } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { yarnAssumptionsFor, type YarnAssumptions } from "../../yarn";
import { deepFreeze, rowsBetweenGiven, type BodyRow } from "../shared";

export const DRESS_BODY_FIELDS = [
  "bust",
  "waist",
  "hips",
  "crossBack",
  "armholeDepth",
  "backWaistLength",
  "skirtLength",
  "hipDepth",
  "apexSpacing",
] as const;

export type DressBodyField = (typeof DRESS_BODY_FIELDS)[number];

export interface DressStyle {
  readonly bustEase: number;
  readonly waistEase: number;
  readonly hipEase: number;
  /** The hem's flare over the hip, of the straight skirt and of the bell (revision 2). */
  readonly hemFlare: number;
  readonly bellHemFlare: number;
  readonly backNeckDepth: number;
  readonly frontNeckDepth: number;
  /** The neck's width as a share of the cross back. */
  readonly neckWidthFraction: number;
  readonly shoulderSlope: number;
  readonly bandWidth: number;
  /** The extra height of each sewing cup; a dress without cups has none. */
  readonly cupExtraHeight?: Readonly<Record<string, number>>;
  readonly armholeInset: number;
}

export interface DressTable {
  readonly id: string;
  readonly shape: "womens" | "kids";
  readonly sizes: readonly string[];
  /** Every size's body row, those worked out from the published ones marked `derived`. */
  readonly body: Readonly<Record<string, BodyRow<DressBodyField>>>;
  readonly style: DressStyle;
  readonly fits: readonly GarmentFit[];
  readonly stitches: readonly GarmentStitch[];
  readonly sections: readonly GarmentSection[];
  readonly gauge: GarmentGauge;
  readonly yarn: YarnAssumptions;
}

/** A published row: bust, waist, hips, cross back, armhole depth, back waist length, skirt length, hip depth, bust points. */
const row = (...values: number[]): Record<DressBodyField, number> =>
  Object.fromEntries(DRESS_BODY_FIELDS.map((field, i) => [field, values[i]])) as Record<DressBodyField, number>;

const SECTIONS: readonly GarmentSection[] = [
  { id: "body", fallback: null, default: { name: "Teal", hex: "#24696b" } },
  { id: "skirt", fallback: "body" },
  { id: "neckband", fallback: "body" },
  { id: "armbands", fallback: "body" },
];

const GAUGE: GarmentGauge = { stitchesPer4in: 16, rowsPer4in: 20 };

function dressTable(
  id: string,
  shape: DressTable["shape"],
  sizes: readonly string[],
  published: Readonly<Record<string, Record<DressBodyField, number>>>,
  ease: number,
  style: DressStyle,
): DressTable {
  return deepFreeze({
    id,
    shape,
    sizes,
    body: rowsBetweenGiven(sizes, DRESS_BODY_FIELDS, published),
    style,
    fits: [{ id: "classic", available: true, ease }],
    stitches: [{ id: "sc", available: true }],
    sections: SECTIONS,
    gauge: GAUGE,
    yarn: yarnAssumptionsFor(id),
  });
}

export const WOMENS_DRESS_TABLE: DressTable = dressTable(
  "fit-flare-dress-womens",
  "womens",
  ["XS", "S", "M", "L", "XL", "2XL", "3XL"],
  {
    XS: row(29, 23.5, 33.5, 14.25, 6.25, 16.5, 21, 7, 6),
    M: row(37, 29, 39, 15.75, 7.25, 17.25, 22, 8, 7),
    "3XL": row(53, 44.5, 54.5, 18, 9.25, 18, 24, 9, 9),
  },
  1.5,
  {
    bustEase: 1.5,
    waistEase: 1.5,
    hipEase: 2,
    hemFlare: 18,
    bellHemFlare: 30,
    backNeckDepth: 1,
    frontNeckDepth: 3,
    neckWidthFraction: 0.46,
    shoulderSlope: 0.75,
    bandWidth: 0.375,
    cupExtraHeight: { A: 0, B: 0, C: 0.5, D: 1 },
    armholeInset: 0.75,
  },
);

export const GIRLS_DRESS_TABLE: DressTable = dressTable(
  "fit-flare-dress-girls",
  "kids",
  ["2", "4", "6", "8", "10", "12", "14", "16"],
  {
    2: row(21, 21, 22, 9.25, 4.25, 8.5, 11, 3.5, 4),
    16: row(32.5, 27.5, 35.5, 13, 7.5, 16, 21, 7, 6),
  },
  2,
  {
    bustEase: 2,
    waistEase: 2,
    hipEase: 2,
    hemFlare: 10,
    bellHemFlare: 16,
    backNeckDepth: 0.75,
    frontNeckDepth: 2,
    neckWidthFraction: 0.46,
    shoulderSlope: 0.5,
    bandWidth: 0.375,
    armholeInset: 0.5,
  },
);
