import type { Rgb } from "../../base/vocabulary";
import type { Rgba } from "./types";

/**
 * The package's own colour functions. They work on plain `Rgb` records and
 * never round unless they turn a colour into text or a pixel word.
 */

const clampByte = (v: number): number => Math.min(255, Math.max(0, Math.round(v)));

/** "#rrggbb" in lower case, each channel rounded and clamped. */
export function toCssHex(rgb: Rgb): string {
  const n = clampByte(rgb.r) * 65536 + clampByte(rgb.g) * 256 + clampByte(rgb.b);
  return "#" + n.toString(16).padStart(6, "0");
}

/** "rgb(R,G,B)" with rounded channels. */
export function cssRgb(rgb: Rgb): string {
  return `rgb(${Math.round(rgb.r)},${Math.round(rgb.g)},${Math.round(rgb.b)})`;
}

const linear = (channel: number): number => {
  const c = channel / 255;
  return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
};

export function relativeLuminance(rgb: Rgb): number {
  return 0.2126 * linear(rgb.r) + 0.7152 * linear(rgb.g) + 0.0722 * linear(rgb.b);
}

/** WCAG contrast ratio, 1 to 21. */
export function contrastRatio(a: Rgb, b: Rgb): number {
  const la = relativeLuminance(a);
  const lb = relativeLuminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

export const BLACK: Rgb = { r: 0, g: 0, b: 0 };
export const WHITE: Rgb = { r: 255, g: 255, b: 255 };

/** Black or white, whichever contrasts more with the colour (black on a tie). */
export function inkFor(rgb: Rgb): "#000000" | "#ffffff" {
  return contrastRatio(rgb, BLACK) >= contrastRatio(rgb, WHITE) ? "#000000" : "#ffffff";
}

export function darkenRgb(rgb: Rgb, t: number): Rgb {
  return { r: rgb.r * t, g: rgb.g * t, b: rgb.b * t };
}

export function lightenRgb(rgb: Rgb, t: number): Rgb {
  return { r: rgb.r + (255 - rgb.r) * t, g: rgb.g + (255 - rgb.g) * t, b: rgb.b + (255 - rgb.b) * t };
}

/** Each channel moved the fraction t of the way from a to b, rounded. */
export function mixRgb(a: Rgb, b: Rgb, t: number): Rgb {
  return {
    r: Math.round(a.r + (b.r - a.r) * t),
    g: Math.round(a.g + (b.g - a.g) * t),
    b: Math.round(a.b + (b.b - a.b) * t),
  };
}

const HEX = /^[0-9a-f]*$/;

/**
 * Parses the colour texts the package can read without the platform: black,
 * white, transparent, #rgb[a], #rrggbb[aa], rgb()/rgba() with numbers or
 * percentages. Channels are clamped to 0..255 and alpha to 0..1, not rounded.
 */
export function parseCssColor(text: string): Rgba | null {
  const t = String(text).trim().toLowerCase();
  if (t === "black") return { r: 0, g: 0, b: 0, a: 1 };
  if (t === "white") return { r: 255, g: 255, b: 255, a: 1 };
  if (t === "transparent") return { r: 0, g: 0, b: 0, a: 0 };
  if (t.startsWith("#")) return parseHexColor(t.slice(1));
  const fn = /^rgba?\((.*)\)$/s.exec(t);
  return fn ? parseRgbFunction(fn[1]) : null;
}

function parseHexColor(digits: string): Rgba | null {
  if (!HEX.test(digits)) return null;
  let pairs: string[];
  if (digits.length === 3 || digits.length === 4) pairs = [...digits].map((d) => d + d);
  else if (digits.length === 6 || digits.length === 8) pairs = digits.match(/../g) ?? [];
  else return null;
  const [r, g, b, a] = pairs.map((p) => parseInt(p, 16));
  return { r, g, b, a: a === undefined ? 1 : a / 255 };
}

function parseRgbFunction(inside: string): Rgba | null {
  const parts = inside
    .replace("/", " ")
    .replace(/,/g, " ")
    .split(/\s+/)
    .filter((p) => p !== "");
  if (parts.length !== 3 && parts.length !== 4) return null;
  const values: number[] = [];
  for (let i = 0; i < parts.length; i++) {
    const part = parts[i];
    const percent = part.endsWith("%");
    const n = Number(percent ? part.slice(0, -1) : part);
    if (!Number.isFinite(n) || (percent ? part.length < 2 : part === "")) return null;
    const scale = i < 3 ? 255 : 1;
    const v = percent ? (n / 100) * scale : n;
    values.push(Math.min(scale, Math.max(0, v)));
  }
  return { r: values[0], g: values[1], b: values[2], a: values[3] ?? 1 };
}

const resolved = new Map<string, Rgba | null>();
let probe: CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D | null | undefined;

function probeContext(): CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D | null {
  if (probe !== undefined) return probe;
  probe = null;
  try {
    if (typeof OffscreenCanvas !== "undefined") {
      probe = new OffscreenCanvas(1, 1).getContext("2d", { willReadFrequently: true });
    } else if (typeof document !== "undefined") {
      const canvas = document.createElement("canvas");
      canvas.width = canvas.height = 1;
      probe = canvas.getContext("2d", { willReadFrequently: true });
    }
  } catch {
    probe = null;
  }
  return probe;
}

const SENTINEL = "#010203";

/**
 * `parseCssColor`, else the platform's own parser through a 1 × 1 canvas.
 * Answers (failures too) are kept for the life of the program.
 */
export function resolveCssColor(text: string): Rgba | null {
  const parsed = parseCssColor(text);
  if (parsed) return parsed;
  if (resolved.has(text)) return resolved.get(text) ?? null;
  let answer: Rgba | null = null;
  const ctx = probeContext();
  if (ctx) {
    ctx.clearRect(0, 0, 1, 1);
    ctx.fillStyle = SENTINEL;
    ctx.fillStyle = text;
    if (ctx.fillStyle !== SENTINEL || text === SENTINEL) {
      ctx.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = ctx.getImageData(0, 0, 1, 1).data;
      answer = { r, g, b, a: a / 255 };
    }
  }
  resolved.set(text, answer);
  return answer;
}

const LITTLE_ENDIAN = new Uint8Array(new Uint32Array([0x0a0b0c0d]).buffer)[0] === 0x0d;

/** A 32-bit word that lands as the bytes R, G, B, A in a pixel buffer viewed as 32-bit words. */
export function packRgba(r: number, g: number, b: number, a = 255): number {
  const [R, G, B, A] = [clampByte(r), clampByte(g), clampByte(b), clampByte(a)];
  return (LITTLE_ENDIAN ? (A << 24) | (B << 16) | (G << 8) | R : (R << 24) | (G << 16) | (B << 8) | A) >>> 0;
}

export interface Lab {
  readonly L: number;
  readonly a: number;
  readonly b: number;
}

const labF = (t: number): number => (t > 216 / 24389 ? Math.cbrt(t) : ((24389 / 27) * t + 16) / 116);

/** CIE L*a*b* (D65) of an sRGB colour. */
export function rgbToLab(rgb: Rgb): Lab {
  const r = linear(rgb.r);
  const g = linear(rgb.g);
  const b = linear(rgb.b);
  const x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const y = 0.2126729 * r + 0.7151522 * g + 0.072175 * b;
  const z = (0.0193339 * r + 0.119192 * g + 0.9503041 * b) / 1.08883;
  const fx = labF(x);
  const fy = labF(y);
  const fz = labF(z);
  return { L: 116 * fy - 16, a: 500 * (fx - fy), b: 200 * (fy - fz) };
}

/** CIE lightness L*, 0 (black) to 100 (white). */
export function lightnessOf(rgb: Rgb): number {
  return rgbToLab(rgb).L;
}

/** True when some colour of the list lies closer than the threshold in L*a*b* (Euclidean). */
export function isNearAnyColour(rgb: Rgb, list: readonly Rgb[], threshold = 20): boolean {
  const p = rgbToLab(rgb);
  return list.some((c) => {
    const q = rgbToLab(c);
    return Math.hypot(p.L - q.L, p.a - q.a, p.b - q.b) < threshold;
  });
}
