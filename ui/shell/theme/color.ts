import type { Rgb } from "../../base/vocabulary";
import {
  contrastRatio as rgbContrast,
  linearToRgb,
  relativeLuminance as rgbLuminance,
  rgbToLinear,
} from "../../document";
import { ThemeError } from "./errors";
import type { ThemeColor, ThemeMode } from "./tokens";

const THEME_COLOR = /^#(?:[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$/;
const OPAQUE_COLOR = /^#[0-9a-fA-F]{6}$/;

/** Whether a value is "#" and six or eight hexadecimal digits. */
export const isThemeColor = (value: unknown): value is string => typeof value === "string" && THEME_COLOR.test(value);
/** Whether a value is "#" and exactly six hexadecimal digits. */
export const isOpaqueThemeColor = (value: unknown): value is string =>
  typeof value === "string" && OPAQUE_COLOR.test(value);

function checked(value: unknown): string {
  if (!isThemeColor(value)) throw new ThemeError("notThemeColor", `Not a theme hex color: "${String(value)}"`);
  return value;
}

/** The colour of the first six digits; alpha is ignored. */
export function parseThemeColor(hex: string): Rgb {
  const text = checked(hex);
  return {
    r: parseInt(text.slice(1, 3), 16),
    g: parseInt(text.slice(3, 5), 16),
    b: parseInt(text.slice(5, 7), 16),
  };
}

export function normalizeThemeColor(hex: string): ThemeColor {
  return checked(hex).toUpperCase();
}

const byteHex = (value: number): string => value.toString(16).toUpperCase().padStart(2, "0");

function toHex(rgb: Rgb): ThemeColor {
  return `#${byteHex(rgb.r)}${byteHex(rgb.g)}${byteHex(rgb.b)}`;
}

/** The colour's six digits followed by the alpha (clamped to 0..1) as two digits. */
export function withAlpha(hex: string, alpha: number): ThemeColor {
  const clamped = Math.min(1, Math.max(0, alpha));
  return normalizeThemeColor(hex).slice(0, 7) + byteHex(Math.round(clamped * 255));
}

export interface Oklab {
  readonly L: number;
  readonly a: number;
  readonly b: number;
}

export interface Oklch {
  readonly L: number;
  readonly C: number;
  /** Hue in degrees, 0 to 360. */
  readonly h: number;
}

export function toOklab(hex: string): Oklab {
  const { r, g, b } = rgbToLinear(parseThemeColor(hex));
  const l = Math.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const m = Math.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const s = Math.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {
    L: 0.2104542553 * l + 0.793617785 * m - 0.0040720468 * s,
    a: 1.9779984951 * l - 2.428592205 * m + 0.4505937099 * s,
    b: 0.0259040371 * l + 0.7827717662 * m - 0.808675766 * s,
  };
}

/** Back to an opaque "#RRGGBB"; channels outside sRGB are clamped. */
export function fromOklab(lab: Oklab): ThemeColor {
  const l = (lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b) ** 3;
  const m = (lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b) ** 3;
  const s = (lab.L - 0.0894841775 * lab.a - 1.291485548 * lab.b) ** 3;
  return toHex(
    linearToRgb({
      r: 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
      g: -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
      b: -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s,
    }),
  );
}

export function toOklch(hex: string): Oklch {
  const { L, a, b } = toOklab(hex);
  const h = (Math.atan2(b, a) * 180) / Math.PI;
  return { L, C: Math.sqrt(a * a + b * b), h: h < 0 ? h + 360 : h };
}

export function fromOklch(L: number, C: number, h: number): ThemeColor {
  const rad = (h * Math.PI) / 180;
  return fromOklab({ L, a: C * Math.cos(rad), b: C * Math.sin(rad) });
}

/** Linear interpolation in OKLab from x (t = 0) to y (t = 1). */
export function mixOklab(x: string, y: string, t: number): ThemeColor {
  const p = toOklab(x);
  const q = toOklab(y);
  return fromOklab({ L: p.L + (q.L - p.L) * t, a: p.a + (q.a - p.a) * t, b: p.b + (q.b - p.b) * t });
}

/** WCAG relative luminance of a theme colour (alpha ignored). */
export function relativeLuminance(hex: string): number {
  return rgbLuminance(parseThemeColor(hex));
}

/** WCAG contrast ratio of two theme colours (alpha ignored). */
export function contrastRatio(x: string, y: string): number {
  return rgbContrast(parseThemeColor(x), parseThemeColor(y));
}

export function modeForPanel(hex: string): ThemeMode {
  return relativeLuminance(hex) >= 0.18 ? "light" : "dark";
}

/**
 * Walks lightness from L0 in steps of 0.02, toward black in light mode and
 * toward white in dark mode, until `good` holds; past the end it answers
 * black or white.
 */
export function findLightness(
  L0: number,
  C: number,
  h: number,
  mode: ThemeMode,
  good: (hex: ThemeColor) => boolean,
): ThemeColor {
  const step = mode === "light" ? -0.02 : 0.02;
  let L = L0;
  for (;;) {
    const candidate = fromOklch(L, C, h);
    if (good(candidate)) return candidate;
    L += step;
    if (L <= 0) return "#000000";
    if (L >= 1) return "#FFFFFF";
  }
}
