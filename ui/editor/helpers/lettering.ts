import type { GridOffset } from "../../base/vocabulary";
import type { OutlineFont, StitchAlphabet } from "../../fonts";
import {
  cutText,
  offsetGeometry,
  StampTooBig,
  textSize,
  textToCells,
  type CellPoint,
  type CellStamp,
  type LetteringFont,
  type TextSettings,
} from "../../lettering";

/** Where a text's letters come from, and the chart's cell shape that outline fonts follow. */
export interface TextFontSource {
  readonly outline?: OutlineFont;
  readonly alphabet?: StitchAlphabet;
  readonly cellAspect?: number;
  readonly offset?: GridOffset | "none";
}

/** A text's cells placed on the chart: the stamp's top-left cell and what the font lacks. */
export interface StampedText {
  readonly col: number;
  readonly row: number;
  readonly stamp: CellStamp;
  readonly missing: readonly string[];
}

/**
 * The cells of a text in an outline font (on the chart's cell shape) or a
 * stitch alphabet (square cells), placed from the origin cell. None without
 * a font, for blank words, for colour 0, or for lettering too large to draw.
 */
export function stampText(
  settings: TextSettings & { readonly scale?: number },
  source: TextFontSource,
  origin: CellPoint = { col: 0, row: 0 },
): StampedText | undefined {
  const font: LetteringFont | undefined = source.outline
    ? { outline: source.outline }
    : source.alphabet
      ? { alphabet: source.alphabet }
      : undefined;
  if (!font || settings.text.trim() === "" || !settings.key) return undefined;
  const sized = { ...settings, text: cutText(settings.text), sizeRows: textSize({ scale: 1, ...settings }, font) };
  const g = source.outline
    ? offsetGeometry(source.cellAspect, source.offset, origin)
    : offsetGeometry(1, "none", origin);
  try {
    const raster = textToCells(font, sized, g);
    return { col: origin.col + raster.dx, row: origin.row + raster.dy, stamp: raster.stamp, missing: raster.missing };
  } catch (error) {
    if (error instanceof StampTooBig) return undefined;
    throw error;
  }
}
