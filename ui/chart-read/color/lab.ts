import { linearToOklabInto, oklabToRgb } from "../../photo";
import type { Rgb } from "../types";

/** Linear light of sRGB values 0..255 in steps of 1/16 (sampled colours are fractional). */
const STEPS = 16;
const LINEAR = Float64Array.from({ length: 255 * STEPS + 1 }, (_, i) => {
  const c = i / STEPS / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
});
const linear = (v: number): number => LINEAR[Math.round((v > 0 ? (v < 255 ? v : 255) : 0) * STEPS)];

/** OKLab x 100 of an sRGB colour (channels 0..255, fractions allowed) into out[at..at + 2]. */
export function labInto(r: number, g: number, b: number, out: Float32Array | Float64Array, at: number): void {
  linearToOklabInto(linear(r), linear(g), linear(b), out, at);
  out[at] *= 100;
  out[at + 1] *= 100;
  out[at + 2] *= 100;
}

/** An OKLab x 100 colour back to sRGB bytes. */
export const labToRgb = (lab: ArrayLike<number>, at = 0): Rgb =>
  oklabToRgb(lab[at] / 100, lab[at + 1] / 100, lab[at + 2] / 100);

/** Distance from white (L 100, a 0, b 0) of an OKLab x 100 colour. */
export const distanceFromWhite = (lab: ArrayLike<number>, at = 0): number =>
  Math.hypot(lab[at] - 100, lab[at + 1], lab[at + 2]);

/** Euclidean distance between two OKLab x 100 colours in flat arrays. */
export function labDistance(a: ArrayLike<number>, i: number, b: ArrayLike<number>, j: number): number {
  const dL = a[i] - b[j];
  const da = a[i + 1] - b[j + 1];
  const db = a[i + 2] - b[j + 2];
  return Math.sqrt(dL * dL + da * da + db * db);
}
