// Anti-aliased polygon fills over the exact-area scan conversion.
import type { Rgb } from "../../base/vocabulary";
import {
  coverageBands,
  coverageBox,
  finitePolygon,
  joinBoxes,
  scanPolygons,
  type FillRule,
  type PixelBox,
  type Polygon,
} from "./coverage";
import { blendPixel, type RgbaPicture } from "./picture";

/** Coverage at or below this leaves a pixel alone: it would not change a byte. */
const MIN_COVERAGE = 0.002;

const finitePolygons = (polygons: readonly Polygon[]): Polygon[] =>
  polygons.map(finitePolygon).filter((p): p is Polygon => p !== null);

/** Fills the polygons in one colour, blending each pixel with its coverage × alpha. */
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
  for (const band of coverageBands(box)) {
    const { values } = scanPolygons(usable, rule, band);
    forEachPixel(band, picture.width, (k, index) => {
      const c = values[k];
      if (c > MIN_COVERAGE) blendPixel(picture.data, index, rgb.r, rgb.g, rgb.b, c * alpha);
    });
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
  const size = (band.x1 - band.x0) * (band.y1 - band.y0);
  const sum = new Float32Array(size);
  const colour = new Float32Array(size * 3);
  for (const g of groups) {
    if (g.polys.length === 0) continue;
    const { values } = scanPolygons(g.polys, "evenodd", band);
    for (let k = 0; k < size; k++) {
      const c = values[k];
      if (c <= 0) continue;
      sum[k] += c;
      colour[3 * k] += c * g.rgb.r;
      colour[3 * k + 1] += c * g.rgb.g;
      colour[3 * k + 2] += c * g.rgb.b;
    }
  }
  forEachPixel(band, picture.width, (k, index) => {
    const s = sum[k];
    if (s > MIN_COVERAGE) {
      blendPixel(
        picture.data,
        index,
        colour[3 * k] / s,
        colour[3 * k + 1] / s,
        colour[3 * k + 2] / s,
        Math.min(1, s) * alpha,
      );
    }
  });
}

/** Calls back with each box pixel's index in the box and its byte index in the picture. */
function forEachPixel(box: PixelBox, width: number, visit: (k: number, index: number) => void): void {
  let k = 0;
  for (let y = box.y0; y < box.y1; y++) {
    for (let x = box.x0; x < box.x1; x++) visit(k++, (y * width + x) * 4);
  }
}
