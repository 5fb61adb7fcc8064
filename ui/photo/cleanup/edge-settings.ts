/** Settings of the edge clean-up passes (the `cleanEdges` conversion setting). */

export interface EdgeCleanSettings {
  /** Smallest Oklab distance between the two sides of an edge. */
  readonly minContrast: number;
  /** How far, relative to the side distance, a blended colour may lie off the line between the sides. */
  readonly maxOffLine: number;
  /** How many cells away the sides may lie (1..3). */
  readonly reach: number;
  /** How much the colour may keep changing beyond a side (0 switches the test off). */
  readonly flatness: number;
  /** CIEDE2000 below which two palette colours always merge. */
  readonly minDistinct: number;
  /** Share of coloured cells up to which a colour is rare. */
  readonly rareShare: number;
  /** CIEDE2000 below which a rare colour merges. */
  readonly rareDeltaE: number;
  readonly bands: boolean;
  readonly notches: boolean;
}

export const DEFAULT_EDGE_CLEAN: EdgeCleanSettings = Object.freeze({
  minContrast: 0.08,
  maxOffLine: 0.15,
  reach: 1,
  flatness: 0.3,
  minDistinct: 1,
  rareShare: 0.001,
  rareDeltaE: 6,
  bands: true,
  notches: true,
});

const RANGES: Readonly<Record<Exclude<keyof EdgeCleanSettings, "bands" | "notches">, readonly [number, number]>> = {
  minContrast: [0.01, 1],
  maxOffLine: [0, 1],
  reach: [1, 3],
  flatness: [0, 1],
  minDistinct: [0, 10],
  rareShare: [0, 0.05],
  rareDeltaE: [0, 20],
};

/** `true` or anything not an object gives the defaults; each bad value falls back to its own default. */
export function normaliseEdgeClean(value: unknown): EdgeCleanSettings {
  const v = (value && typeof value === "object" ? value : {}) as Record<string, unknown>;
  const out: Record<string, number | boolean> = { ...DEFAULT_EDGE_CLEAN };
  for (const [key, [lo, hi]] of Object.entries(RANGES)) {
    const x = v[key];
    if (typeof x === "number" && Number.isFinite(x) && x >= lo && x <= hi) out[key] = x;
  }
  out.reach = Math.round(out.reach as number);
  for (const key of ["bands", "notches"] as const) if (typeof v[key] === "boolean") out[key] = v[key];
  return out as unknown as EdgeCleanSettings;
}
