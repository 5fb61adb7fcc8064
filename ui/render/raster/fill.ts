// Anti-aliased polygon fills over the exact-area scan conversion.
import type { Rgb } from "../../base/vocabulary";
import {
  accumulateEdges,
  coverageBands,
  coverageBox,
  finitePolygon,
  joinBoxes,
  ruleCoverage,
  type FillRule,
  type PixelBox,
  type Polygon,
} from "./coverage";
import { blendPixel, type RgbaPicture } from "./picture";

/** Coverage at or below this leaves a pixel alone: it would not change a byte. */
const MIN_COVERAGE = 0.002;

function finitePolygons(polygons: readonly Polygon[]): readonly Polygon[] {
  const usable: Polygon[] = [];
  for (const p of polygons) {
    const finite = finitePolygon(p);
    if (finite) usable.push(finite);
  }
  return usable;
}

/**
 * Accumulation cells reused from fill to fill (`coverageBands` keeps a band
 * to about a million), so that the many small fills of a painting allocate
 * nothing; and the span of cells each row's edges wrote.
 */
let cells = new Float64Array(4096);
let spans = new Int32Array(256);

/** The band's accumulation cells, zeroed, with its edges added; `spans` holds each row's written cells. */
function bandCells(polygons: readonly Polygon[], band: PixelBox): Float64Array {
  const cols = band.x1 - band.x0;
  const rows = band.y1 - band.y0;
  const size = (cols + 2) * rows;
  if (cells.length < size) cells = new Float64Array(Math.max(size, 2 * cells.length));
  else cells.fill(0, 0, size);
  if (spans.length < 2 * rows) spans = new Int32Array(Math.max(2 * rows, 2 * spans.length));
  for (let row = 0; row < rows; row++) {
    spans[2 * row] = cols + 2;
    spans[2 * row + 1] = -1;
  }
  accumulateEdges(polygons, band, cells, spans);
  return cells;
}

/** A pixel's coverage at single precision, as `scanPolygons` gives it. */
const pixelCoverage = (sum: number, rule: FillRule): number => Math.fround(ruleCoverage(sum, rule));

/**
 * Fills the polygons in one colour, blending each pixel with its coverage ×
 * alpha. A row is summed only over the cells its edges wrote: left of them
 * nothing is covered, right of them every pixel is covered as the last.
 */
export function fillPolygons(
  picture: RgbaPicture,
  polygons: readonly Polygon[],
  rgb: Rgb,
  alpha = 1,
  rule: FillRule = "nonzero",
): void {
  const usable = finitePolygons(polygons);
  const box = coverageBox(usable, picture.width, picture.height);
  if (!box) return;
  const { data, width } = picture;
  const { r, g, b } = rgb;
  for (const band of coverageBands(box)) {
    const acc = bandCells(usable, band);
    const cols = band.x1 - band.x0;
    for (let row = 0, from = 0; row < band.y1 - band.y0; row++, from += cols + 2) {
      const last = spans[2 * row + 1];
      if (last < 0) continue;
      const end = Math.min(cols, last + 1);
      let sum = 0;
      let c = spans[2 * row];
      let index = ((band.y0 + row) * width + band.x0 + c) * 4;
      for (; c < end; c++, index += 4) {
        sum += acc[from + c];
        const coverage = pixelCoverage(sum, rule);
        if (coverage > MIN_COVERAGE) blendPixel(data, index, r, g, b, coverage * alpha);
      }
      const rest = pixelCoverage(sum, rule);
      if (rest > MIN_COVERAGE) for (; c < cols; c++, index += 4) blendPixel(data, index, r, g, b, rest * alpha);
    }
  }
}

/** Polygons of one colour in `fillPolygonGroups`. */
export interface PolygonGroup {
  readonly polys: readonly Polygon[];
  readonly rgb: Rgb;
}

/**
 * Fills several groups together so that where they meet no seam shows: each
 * group's even-odd coverage and coverage × colour are summed per pixel, then
 * each pixel is blended once with the coverage-weighted mean colour. Two
 * groups sharing an edge sum to full coverage along it, where blending them
 * one after the other would let the background show through.
 */
export function fillPolygonGroups(picture: RgbaPicture, groups: readonly PolygonGroup[], alpha = 1): void {
  const usable = groups.map((g) => ({ polys: finitePolygons(g.polys), rgb: g.rgb }));
  let box: PixelBox | null = null;
  for (const g of usable) box = joinBoxes(box, coverageBox(g.polys, picture.width, picture.height));
  if (!box) return;
  for (const band of coverageBands(box)) fillGroupsBand(picture, usable, band, alpha);
}

/** `fillPolygonGroups` over one band of rows. */
function fillGroupsBand(picture: RgbaPicture, groups: readonly PolygonGroup[], band: PixelBox, alpha: number): void {
  const cols = band.x1 - band.x0;
  const rows = band.y1 - band.y0;
  const sum = new Float32Array(cols * rows);
  const colour = new Float32Array(cols * rows * 3);
  for (const g of groups) {
    if (g.polys.length === 0) continue;
    const acc = bandCells(g.polys, band);
    for (let row = 0, k = 0; row < rows; row++) {
      let winding = 0;
      for (let c = 0, from = row * (cols + 2); c < cols; c++, k++) {
        winding += acc[from + c];
        const coverage = pixelCoverage(winding, "evenodd");
        if (coverage <= 0) continue;
        sum[k] += coverage;
        colour[3 * k] += coverage * g.rgb.r;
        colour[3 * k + 1] += coverage * g.rgb.g;
        colour[3 * k + 2] += coverage * g.rgb.b;
      }
    }
  }
  const { data, width } = picture;
  for (let row = 0, k = 0; row < rows; row++) {
    let index = ((band.y0 + row) * width + band.x0) * 4;
    for (let c = 0; c < cols; c++, k++, index += 4) {
      const s = sum[k];
      if (s > MIN_COVERAGE)
        blendPixel(
          data,
          index,
          colour[3 * k] / s,
          colour[3 * k + 1] / s,
          colour[3 * k + 2] / s,
          Math.min(1, s) * alpha,
        );
    }
  }
}
