/** The nine tunables of Tidy rows and colors, and the three strengths. */

export interface EnhanceSettings {
  /** Largest patch of one colour (4-connected) that the islands pass recolours. */
  readonly maxIslandSize: number;
  /** Longest run along a worked line that row smoothing may recolour. */
  readonly maxRun: number;
  /** A cell with this many or fewer same-colour neighbours (of 8) is never smoothed. */
  readonly minNeighbours: number;
  /** Share of the stitched cells that row smoothing may change. */
  readonly budget: number;
  /** A colour needing less than this share of one skein may be retired. */
  readonly skeinFraction: number;
  /** A retired colour goes only into a colour nearer than this (CIEDE2000). */
  readonly colorMaxDeltaE: number;
  /** Half-size of the window of the join/cut check. */
  readonly flagRadius: number;
  /** Flagged cells this close (in rows and in columns) make one place. */
  readonly placeRadius: number;
  /** Used colours nearer than this are merged; 0 switches merging off. */
  readonly mergeDeltaE: number;
}

export type EnhanceStrength = "gentle" | "medium" | "strong";

export const ENHANCE_STRENGTHS: readonly EnhanceStrength[] = ["gentle", "medium", "strong"];

export const ENHANCE_PRESETS: Readonly<Record<EnhanceStrength, EnhanceSettings>> = {
  gentle: {
    maxIslandSize: 1,
    maxRun: 1,
    minNeighbours: 2,
    budget: 0.06,
    skeinFraction: 0.15,
    colorMaxDeltaE: 8,
    flagRadius: 5,
    placeRadius: 3,
    mergeDeltaE: 0,
  },
  medium: {
    maxIslandSize: 2,
    maxRun: 1,
    minNeighbours: 2,
    budget: 0.08,
    skeinFraction: 0.15,
    colorMaxDeltaE: 8,
    flagRadius: 5,
    placeRadius: 3,
    mergeDeltaE: 3,
  },
  strong: {
    maxIslandSize: 3,
    maxRun: 2,
    minNeighbours: 2,
    budget: 0.12,
    skeinFraction: 0.15,
    colorMaxDeltaE: 8,
    flagRadius: 5,
    placeRadius: 3,
    mergeDeltaE: 5,
  },
};

/** Accepted range of each field, and whether it must be whole. */
const RANGES: Readonly<Record<keyof EnhanceSettings, readonly [number, number, boolean]>> = {
  maxIslandSize: [1, 64, true],
  maxRun: [1, 8, true],
  minNeighbours: [0, 7, true],
  budget: [0, 1, false],
  skeinFraction: [0, 1, false],
  colorMaxDeltaE: [0, 100, false],
  flagRadius: [1, 24, true],
  placeRadius: [1, 24, true],
  mergeDeltaE: [0, 100, false],
};

const valid = (field: keyof EnhanceSettings, v: unknown): v is number => {
  const [min, max, whole] = RANGES[field];
  return typeof v === "number" && Number.isFinite(v) && v >= min && v <= max && (!whole || Number.isInteger(v));
};

/** `base` with each field of `value` that is valid by the table. */
export function normalizeEnhanceSettings(
  value: unknown,
  base: EnhanceSettings = ENHANCE_PRESETS.gentle,
): EnhanceSettings {
  const v = (value && typeof value === "object" ? value : {}) as Record<string, unknown>;
  const out = { ...base } as Record<keyof EnhanceSettings, number>;
  for (const field of Object.keys(RANGES) as (keyof EnhanceSettings)[])
    if (valid(field, v[field])) out[field] = v[field];
  return out;
}

/** A remote group in percentages (`budgetPercent`, `skeinPercent`) read as settings fields. */
function fromRemote(group: unknown): Record<string, unknown> {
  if (!group || typeof group !== "object") return {};
  const { budgetPercent, skeinPercent, ...rest } = group as Record<string, unknown>;
  const out: Record<string, unknown> = { ...rest };
  if (typeof budgetPercent === "number") out.budget = budgetPercent / 100;
  if (typeof skeinPercent === "number") out.skeinFraction = skeinPercent / 100;
  return out;
}

/** The strengths table: the built-in presets, with the remote `enhance` (gentle) and `enhanceStrengths` groups over them. */
export function enhanceStrengthTable(
  remote: { enhance?: unknown; enhanceStrengths?: unknown } = {},
): Record<EnhanceStrength, EnhanceSettings> {
  const strengths = (
    remote.enhanceStrengths && typeof remote.enhanceStrengths === "object" ? remote.enhanceStrengths : {}
  ) as Record<string, unknown>;
  return {
    gentle: normalizeEnhanceSettings(fromRemote(remote.enhance), ENHANCE_PRESETS.gentle),
    medium: normalizeEnhanceSettings(fromRemote(strengths.medium), ENHANCE_PRESETS.medium),
    strong: normalizeEnhanceSettings(fromRemote(strengths.strong), ENHANCE_PRESETS.strong),
  };
}
