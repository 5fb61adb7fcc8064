// Colouring a grey stitch mask into a sprite of one palette colour. Light is
// applied in linear light and rolled off by a soft shoulder rather than
// clipped, so bright yarn keeps its highlights instead of flattening to white.
import type { Rgb } from "../../base/vocabulary";
import { toLinear, toSrgbByte } from "../raster/linear";
import type { YarnMask } from "./mask";

/** A coloured mask: RGBA premultiplied by coverage, the mask's shadow bytes kept. */
export interface YarnSprite {
  readonly w: number;
  readonly h: number;
  readonly ox: number;
  readonly oy: number;
  readonly rgba: Uint8ClampedArray;
  readonly shadow: Uint8Array;
}

const KNEE = 0.8;

/** Identity up to 0.8, then an exponential roll-off toward 1. */
export const softShoulder = (e: number): number =>
  e <= KNEE ? e : KNEE + (1 - KNEE) * (1 - Math.exp(-(e - KNEE) / (1 - KNEE)));

/** Colours a mask with `rgb` brightened by `tint`. */
export function colourMask(mask: YarnMask, rgb: Rgb, tint: number): YarnSprite {
  const R = toLinear(rgb.r);
  const G = toLinear(rgb.g);
  const B = toLinear(rgb.b);
  const rgba = new Uint8ClampedArray(mask.w * mask.h * 4);
  for (let i = 0; i < mask.a.length; i++) {
    const A = mask.a[i];
    if (!(A > 0.001)) continue;
    const lambda = (mask.l[i] / A) * tint;
    const sigma = mask.s[i] / A;
    rgba[4 * i] = toSrgbByte(softShoulder(R * lambda + sigma)) * A;
    rgba[4 * i + 1] = toSrgbByte(softShoulder(G * lambda + sigma)) * A;
    rgba[4 * i + 2] = toSrgbByte(softShoulder(B * lambda + sigma)) * A;
    rgba[4 * i + 3] = A * 255;
  }
  return { w: mask.w, h: mask.h, ox: mask.ox, oy: mask.oy, rgba, shadow: mask.shadow };
}
