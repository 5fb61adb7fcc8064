// The colour arithmetic of the scene painter and the fixed colours it paints
// with. Every channel is stored through `toByte` (clamped, halves to even),
// so a colour comes out the same on every thread.
import type { Rgb } from "../../base/vocabulary";
import { toByte } from "../../render";

/** Each channel × f. */
export const timesRgb = (c: Rgb, f: number): Rgb => ({ r: toByte(c.r * f), g: toByte(c.g * f), b: toByte(c.b * f) });

/** Each channel raised by min(255 − channel, 2 × the largest channel) × f. */
export function lightenRgb(c: Rgb, f: number): Rgb {
  const top = 2 * Math.max(c.r, c.g, c.b);
  const up = (v: number) => toByte(v + Math.min(255 - v, top) * f);
  return { r: up(c.r), g: up(c.g), b: up(c.b) };
}

/** Each channel + 18, at most 255. */
export const brighterRgb = (c: Rgb): Rgb => ({ r: toByte(c.r + 18), g: toByte(c.g + 18), b: toByte(c.b + 18) });

export const SHADOW_RGB: Rgb = { r: 24, g: 18, b: 14 };
export const SEAM_RGB: Rgb = { r: 52, g: 46, b: 40 };
export const MISSING_INK: Rgb = { r: 96, g: 90, b: 84 };
export const APPLIQUE_SHADOW_RGB: Rgb = { r: 30, g: 24, b: 22 };
export const ZIPPER_TAPE_RGB: Rgb = { r: 43, g: 39, b: 34 };
export const ZIPPER_TEETH_RGB: Rgb = { r: 172, g: 137, b: 78 };
export const BUTTON_RIM_RGB: Rgb = { r: 40, g: 36, b: 32 };
export const WOOD_BUTTON_RGB: Rgb = { r: 191, g: 153, b: 111 };
export const WOOD_FINISH_BUTTON_RGB: Rgb = { r: 190, g: 135, b: 87 };
export const PLAIN_BUTTON_RGB: Rgb = { r: 242, g: 238, b: 228 };
export const WOOD_HOLE_RGB: Rgb = { r: 56, g: 45, b: 36 };
export const WOOD_FINISH_HOLE_RGB: Rgb = { r: 48, g: 35, b: 27 };

/** Stitches this many pixels or larger get their knots and bevels. */
export const DETAIL_PX = 3.5;

/** A key for grouping fills by colour. */
export const rgbKey = (c: Rgb): number => (c.r << 16) | (c.g << 8) | c.b;
