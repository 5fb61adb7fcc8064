/** Portrait mode's starting colour counts, from the remote settings where they hold a usable value. */

export interface PortraitColorDefaults {
  readonly graphghanColors: number;
  readonly c2cColors: number;
}

export const BUILT_IN_PORTRAIT_COLORS: PortraitColorDefaults = Object.freeze({ graphghanColors: 18, c2cColors: 14 });

const colorCount = (v: unknown, fallback: number): number =>
  typeof v === "number" && Number.isInteger(v) && v >= 2 && v <= 40 ? v : fallback;

/** Each count an integer 2..40 from `remote` (the `portraitStudio` group), else its built-in value. */
export function portraitColorDefaults(remote?: unknown): PortraitColorDefaults {
  const group = (remote && typeof remote === "object" ? remote : {}) as Record<string, unknown>;
  const d = BUILT_IN_PORTRAIT_COLORS;
  return {
    graphghanColors: colorCount(group.graphghanColors, d.graphghanColors),
    c2cColors: colorCount(group.c2cColors, d.c2cColors),
  };
}

/** The colour count a portrait starts with for a project kind. */
export const portraitColorCount = (defaults: PortraitColorDefaults, kindId: string): number =>
  kindId === "c2c" ? defaults.c2cColors : defaults.graphghanColors;

/** Where a portrait starts: a graphghan in worsted, 80 columns wide with the length following the photo. */
export const PORTRAIT_ENTRY = Object.freeze({
  project: Object.freeze({ kindId: "graphghan", weight: 4 }),
  size: Object.freeze({ kind: "custom", cols: 80 } as const),
  portrait: true,
});
