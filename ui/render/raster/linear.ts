// Linear-light conversion through two constant tables: a byte decodes to a
// float, a float encodes to a byte. Shading works in linear light, where
// adding and scaling light behaves like light.
import { toByte } from "./picture";

const decode = (c: number): number => (c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4));
const encode = (c: number): number => (c <= 0.0031308 ? c * 12.92 : 1.055 * Math.pow(c, 1 / 2.4) - 0.055);

/** Steps of the encode table over 0..1. */
const ENCODE_STEPS = 4096;

const DECODE_TABLE = Float64Array.from({ length: 256 }, (_, v) => decode(v / 255));
const ENCODE_TABLE = Uint8Array.from({ length: ENCODE_STEPS + 1 }, (_, k) =>
  toByte(Math.min(1, Math.max(0, encode(k / ENCODE_STEPS))) * 255),
);

/** The linear-light value (0..1) of an sRGB byte; the byte is rounded and clamped to 0..255 first. */
export function toLinear(v: number): number {
  return DECODE_TABLE[Math.min(255, Math.max(0, Math.round(v))) || 0];
}

/** The sRGB byte of a linear-light value, clamped to 0..1. */
export function toSrgbByte(x: number): number {
  return ENCODE_TABLE[Math.round(Math.min(1, Math.max(0, x)) * ENCODE_STEPS) || 0];
}
