// The inputs every engine is drafted from to prove that it gives the same
// counts on every machine, found from the engine itself so that an engine
// joining the registry is covered as it is: every size at its defaults, then
// at the middle size the choices that change a draft (crowns, brims,
// fringes), the corners of the usual gauge window (read from the
// warning the engine gives outside it), both adjusts at −6 and +6, and each
// measurement at the smallest and the largest value that still validates,
// found by bisection on a 1/16 in grid from the size's own value.
import type { GarmentEngine, GarmentInput } from "../framework";
import type { GarmentGauge } from "../sizes";
import { garmentEngines } from "../registry";

export interface SameCountsCase {
  readonly engine: GarmentEngine;
  /** Unique within its engine: the size, then what differs from its defaults. */
  readonly name: string;
  readonly input: GarmentInput;
}

/**
 * Choices beyond the measurements that change what an engine drafts, drafted at the middle size: the
 * hats' crowns and brims, the scarves' fringes, the children's jacket's pockets, ribs and snaps, the women's
 * jacket's cups and plain bands, the circular ponchos without their neck band, the skirts in every style and
 * length, the adult lounge pants with their drawstring.
 */
const SKIRT_VARIANTS = ["aLine", "tiered", "pencil"].flatMap((skirtStyle) =>
  ["mini", "knee", "midi", "maxi"].map((skirtLength) => ({ skirtStyle, skirtLength })),
);
const WITHOUT_BAND = [{ neckBand: false }];

const OPTION_VARIANTS: Readonly<Record<string, readonly Omit<GarmentInput, "size">[]>> = {
  "beanie-hat": [{ crown: "domed" }, { brim: "folded" }, { crown: "domed", brim: "folded" }],
  "slouchy-hat": [{ crown: "domed" }],
  "earflap-hat": [{ crown: "domed" }],
  "varsity-jacket-womens": [{ cup: "C" }, { cup: "D" }, { stripes: "plain" }],
  "fit-flare-dress-womens": [
    { dressRevision: 2 },
    { cup: "C" },
    { cup: "D" },
    { cup: "C", dressRevision: 2 },
    { cup: "D", dressRevision: 2 },
  ],
  "fit-flare-dress-girls": [{ dressRevision: 2 }],
  "varsity-jacket-kids": [{ smallPockets: true }, { plainRibs: true }, { childClosure: { count: 6 } }],
  scarf: [{ fringe: 0 }, { fringe: 3 }, { fringe: 8 }],
  wrap: [{ fringe: 0 }, { fringe: 5 }, { fringe: 10 }],
  "lounge-pants-adult": [{ drawstring: true }],
  "poncho-circular-kids": WITHOUT_BAND,
  "poncho-circular-womens": WITHOUT_BAND,
  "poncho-circular-mens": WITHOUT_BAND,
  "skirt-womens": SKIRT_VARIANTS,
  "skirt-girls": SKIRT_VARIANTS,
  "zip-hood-hoodie": [
    { letterChest: "AB 1" },
    { letterChest: "GO 4", letterHood: "XYZ", letterHoodBack: "Q 7", letterSleeve: "K" },
  ],
};

/** Gauges around the default, tried in turn until one is outside the usual window. */
const GAUGE_PROBES = [0.5, 2, 0.25, 4];
const ADJUSTS = ["lengthAdjust", "sleeveAdjust"] as const;
const ADJUST_LIMIT = 6;
/** Measurements are bisected in sixteenths of an inch. */
const GRID = 16;
/** The largest value tried is the size's own value doubled at most this many times. */
const DOUBLINGS = 12;

type Passes = (input: GarmentInput) => boolean;

/** The usual gauge window of an engine: the corners of its `gaugeUnlikely` warning. */
function gaugeCorners(engine: GarmentEngine, size: string): GarmentGauge[] {
  const { stitchesPer4in, rowsPer4in } = engine.defaultGauge;
  for (const factor of GAUGE_PROBES) {
    const gauge = { stitchesPer4in: stitchesPer4in * factor, rowsPer4in: rowsPer4in * factor };
    const warning = engine.validate({ size, gauge }).warnings.find((issue) => issue.code === "gaugeUnlikely");
    if (!warning) continue;
    const { sLo, sHi, rLo, rHi } = warning.params as Record<string, number>;
    return [sLo, sHi].flatMap((s) => [rLo, rHi].map((r) => ({ stitchesPer4in: s, rowsPer4in: r })));
  }
  return [];
}

/** The passing value nearest `bad` on the grid between a passing `good` and a failing `bad`. */
function lastPassing(passes: (value: number) => boolean, good: number, bad: number): number {
  for (;;) {
    const mid = Math.round(((good + bad) / 2) * GRID) / GRID;
    // Each turn leaves fewer grid points strictly between the two, so this ends.
    if (!(mid > Math.min(good, bad) && mid < Math.max(good, bad))) return good;
    if (passes(mid)) good = mid;
    else bad = mid;
  }
}

function measurementEdges(size: string, field: string, value: number, passes: Passes): [number, number] {
  const passesAt = (v: number) => passes({ size, measurements: { [field]: v } });
  let high = value * 2;
  for (let turn = 1; turn < DOUBLINGS && passesAt(high); turn++) high *= 2;
  const largest = passesAt(high) ? high : lastPassing(passesAt, value, high);
  return [lastPassing(passesAt, value, 0), largest];
}

/** The cases of one engine, in a fixed order. */
export function engineCases(engine: GarmentEngine): SameCountsCase[] {
  const cases = engine.sizes.map((size): SameCountsCase => ({ engine, name: size, input: { size } }));
  const size = engine.sizes[Math.floor(engine.sizes.length / 2)];
  const passes: Passes = (input) => engine.validate(input).errors.length === 0;
  // An engine that drafts nothing at its defaults (one coming soon) has no window or edges to find.
  if (size === undefined || !passes({ size })) return cases;
  const add = (name: string, input: Omit<GarmentInput, "size">) =>
    cases.push({ engine, name: `${size} ${name}`, input: { size, ...input } });
  for (const gauge of gaugeCorners(engine, size)) add(`at ${gauge.stitchesPer4in} × ${gauge.rowsPer4in}`, { gauge });
  for (const options of OPTION_VARIANTS[engine.id] ?? []) {
    add(
      Object.entries(options)
        .map(([key, value]) => `${key} ${typeof value === "object" ? JSON.stringify(value) : String(value)}`)
        .join(", "),
      options,
    );
  }
  for (const field of ADJUSTS) {
    for (const value of [-ADJUST_LIMIT, ADJUST_LIMIT]) add(`${field} ${value}`, { [field]: value });
  }
  for (const [field, value] of Object.entries(engine.prefill(size))) {
    const [smallest, largest] = measurementEdges(size, field, value, passes);
    add(`${field} smallest`, { measurements: { [field]: smallest } });
    add(`${field} largest`, { measurements: { [field]: largest } });
  }
  return cases;
}

/** The cases of every registered engine. */
export function sameCountsCases(engines: readonly GarmentEngine[] = garmentEngines): SameCountsCase[] {
  return engines.flatMap(engineCases);
}
