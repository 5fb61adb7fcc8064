// Matching a gradient's colours to the chart's palette, and adding the ones
// the palette lacks through the document's palette commands.
import type { Rgb } from "../../base/vocabulary";
import { addPaletteEntry, deltaE2000, rgbToLab, type PaletteKey, type Pattern } from "../../document";
import { CHART_SYMBOLS } from "../../render";
import { nameColor } from "../../photo/import";
import type { EditorCore } from "../core/core";

/** Gradient colours this close (CIEDE2000) to a palette colour use it. */
export const VERY_CLOSE = 6;

export interface MissingColor {
  readonly key: PaletteKey;
  readonly rgb: Rgb;
  /** The colour's own name; without one (or with an empty one) it is named automatically. */
  readonly name?: string;
}

/** The palette entry nearest a colour (the first in palette order among equals), with its distance. */
function nearest(pattern: Pattern, rgb: Rgb): { key: PaletteKey; distance: number } | null {
  const lab = rgbToLab(rgb);
  let best: { key: PaletteKey; distance: number } | null = null;
  for (const entry of pattern.palette) {
    const distance = deltaE2000(lab, rgbToLab(entry.rgb));
    if (!best || distance < best.distance) best = { key: entry.key, distance };
  }
  return best;
}

/** Each colour's nearest palette key at any distance (the preview); key 0 without a palette. */
export function nearestPaletteKeys(pattern: Pattern, colors: readonly Rgb[]): number[] {
  return colors.map((rgb) => nearest(pattern, rgb)?.key ?? 0);
}

/**
 * Each colour's palette key: the nearest entry when very close, else a new
 * key allocated from the document, listed as missing.
 */
export function resolveGradientPaletteKeys(
  core: EditorCore,
  colors: readonly Rgb[],
): { keys: number[]; missing: MissingColor[] } {
  const missing: MissingColor[] = [];
  const keys = colors.map((rgb) => {
    const near = nearest(core.pattern, rgb);
    if (near && near.distance <= VERY_CLOSE) return near.key;
    const same = missing.find((m) => m.rgb.r === rgb.r && m.rgb.g === rgb.g && m.rgb.b === rgb.b);
    if (same) return same.key;
    const key = core.doc.newPaletteKey();
    missing.push({ key, rgb: { ...rgb } });
    return key;
  });
  return { keys, missing };
}

/** A, B, …, Z, AA, … */
function abbreviation(n: number): string {
  let out = "";
  for (let k = n; k > 0; k = Math.floor((k - 1) / 26)) out = String.fromCharCode(65 + ((k - 1) % 26)) + out;
  return out;
}

/**
 * Adds the missing colours inside the caller's transaction: each with its
 * allocated key, its own name or an automatic one unique among the names so far, the next
 * free abbreviation, a symbol no entry uses and the next order.
 */
export function addMissingGradientColors(core: EditorCore, missing: readonly MissingColor[]): void {
  for (const { key, rgb, name } of missing) {
    const palette = core.pattern.palette;
    const names = palette.map((e) => e.name);
    const abbrevs = new Set(palette.map((e) => e.abbrev));
    const symbols = new Set(palette.map((e) => e.symbolId));
    let n = 1;
    while (abbrevs.has(abbreviation(n))) n++;
    core.doc.execute(
      addPaletteEntry({
        key,
        name: name || nameColor(core.t, rgb, names),
        nameAuto: !name,
        abbrev: abbreviation(n),
        rgb,
        symbolId: CHART_SYMBOLS.find((s) => !symbols.has(s.id))?.id ?? "",
      }),
    );
  }
}
