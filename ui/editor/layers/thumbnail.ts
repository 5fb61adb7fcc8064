// A layer's thumbnail in the layers panel: the layer's own cells in the
// chart's colours on the theme's chart backdrop, the chart fitted into a
// small square with its cells' aspect. Only one cell per thumbnail pixel is
// read, so a large chart costs no more than a small one.
import type { Rgb } from "../../base/vocabulary";
import { FIRST_LAYER_ID, layerValueAt, readLayers, type Pattern } from "../../document";

/** The thumbnail's side in CSS pixels. */
export const THUMB_PX = 28;

export interface ThumbFit {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/** Where a chart of cols × rows (cells `cellAspect` wide for 1 tall) lies in a square of `size`: as large as fits, centred, at least 1 pixel each way. */
export function thumbnailFit(cols: number, rows: number, cellAspect: number, size = THUMB_PX): ThumbFit {
  const chartWidth = cols * (cellAspect > 0 ? cellAspect : 1);
  const scale = Math.min(size / chartWidth, size / rows);
  const width = Math.max(1, Math.min(size, Math.round(chartWidth * scale)));
  const height = Math.max(1, Math.min(size, Math.round(rows * scale)));
  return { left: Math.floor((size - width) / 2), top: Math.floor((size - height) / 2), width, height };
}

/** The picture address of a tracing photo layer, or null for any other layer. */
export function photoAddress(pattern: Pattern, id: string): string | null {
  const layer = readLayers(pattern)?.get(id);
  return layer?.kind === "reference" ? layer.reference.image.dataUrl : null;
}

/** A reader of one cell of the layer, or null for a layer that has no cells of its own (tracing photos, backstitch, fractional stitches). */
function cellReader(pattern: Pattern, id: string): ((index: number) => number) | null {
  const { cols, rows } = pattern.grid;
  const stack = readLayers(pattern);
  if (!stack) return id === FIRST_LAYER_ID ? (i) => pattern.cells[i] : null;
  const layer = stack.get(id);
  if (!layer || (layer.kind !== "stitch" && layer.kind !== "text")) return null;
  return (i) => layerValueAt(layer, i, cols, rows);
}

/**
 * The thumbnail of a stitch or text layer as RGBA pixels of size × size:
 * the backdrop, with each pixel over the chart in the colour of the cell
 * under its centre (the backdrop where the layer has nothing). Null for a
 * layer without cells of its own.
 */
export function layerThumbnail(
  pattern: Pattern,
  id: string,
  backdrop: Rgb,
  size = THUMB_PX,
): Uint8ClampedArray<ArrayBuffer> | null {
  const read = cellReader(pattern, id);
  if (!read) return null;
  const { cols, rows, cellAspect } = pattern.grid;
  const colours = new Map(pattern.palette.map((entry) => [entry.key as number, entry.rgb]));
  const fit = thumbnailFit(cols, rows, cellAspect, size);
  const out = new Uint8ClampedArray(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const inside = x >= fit.left && x < fit.left + fit.width && y >= fit.top && y < fit.top + fit.height;
      const col = Math.floor(((x - fit.left + 0.5) / fit.width) * cols);
      const row = Math.floor(((y - fit.top + 0.5) / fit.height) * rows);
      const rgb = (inside && colours.get(read(row * cols + col))) || backdrop;
      const at = (y * size + x) * 4;
      out[at] = rgb.r;
      out[at + 1] = rgb.g;
      out[at + 2] = rgb.b;
      out[at + 3] = 255;
    }
  }
  return out;
}
