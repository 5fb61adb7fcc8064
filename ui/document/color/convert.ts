/**
 * Colour conversions shared by the whole program: sRGB bytes, linear light,
 * CIE XYZ (0..100) and CIE L*a*b* relative to D65. Pure functions; the only
 * state is the 8-bit to linear table built once at load.
 */

import type { Rgb } from "../../base/vocabulary";

/** Linear-light channels, 0..1. */
export interface LinearRgb {
  readonly r: number;
  readonly g: number;
  readonly b: number;
}

/** CIE XYZ on the 0..100 scale. */
export interface Xyz {
  readonly X: number;
  readonly Y: number;
  readonly Z: number;
}

/** CIE 1976 L*a*b*. */
export interface Lab {
  readonly L: number;
  readonly a: number;
  readonly b: number;
}

export const D65: Xyz = { X: 95.047, Y: 100, Z: 108.883 };

const EPSILON = 216 / 24389;
const KAPPA = 24389 / 27;

export function srgbToLinear(channel: number): number {
  return channel <= 0.04045 ? channel / 12.92 : Math.pow((channel + 0.055) / 1.055, 2.4);
}

export function linearToSrgb(linear: number): number {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * Math.pow(linear, 1 / 2.4) - 0.055;
}

const LINEAR_TABLE: Float64Array = (() => {
  const table = new Float64Array(256);
  for (let v = 0; v < 256; v++) table[v] = srgbToLinear(v / 255);
  return table;
})();

/** Rounds and clamps one channel to a byte. */
export function toByte(value: number): number {
  if (!(value > 0)) return 0; // also NaN
  return value >= 255 ? 255 : Math.round(value);
}

/** Linear value of an 8-bit channel (rounded and clamped first). */
export function linearOf(value: number): number {
  return LINEAR_TABLE[toByte(value)];
}

export function rgbToLinear(rgb: Rgb): LinearRgb {
  return { r: linearOf(rgb.r), g: linearOf(rgb.g), b: linearOf(rgb.b) };
}

function clampUnit(value: number): number {
  if (!(value > 0)) return 0;
  return value > 1 ? 1 : value;
}

export function linearToRgb(linear: LinearRgb): Rgb {
  return {
    r: Math.round(linearToSrgb(clampUnit(linear.r)) * 255),
    g: Math.round(linearToSrgb(clampUnit(linear.g)) * 255),
    b: Math.round(linearToSrgb(clampUnit(linear.b)) * 255),
  };
}

export function rgbToXyz(rgb: Rgb): Xyz {
  const { r, g, b } = rgbToLinear(rgb);
  return {
    X: (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) * 100,
    Y: (0.2126729 * r + 0.7151522 * g + 0.072175 * b) * 100,
    Z: (0.0193339 * r + 0.119192 * g + 0.9503041 * b) * 100,
  };
}

export function xyzToRgb(xyz: Xyz): Rgb {
  const x = xyz.X / 100;
  const y = xyz.Y / 100;
  const z = xyz.Z / 100;
  return linearToRgb({
    r: 3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
    g: -0.969266 * x + 1.8760108 * y + 0.041556 * z,
    b: 0.0556434 * x - 0.2040259 * y + 1.0572252 * z,
  });
}

function labF(t: number): number {
  return t > EPSILON ? Math.cbrt(t) : (KAPPA * t + 16) / 116;
}

export function xyzToLab(xyz: Xyz, white: Xyz = D65): Lab {
  const fx = labF(xyz.X / white.X);
  const fy = labF(xyz.Y / white.Y);
  const fz = labF(xyz.Z / white.Z);
  return { L: 116 * fy - 16, a: 500 * (fx - fy), b: 200 * (fy - fz) };
}

export function labToXyz(lab: Lab, white: Xyz = D65): Xyz {
  const fy = (lab.L + 16) / 116;
  const fx = fy + lab.a / 500;
  const fz = fy - lab.b / 200;
  const cube = (f: number): number => {
    const f3 = f * f * f;
    return f3 > EPSILON ? f3 : (116 * f - 16) / KAPPA;
  };
  const yr = lab.L > KAPPA * EPSILON ? fy * fy * fy : lab.L / KAPPA;
  return { X: cube(fx) * white.X, Y: yr * white.Y, Z: cube(fz) * white.Z };
}

export function rgbToLab(rgb: Rgb): Lab {
  return xyzToLab(rgbToXyz(rgb));
}

/** Lab back to bytes (rounded and clamped). */
export function labToRgb(lab: Lab): Rgb {
  return xyzToRgb(labToXyz(lab));
}

export function lightnessOf(rgb: Rgb): number {
  return rgbToLab(rgb).L;
}

/** r × 65536 + g × 256 + b of the rounded, clamped channels. */
export function packRgb(rgb: Rgb): number {
  return toByte(rgb.r) * 65536 + toByte(rgb.g) * 256 + toByte(rgb.b);
}

export function unpackRgb(packed: number): Rgb {
  return { r: (packed >>> 16) & 255, g: (packed >>> 8) & 255, b: packed & 255 };
}

/** "#" and six lower-case hex digits. */
export function rgbToHex(rgb: Rgb): string {
  return "#" + packRgb(rgb).toString(16).padStart(6, "0");
}

const HEX6 = /^[0-9a-fA-F]{6}$/;

/**
 * Reads "#rgb" or "#rrggbb" (the "#" optional, blanks around ignored, either
 * case). Anything else is a RangeError quoting the text as given.
 */
export function parseHex(text: string): Rgb {
  let digits = String(text).trim();
  if (digits.startsWith("#")) digits = digits.slice(1);
  if (digits.length === 3) digits = digits.replace(/./g, (d) => d + d);
  if (!HEX6.test(digits)) throw new RangeError(`Not a hex color: "${text}"`);
  return unpackRgb(parseInt(digits, 16));
}
