import type { Rgb } from "../../base/vocabulary";
import { inkFor, mixRgb, packRgba, toCssHex } from "./color";
import type { RenderPaletteEntry } from "./types";

/** The colour of keys without a palette entry. */
export const MISSING_RGB: Rgb = { r: 158, g: 158, b: 158 };

/**
 * Per-key lookup of a palette: size is the largest key + 1. Lookups beyond
 * the size answer the grey of missing keys; key 0 is transparent in `packed`.
 */
export interface PaletteLut {
  readonly size: number;
  readonly entries: readonly (RenderPaletteEntry | undefined)[];
  /** The colour drawn for each key (the spotlight table mixes it toward the backdrop). */
  readonly rgb: readonly Rgb[];
  readonly css: readonly string[];
  readonly ink: readonly string[];
  readonly packed: Uint32Array;
  /** Band colours of entries with more than one variegated colour. */
  readonly variegatedCss: readonly (readonly string[] | undefined)[];
  readonly variegatedRgb: readonly (readonly Rgb[] | undefined)[];
  /** What keys at or beyond the size read as. */
  readonly missing: { readonly rgb: Rgb; readonly css: string; readonly ink: string; readonly word: number };
}

export function lutRgb(lut: PaletteLut, key: number): Rgb {
  return key < lut.size ? lut.rgb[key] : lut.missing.rgb;
}
export function lutCss(lut: PaletteLut, key: number): string {
  return key < lut.size ? lut.css[key] : lut.missing.css;
}
export function lutInk(lut: PaletteLut, key: number): string {
  return key < lut.size ? lut.ink[key] : lut.missing.ink;
}
export function lutWord(lut: PaletteLut, key: number): number {
  return key < lut.size ? lut.packed[key] : lut.missing.word;
}
/** Band colours of a variegated key, or undefined for a plain colour. */
export function lutBands(lut: PaletteLut, key: number): readonly Rgb[] | undefined {
  return key < lut.size ? lut.variegatedRgb[key] : undefined;
}

type Recolor = (key: number, rgb: Rgb) => Rgb;
type RecolorBands = (key: number, bands: readonly Rgb[]) => readonly Rgb[];

function buildLut(palette: readonly RenderPaletteEntry[], color: Recolor, bands: RecolorBands): PaletteLut {
  let size = 1;
  for (const e of palette) if (e.key > 0) size = Math.max(size, Math.floor(e.key) + 1);
  const entries: (RenderPaletteEntry | undefined)[] = new Array(size).fill(undefined);
  for (const e of palette) if (e.key > 0) entries[Math.floor(e.key)] = e;
  const rgb: Rgb[] = [];
  const css: string[] = [];
  const ink: string[] = [];
  const packed = new Uint32Array(size);
  const variegatedCss: (readonly string[] | undefined)[] = new Array(size).fill(undefined);
  const variegatedRgb: (readonly Rgb[] | undefined)[] = new Array(size).fill(undefined);
  for (let key = 0; key < size; key++) {
    const entry = entries[key];
    const c = color(key, entry ? entry.rgb : MISSING_RGB);
    rgb.push(c);
    css.push(toCssHex(c));
    ink.push(inkFor(c));
    packed[key] = key === 0 ? 0 : packRgba(c.r, c.g, c.b, 255);
    if (entry?.variegated && entry.variegated.length > 1) {
      const list = bands(key, entry.variegated);
      variegatedRgb[key] = list;
      variegatedCss[key] = list.map(toCssHex);
    }
  }
  const grey = color(-1, MISSING_RGB);
  const missing = { rgb: grey, css: toCssHex(grey), ink: inkFor(grey), word: packRgba(grey.r, grey.g, grey.b, 255) };
  return { size, entries, rgb, css, ink, packed, variegatedCss, variegatedRgb, missing };
}

export function buildPaletteLut(palette: readonly RenderPaletteEntry[]): PaletteLut {
  return buildLut(
    palette,
    (_key, rgb) => rgb,
    (_key, list) => list,
  );
}

/**
 * The table used while one colour is spotlit: every other colour (the grey of
 * missing keys too) is mixed 85 % of the way toward the backdrop; the spotlit
 * key keeps its colour, or every band of it takes the override when given.
 */
export function buildSpotlightLut(
  palette: readonly RenderPaletteEntry[],
  key: number,
  overrideRgb: Rgb | null | undefined,
  backdropRgb: Rgb,
): PaletteLut {
  const faded = (rgb: Rgb): Rgb => mixRgb(rgb, backdropRgb, 0.85);
  return buildLut(
    palette,
    (k, rgb) => (k === key ? (overrideRgb ?? rgb) : faded(rgb)),
    (k, list) => (k === key ? (overrideRgb ? list.map(() => overrideRgb) : list) : list.map(faded)),
  );
}
