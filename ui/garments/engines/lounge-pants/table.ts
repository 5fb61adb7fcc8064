// The lounge pants' size tables: the body of each size, the adult crotch
// and heel checks, the finished reference the draft takes its offsets from,
// the windows the plausibility warnings use and the block constants of each
// range. Rows the sources quote are kept as quoted; the others are derived
// from them (see the README) and marked so. Frozen; the engines read it.
import type { GarmentFit, GarmentSection, GarmentStitch } from "../../framework";
import { roundToQuarter } from "../../maths";
import type { GarmentGauge } from "../../sizes";
import { deepFreeze } from "../shared";

export const LOUNGE_PANTS_ADULT_ID = "lounge-pants-adult";
export const LOUNGE_PANTS_KIDS_ID = "lounge-pants-kids";
export type PantsRange = "adult" | "kids";

export const PANTS_BODY_FIELDS = ["waist", "hip", "rise", "inseam", "thigh", "knee", "ankle"] as const;
export const PANTS_CHECK_FIELDS = ["heel", "crotchTotal", "crotchFront", "crotchBack"] as const;
export type PantsCheckField = (typeof PANTS_CHECK_FIELDS)[number];

/** The finished reference: A waist on elastic, B open waist, C hip, D and E the front and back rise, F thigh, G knee, H cuff, I the inseam open and cuffed. */
export interface PantsReference {
  readonly A: number;
  readonly B: number;
  readonly C: number;
  readonly D?: number;
  readonly E?: number;
  readonly F: number;
  readonly G: number;
  readonly H: number;
  readonly I_open: number;
  readonly I_cuffed: number;
}

type Row = Readonly<Record<string, number>>;

/** A table's rows by size, and the sizes whose rows are derived rather than quoted. */
export interface DerivedRows<R> {
  readonly rows: Readonly<Record<string, R>>;
  readonly derived: readonly string[];
}

/**
 * Rows for every size from the quoted ones, by the size's place in the list: between two quoted sizes on
 * the straight line through them, past the last (or before the first) quoted size the nearest quoted step
 * per size carried on. Derived values are rounded to the quarter inch, as a tape reads.
 */
export function interpolatedRows<R extends Row>(
  sizes: readonly string[],
  quoted: Readonly<Record<string, R>>,
): DerivedRows<R> {
  const at = sizes.map((size, index) => ({ size, index })).filter(({ size }) => Object.hasOwn(quoted, size));
  const rows: Record<string, R> = {};
  sizes.forEach((size, index) => {
    if (Object.hasOwn(quoted, size)) {
      rows[size] = { ...quoted[size] };
      return;
    }
    const after = at.findIndex((known) => known.index > index);
    const [a, b] =
      after <= 0 ? (after === 0 ? [at[0], at[1]] : [at[at.length - 2], at[at.length - 1]]) : [at[after - 1], at[after]];
    const [ra, rb] = [quoted[a.size], quoted[b.size]];
    const row: Record<string, number> = {};
    for (const key of Object.keys(ra)) {
      const step = (rb[key] - ra[key]) / (b.index - a.index);
      row[key] = roundToQuarter(ra[key] + step * (index - a.index));
    }
    rows[size] = row as R;
  });
  return { rows, derived: sizes.filter((size) => !Object.hasOwn(quoted, size)) };
}

const ADULT_SIZES = ["XS", "S", "M", "L", "XL", "2X", "3X", "4X", "5X"];
const KIDS_SIZES = ["2T", "3T", "4T", "5T", "6", "7", "8", "10", "12", "14"];

const adultBody = (waist: number, hip: number, thigh: number, knee: number, ankle: number) => ({
  waist,
  hip,
  rise: 8.25,
  inseam: 30.5,
  thigh,
  knee,
  ankle,
});

const ADULT_BODY = interpolatedRows(ADULT_SIZES, {
  XS: adultBody(25, 32, 19, 13, 8),
  M: adultBody(33, 40, 24.5, 16, 9),
  "5X": adultBody(59, 59, 38, 23, 11.5),
});

const ADULT_CHECKS = interpolatedRows(ADULT_SIZES, {
  XS: { heel: 12.5, crotchTotal: 21.25, crotchFront: 8.25, crotchBack: 13 },
  M: { heel: 13.5, crotchTotal: 24.5, crotchFront: 10.5, crotchBack: 14 },
});

const KIDS_BODY = interpolatedRows(KIDS_SIZES, {
  "2T": { waist: 21, hip: 22, rise: 4.75, inseam: 12, thigh: 12.25, knee: 8, ankle: 5.5, height: 34 },
  "14": { waist: 26.5, hip: 33, rise: 8.5, inseam: 26.5, thigh: 19.5, knee: 12.75, ankle: 8, height: 61.25 },
});

/** The quoted finished reference of one size of each range. */
const QUOTED_REFERENCE = {
  adult: { size: "M", A: 30, B: 40, C: 46, D: 12, E: 17, F: 28.5, G: 20.5, H: 12, I_open: 32, I_cuffed: 28.5 },
  kids: { size: "2T", A: 19, B: 23.75, C: 27, F: 15.75, G: 11.5, H: 8, I_open: 14, I_cuffed: 10.5 },
} as const;

/** Half inches up, as the waist and cuff targets round. */
const upToHalf = (x: number) => Math.ceil(x * 2 - 1e-9) / 2;
/** The elastic waist of a waist measurement. */
export const elasticWaist = (waist: number) => upToHalf(0.9 * waist);
/** The open waist: it stretches 1.25 times over the larger of hip and waist, and no less than the elastic. */
export const openWaistUnrounded = (waist: number, hip: number) =>
  upToHalf(Math.max(Math.max(hip, waist) / 1.25, 0.9 * waist)) * 1.25;
/** The cuff of an ankle (and heel, adults), in half inches up. */
export const cuffOf = (range: PantsRange, ankle: number, heel: number) =>
  upToHalf(range === "adult" ? Math.max(ankle + 3, heel / 1.25 + 0.25) : ankle + 2.5);

/**
 * The finished reference of every size: the quoted size's values, and for the others its offsets to the
 * body carried on (C, F, G and I from the hip, thigh, knee and inseam; D and E from the crotch checks), with
 * A, B and H worked from the size's body as the targets work them.
 */
function references(
  range: PantsRange,
  body: Readonly<Record<string, Row>>,
  checks: Readonly<Record<string, Row>> | undefined,
): DerivedRows<PantsReference> {
  const q = QUOTED_REFERENCE[range];
  const qb = body[q.size];
  const qc = checks?.[q.size];
  const rows: Record<string, PantsReference> = {};
  for (const [size, b] of Object.entries(body)) {
    const c = checks?.[size];
    const quoted = size === q.size;
    const derivedAB = {
      A: elasticWaist(b.waist),
      B: openWaistUnrounded(b.waist, b.hip),
      H: cuffOf(range, b.ankle, c?.heel ?? 0),
    };
    rows[size] = {
      A: quoted ? q.A : derivedAB.A,
      B: quoted ? q.B : derivedAB.B,
      C: q.C - qb.hip + b.hip,
      ...(c && qc && "D" in q && { D: q.D - qc.crotchFront + c.crotchFront, E: q.E - qc.crotchBack + c.crotchBack }),
      F: q.F - qb.thigh + b.thigh,
      G: q.G - qb.knee + b.knee,
      H: quoted ? q.H : derivedAB.H,
      I_open: q.I_open - qb.inseam + b.inseam,
      I_cuffed: q.I_cuffed - qb.inseam + b.inseam,
    };
  }
  return { rows, derived: Object.keys(body).filter((size) => size !== q.size) };
}

/** A window of usual values, from `lo` to `hi`. */
export interface PantsWindow {
  readonly lo: number;
  readonly hi: number;
}

/** A ratio window: `field` over `other`. */
export interface RatioWindow extends PantsWindow {
  readonly field: string;
  readonly other: string;
}

const ratio = (field: string, other: string, lo: number, hi: number): RatioWindow => ({ field, other, lo, hi });
const within = (lo: number, hi: number): PantsWindow => ({ lo, hi });

/** The block's constants of a range. */
export interface PantsBlockConstants {
  /** Casing height J and cuff height K. */
  readonly casing: number;
  readonly cuff: number;
  readonly backLean: number;
  /** How much wider the back leg is than the front below the knee. */
  readonly backWider: number;
  readonly frontShares: readonly number[];
  /** The back rise's range in inches, worked in whole rows. */
  readonly backRise: readonly [number, number];
}

export interface PantsRangeTable {
  readonly id: string;
  readonly sizes: readonly string[];
  readonly estimatedSizes: readonly string[];
  readonly fits: readonly GarmentFit[];
  readonly fields: readonly string[];
  readonly body: DerivedRows<Row>;
  readonly checks?: DerivedRows<Readonly<Record<PantsCheckField, number>>>;
  readonly reference: DerivedRows<PantsReference>;
  readonly ratios: readonly RatioWindow[];
  readonly values: Readonly<Record<string, PantsWindow>>;
  /** The children's usual waist by size. */
  readonly waistBySize?: Readonly<Record<string, PantsWindow>>;
  readonly block: PantsBlockConstants;
}

const soon = (id: string): GarmentFit => ({ id, available: false, ease: 0 });

export const PANTS_TABLE = deepFreeze({
  stitches: [
    { id: "sc", available: true },
    { id: "hdc", available: false },
  ] as readonly GarmentStitch[],
  sections: [
    { id: "body", fallback: null, default: { name: "Navy", hex: "#20334a" } },
    { id: "casing", fallback: "body" },
    { id: "cuffs", fallback: "body" },
    { id: "drawstring", fallback: "body" },
  ] as readonly GarmentSection[],
  gauge: { stitchesPer4in: 14, rowsPer4in: 16 } as GarmentGauge,
  /** Rib rows per inch are the body's times this. */
  ribRows: 1.25,
  /** The drawstring's gauge. */
  cordGauge: { stitchesPer4in: 16, rowsPer4in: 16 } as GarmentGauge,
  /** The drawstring is the elastic waist and this much more, for the knot. */
  cordExtra: 28,
  eyeletRounds: [3, 4] as const,
  /** A casing needs more rounds than this for eyelets. */
  eyeletMinRounds: 10,
  maxMeasurement: 80,
  maxHeight: 90,
  gaugeLimit: { stitches: within(8, 32), rows: within(8, 40) },
  ranges: {
    adult: {
      id: LOUNGE_PANTS_ADULT_ID,
      sizes: ADULT_SIZES,
      estimatedSizes: ["XS", "2X", "3X", "4X", "5X"],
      fits: [{ id: "classic", available: true, ease: 6 }, soon("snug"), soon("roomy")],
      fields: [...PANTS_BODY_FIELDS, "crotchFront", "crotchBack", "heel"],
      body: ADULT_BODY,
      checks: ADULT_CHECKS,
      reference: references("adult", ADULT_BODY.rows, ADULT_CHECKS.rows),
      ratios: [
        ratio("hip", "waist", 0.98, 1.28),
        ratio("thigh", "hip", 0.578, 0.646),
        ratio("knee", "thigh", 0.602, 0.703),
        ratio("ankle", "knee", 0.5, 0.616),
      ],
      // From the ANSUR II survey and the Craft Yarn Council's size charts.
      values: {
        inseam: within(27.638, 33.425),
        rise: within(6.929, 9.685),
        waist: within(24, 60),
        hip: within(31, 60),
      },
      block: {
        casing: 1.75,
        cuff: 2.75,
        backLean: 0.5,
        backWider: 1,
        frontShares: [0.75, 0.7, 0.65, 0.6, 0.55, 0.5],
        backRise: [1, 1.5],
      },
    },
    kids: {
      id: LOUNGE_PANTS_KIDS_ID,
      sizes: KIDS_SIZES,
      estimatedSizes: KIDS_SIZES,
      fits: [{ id: "classic", available: true, ease: 5 }, soon("snug"), soon("roomy")],
      fields: [...PANTS_BODY_FIELDS, "height"],
      body: KIDS_BODY,
      reference: references("kids", KIDS_BODY.rows, undefined),
      ratios: [
        ratio("hip", "waist", 1.039, 1.285),
        ratio("thigh", "hip", 0.546, 0.63),
        ratio("ankle", "height", 0.12, 0.162),
      ],
      values: {},
      waistBySize: {
        "2T": within(17.1, 21.5),
        "3T": within(17, 22.6),
        "4T": within(18.2, 24.7),
        "5T": within(18.8, 26),
        "6": within(19.1, 31),
        "7": within(19.3, 30.7),
        "8": within(19.6, 32.6),
        "10": within(21.8, 35.4),
        "12": within(22.3, 38.9),
        "14": within(24.3, 42.5),
      },
      block: {
        casing: 1.25,
        cuff: 2,
        backLean: 0.25,
        backWider: 0.5,
        frontShares: [0.75],
        backRise: [1, 1],
      },
    },
  } as Readonly<Record<PantsRange, PantsRangeTable>>,
});
