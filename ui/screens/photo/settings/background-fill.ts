// What the removed background becomes: nothing, or a fill colour (a named
// one, the photo's own background colour, or a custom colour).
import type { Rgb } from "../../../base/vocabulary";
import { parseHex, rgbToHex } from "../../../document";

export type BackgroundBecomes = "nothing" | "color";

/** The named fill colours, in the order the chips show them. */
export const FILL_COLORS: Readonly<Record<string, Rgb>> = {
  cream: { r: 241, g: 233, b: 214 },
  white: { r: 249, g: 249, b: 246 },
  oatmeal: { r: 214, g: 200, b: 176 },
  grey: { r: 196, g: 197, b: 194 },
  charcoal: { r: 66, g: 64, b: 62 },
};
export const FILL_IDS = Object.keys(FILL_COLORS);
/** The fill id of the photo's own background colour. */
export const PHOTO_FILL = "photo";
/** The fill id of the custom colour. */
export const CUSTOM_FILL = "custom";
export const DEFAULT_CUSTOM_FILL = rgbToHex(FILL_COLORS.cream).toUpperCase();

export interface BackgroundFillChoice {
  readonly backgroundBecomes: BackgroundBecomes;
  /** A named fill id, `PHOTO_FILL` or `CUSTOM_FILL`. */
  readonly fillId: string;
  /** The custom colour as "#RRGGBB". */
  readonly customFill: string;
}

export const DEFAULT_BACKGROUND_FILL: BackgroundFillChoice = {
  backgroundBecomes: "nothing",
  fillId: "cream",
  customFill: DEFAULT_CUSTOM_FILL,
};

/**
 * The colour the background becomes, or null for "Nothing". "From the photo"
 * without a photo colour (the subject mask was lost) and any unknown id are cream.
 */
export function backgroundFillOf(choice: BackgroundFillChoice, photoBackground: Rgb | null): Rgb | null {
  if (choice.backgroundBecomes !== "color") return null;
  if (choice.fillId === CUSTOM_FILL) return parseHex(choice.customFill);
  if (choice.fillId === PHOTO_FILL && photoBackground) return photoBackground;
  return Object.hasOwn(FILL_COLORS, choice.fillId) ? FILL_COLORS[choice.fillId] : FILL_COLORS.cream;
}
