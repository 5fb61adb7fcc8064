// The scarves' size table: per design size its label, each engine's width
// and length, the usual ranges (outside them only a warning), the wearer's
// stature, largest head and age, and the fringe lengths each engine offers.
// Frozen; the engines read it and never change it.
import type { GarmentSection } from "../../framework";
import type { GarmentGauge } from "../../sizes";
import { deepFreeze } from "../shared";

export const SCARF_ID = "scarf";
export const INFINITY_ID = "infinity";
export const WRAP_ID = "wrap";
export type ScarfId = typeof SCARF_ID | typeof INFINITY_ID | typeof WRAP_ID;

export type Range = { readonly lo: number; readonly hi: number };

export interface ScarfDesign {
  readonly width: number;
  readonly length: number;
  readonly usualWidth: Range;
  readonly usualLength: Range;
  /** Fringe lengths offered, in inches, and the one drafted when none is asked for. */
  readonly fringes: readonly number[];
  readonly fringe: number;
}

export interface ScarfSize {
  readonly code: string;
  readonly label: string;
  /** The wearer's average stature in centimetres, the largest head in inches and the age in years. */
  readonly statureCm: number;
  readonly head: number;
  readonly age: number;
  readonly designs: Readonly<Partial<Record<ScarfId, ScarfDesign>>>;
}

const range = (lo: number, hi: number): Range => ({ lo, hi });
const design = (
  width: number,
  length: number,
  [usualWidth, usualLength]: readonly [Range, Range],
  fringes: readonly number[],
  fringe: number,
): ScarfDesign => ({ width, length, usualWidth, usualLength, fringes, fringe });

const SCARF_ADULT: readonly [Range, Range] = [range(6, 10), range(55, 80)];
const INFINITY_TEEN_UP: readonly [Range, Range] = [range(6, 12), range(48, 72)];
const WRAP: readonly [Range, Range] = [range(12, 30), range(60, 84)];
const SCARF_FRINGES = [0, 3, 5, 8];
const NO_FRINGE = [0];
const WRAP_FRINGES = [0, 5, 8, 10];

const size = (
  code: string,
  label: string,
  statureCm: number,
  head: number,
  age: number,
  designs: ScarfSize["designs"],
) => ({
  code,
  label,
  statureCm,
  head,
  age,
  designs,
});

export const SCARF_SIZES: readonly ScarfSize[] = deepFreeze([
  size("child", "Child (ages 4-7)", (115.7 + 115) / 2, 20, 6, {
    scarf: design(4.5, 40, [range(3, 6), range(36, 44)], [0, 3], 3),
    infinity: design(5, 40, [range(4, 6), range(36, 48)], NO_FRINGE, 0),
  }),
  size("youth", "Youth (ages 8-12)", (141.3 + 141) / 2, 22, 10.5, {
    scarf: design(5.5, 52, [range(4, 8), range(48, 60)], [0, 3, 5], 3),
    infinity: design(7, 50, [range(6, 8), range(48, 60)], NO_FRINGE, 0),
  }),
  size("teen", "Teen (ages 13-17)", (172.2 + 162.3) / 2, 24, 15.5, {
    scarf: design(6.5, 58, [range(6, 8), range(55, 70)], SCARF_FRINGES, 5),
    infinity: design(8, 56, INFINITY_TEEN_UP, NO_FRINGE, 0),
    wrap: design(16, 60, WRAP, WRAP_FRINGES, 8),
  }),
  size("adult-s", "Adult S (about 5 ft 3 in)", 159, 23, 20, {
    scarf: design(7, 60, SCARF_ADULT, SCARF_FRINGES, 5),
    infinity: design(8, 58, INFINITY_TEEN_UP, NO_FRINGE, 0),
    wrap: design(18, 64, WRAP, WRAP_FRINGES, 8),
  }),
  size("adult-m", "Adult M (about 5 ft 7 in)", (163.3 + 176.8) / 2, 24, 20, {
    scarf: design(7.5, 66, SCARF_ADULT, SCARF_FRINGES, 5),
    infinity: design(9, 62, INFINITY_TEEN_UP, NO_FRINGE, 0),
    wrap: design(20, 68, WRAP, WRAP_FRINGES, 8),
  }),
  size("adult-l", "Adult L (about 5 ft 11½ in)", 181.7, 24, 20, {
    scarf: design(8, 72, SCARF_ADULT, SCARF_FRINGES, 5),
    infinity: design(10, 66, INFINITY_TEEN_UP, NO_FRINGE, 0),
    wrap: design(22, 72, WRAP, WRAP_FRINGES, 8),
  }),
]);

export const SCARF_TABLE = deepFreeze({
  sections: [
    { id: "body", fallback: null, default: { name: "Navy", hex: "#20334a" } },
    { id: "lettering", fallback: "body" },
  ] as readonly GarmentSection[],
  gauge: {
    [SCARF_ID]: { stitchesPer4in: 14, rowsPer4in: 16 },
    [INFINITY_ID]: { stitchesPer4in: 14, rowsPer4in: 16 },
    [WRAP_ID]: { stitchesPer4in: 12, rowsPer4in: 15 },
  } as Readonly<Record<ScarfId, GarmentGauge>>,
  /** The measurements, in the order they are checked, and the largest each may be. */
  measurementLimits: { width: 36, length: 120, height: 120, head: 36, age: 120 } as const,
  gaugeRange: { sLo: 8, sHi: 40, rLo: 8, rHi: 48 },
  grid: { minStitches: 13, minRows: 45, max: 1000 },
  /** Length over the wearer's height, below or above which the length is remarked on. */
  heightRatio: { low: 0.75, high: 1.15, loopLow: 0.7, loopHigh: 1.1 },
  childMaxLength: 44,
  minAge: 4,
  /** Stitches left plain along each side, and the chart's zones' rows at the ends. */
  sideBorderStitches: 2,
  endBorderRows: 10,
  endDesignRows: 11,
  seamBorderRows: 2,
  /** Fringe: a tassel every third stitch out from the centre, three strands, each folded over the end. */
  tasselSpacing: 3,
  strandsPerTassel: 3,
  strandAllowance: 2,
});

export const scarfSizeOf = (id: ScarfId, code: unknown): ScarfSize | undefined =>
  SCARF_SIZES.find((known) => known.code === code && known.designs[id] !== undefined);
