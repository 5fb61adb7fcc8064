// Laying a coloured sprite with its cast shadow over straight-alpha pixels,
// optionally lit by the drape light: one factor, or a map per pixel.
import type { RgbaPicture } from "../raster/picture";
import type { YarnSprite } from "../yarn/colour";
import type { PixelBox } from "./geometry";

/** Light factors per pixel over a box of the target picture. */
export interface LightMap {
  readonly x0: number;
  readonly y0: number;
  readonly w: number;
  readonly h: number;
  readonly values: Float32Array;
}

/** One factor for the whole sprite, a map per pixel, or none (unlit). */
export type Light = number | LightMap | null;

export const lightAt = (map: LightMap, x: number, y: number): number => {
  const i = Math.min(map.w - 1, Math.max(0, x - map.x0));
  const j = Math.min(map.h - 1, Math.max(0, y - map.y0));
  return map.values[j * map.w + i];
};

/**
 * Draws `sprite` with its cell corner at (x, y), clipped to `box`. Where the
 * sprite is opaque it replaces the pixel. Over an opaque pixel the shadow
 * darkens it first and the sprite composites over; over a translucent one
 * the shadow lays black coverage, the sprite composites over that, and the
 * result is un-premultiplied.
 */
export function blitSprite(
  picture: RgbaPicture,
  sprite: YarnSprite,
  x: number,
  y: number,
  box: PixelBox,
  light: Light,
): void {
  const left = x + sprite.ox;
  const top = y + sprite.oy;
  const i0 = Math.max(0, box[0] - left);
  const i1 = Math.min(sprite.w, box[2] - left);
  const j0 = Math.max(0, box[1] - top);
  const j1 = Math.min(sprite.h, box[3] - top);
  if (i1 <= i0 || j1 <= j0) return;
  const data = picture.data;
  const rgba = sprite.rgba;
  const shadow = sprite.shadow;
  const width = picture.width;
  const single = typeof light === "number" ? light : 1;
  const map = light !== null && typeof light === "object" ? light : null;
  const spans = sprite.spans;
  for (let j = j0; j < j1; j++) {
    const py = top + j;
    // the pixels outside the row's span are neither coloured nor shadowed
    const from = Math.max(i0, spans[2 * j]);
    const to = Math.min(i1, spans[2 * j + 1]);
    let at = (py * width + left + from) * 4;
    let s = j * sprite.w + from;
    for (let i = from; i < to; i++, at += 4, s++) {
      const sa = rgba[4 * s + 3];
      const sh = shadow[s];
      if (sa === 0 && sh === 0) continue;
      const k = map ? lightAt(map, left + i, py) : single;
      const sr = rgba[4 * s] * k;
      const sg = rgba[4 * s + 1] * k;
      const sb = rgba[4 * s + 2] * k;
      if (sa === 255) {
        data[at] = sr;
        data[at + 1] = sg;
        data[at + 2] = sb;
        data[at + 3] = 255;
        continue;
      }
      const keep = (255 - sa) / 255;
      const da = data[at + 3];
      if (da === 255) {
        const dark = ((255 - sh) / 255) * keep;
        data[at] = sr + data[at] * dark;
        data[at + 1] = sg + data[at + 1] * dark;
        data[at + 2] = sb + data[at + 2] * dark;
        continue;
      }
      const shade = sh / 255;
      const alpha = da / 255;
      const pa = shade + alpha * (1 - shade);
      const outA = sa / 255 + pa * keep;
      if (outA <= 0) continue;
      const carry = alpha * (1 - shade) * keep;
      data[at] = (sr + data[at] * carry) / outA;
      data[at + 1] = (sg + data[at + 1] * carry) / outA;
      data[at + 2] = (sb + data[at + 2] * carry) / outA;
      data[at + 3] = outA * 255;
    }
  }
}
