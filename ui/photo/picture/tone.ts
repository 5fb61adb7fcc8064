/** The brightness and contrast curve applied to a picture before sampling. */
import type { RgbaPicture, Steps } from "../types";
import { runSteps } from "../types";

export interface ToneSettings {
  readonly brightness?: number;
  readonly contrast?: number;
}

export interface ToneCurve {
  readonly slope: number;
  readonly offset: number;
}

const TONE_STRIDE = 65_536;

/** A brightness or contrast as the curve takes it: -100..100, anything absent or not finite as 0. */
export const toneLevel = (v: number | undefined): number =>
  Number.isFinite(v) ? Math.min(100, Math.max(-100, v as number)) : 0;

/** The linear curve value × slope + offset that every colour channel goes through. */
export function toneCurve(settings: ToneSettings): ToneCurve {
  const c = toneLevel(settings.contrast) * 2.55;
  const slope = (259 * (c + 255)) / (255 * (259 - c));
  const offset = slope * (toneLevel(settings.brightness) * 2.55 - 128) + 128;
  return { slope, offset };
}

/**
 * The picture through the tone curve (alpha kept); the same picture when
 * brightness and contrast are both 0. Yields the fraction done after each
 * 65,536 bytes.
 */
export function* applyTone(picture: RgbaPicture, settings: ToneSettings): Steps<RgbaPicture> {
  if (toneLevel(settings.brightness) === 0 && toneLevel(settings.contrast) === 0) return picture;
  const { slope, offset } = toneCurve(settings);
  const table = new Uint8Array(256);
  for (let v = 0; v < 256; v++) table[v] = Math.round(Math.min(255, Math.max(0, v * slope + offset)));
  const src = picture.data;
  const out = new Uint8ClampedArray(src.length);
  for (let start = 0; start < src.length; start += TONE_STRIDE) {
    const end = Math.min(src.length, start + TONE_STRIDE);
    for (let i = start; i < end; i += 4) {
      out[i] = table[src[i]];
      out[i + 1] = table[src[i + 1]];
      out[i + 2] = table[src[i + 2]];
      out[i + 3] = src[i + 3];
    }
    yield end / src.length;
  }
  return { width: picture.width, height: picture.height, data: out };
}

/** `applyTone` run to its end. */
export function applyToneSync(picture: RgbaPicture, settings: ToneSettings): RgbaPicture {
  return runSteps(applyTone(picture, settings));
}
