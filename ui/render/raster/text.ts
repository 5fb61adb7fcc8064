// Text drawn from font outlines the caller hands in; the package reads no
// font files itself.
import type { Rgb } from "../../base/vocabulary";
import type { Polygon } from "./coverage";
import { fillPolygons } from "./fill";
import type { OutlineCommand } from "../../base/outline";
import { flattenQuadraticPath } from "./path";
import type { RgbaPicture } from "./picture";

/** Glyph outlines in font units, y up. */
export interface FontOutlineSource<Glyph = unknown> {
  readonly metrics: { readonly unitsPerEm: number };
  glyphs(text: string): readonly Glyph[];
  outline(glyph: Glyph): readonly OutlineCommand[];
  advance(glyph: Glyph): number;
}

/**
 * Draws the text with its baseline at y, starting at x, `size` pixels to the
 * em, filled with the non-zero rule. No kerning.
 */
export function fillFontText<Glyph>(
  picture: RgbaPicture,
  font: FontOutlineSource<Glyph>,
  text: string,
  x: number,
  y: number,
  size: number,
  rgb: Rgb,
  alpha = 1,
): void {
  const s = size / font.metrics.unitsPerEm;
  let pen = x;
  const polygons: Polygon[] = [];
  for (const glyph of font.glyphs(text)) {
    polygons.push(...flattenQuadraticPath(font.outline(glyph), { a: s, b: 0, c: 0, d: -s, e: pen, f: y }));
    pen += font.advance(glyph) * s;
  }
  fillPolygons(picture, polygons, rgb, alpha, "nonzero");
}
