import type { ChartKeyEntry, Plane, Quad } from "../types";
import { readingOrder } from "../../base/page-geometry/quad";
import { correctPageInPlace, type ColourPage, type PaperModel } from "./paper";
import { pageLuma } from "./colour-page";
import { labInto, labToRgb } from "./lab";
import { matchColours, type ColourMatch } from "./matching";
import { outlinedBoxes } from "./boxes";
import { paleSwatches } from "./pale";
import { swatchColour, swatchesByColour, type Swatch } from "./swatches";

export interface ColourKeyInput {
  /** The small colour page, before correction (the key finder corrects it in place), and its paper model. */
  readonly page: ColourPage;
  readonly paper: PaperModel;
  /** The grid quad in the small page. */
  readonly gridQuad: Quad;
  /** The grey page, the grid quad in it and the cell pitch in its pixels. */
  readonly grey: Plane;
  readonly greyGridQuad: Quad;
  readonly pitch: number;
  /** Small page pixels per grey page pixel. */
  readonly scale: number;
}

/**
 * The printed key of a colour chart, in reading order and measured on the
 * corrected page: swatches found by colour, outlined boxes of the same size
 * in their rows or columns, and pale squares beside labels.
 */
export function findColourKey(input: ColourKeyInput): Swatch[] {
  correctPageInPlace(input.paper, input.page);
  const corrected = input.page;
  const swatches = swatchesByColour(corrected, input.gridQuad);
  // Boxes and pale squares are only taken beside colour swatches (whose finder gives two or none).
  if (swatches.length === 0) return [];
  const boxes = outlinedBoxes(input.grey, input.greyGridQuad, input.pitch)
    .map((b) => ({ x: b.x * input.scale, y: b.y * input.scale, side: b.side * input.scale }))
    .filter(
      (b) =>
        !swatches.some((s) => Math.abs(s.x - b.x) < s.side / 2 && Math.abs(s.y - b.y) < s.side / 2) &&
        swatches.some(
          (s) =>
            Math.abs(s.side - b.side) <= 0.2 * b.side &&
            (Math.abs(s.y - b.y) <= 0.4 * s.side || Math.abs(s.x - b.x) <= 0.4 * s.side),
        ),
    )
    .map((b) => ({ ...b, rgb: swatchColour(corrected, b.x, b.y, b.side) }));
  const pale = paleSwatches([...swatches, ...boxes], pageLuma(corrected)).map((p) => ({
    ...p,
    rgb: swatchColour(corrected, p.x, p.y, p.side),
  }));
  return readingOrder([...swatches, ...boxes, ...pale]);
}

/** The key's colours in OKLab x 100, or null below two swatches (then the cells seed the palette themselves). */
export function keyColours(key: readonly Swatch[]): Float32Array | null {
  if (key.length < 2) return null;
  const out = new Float32Array(key.length * 3);
  key.forEach((s, i) => labInto(s.rgb![0], s.rgb![1], s.rgb![2], out, i * 3));
  return out;
}

/** The colour chart's key entries from the match: seeded centres carry their swatch's quads. */
export function colourEntries(
  match: ColourMatch,
  key: readonly Swatch[],
  quads: (s: Swatch) => { keyQuad: Quad; labelQuad: Quad },
  bitmaps: readonly (Uint8Array | null)[] | null,
): ChartKeyEntry[] {
  return Array.from(match.counts, (count, i) => ({
    symbolBitmap: bitmaps?.[i] ?? null,
    color: labToRgb(match.centres, i * 3),
    fromKey: i < match.fromKey,
    count,
    ...(i < match.fromKey ? quads(key[i]) : {}),
  }));
}

export { matchColours };
