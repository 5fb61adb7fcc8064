import type { Homography, Plane, Quad } from "../types";
import { enlargeQuadByDistance, readingOrder } from "../../base/page-geometry/quad";
import { applyHomography } from "../../base/page-geometry/homography";
import { median } from "../geometry/select";
import { sampleGrey } from "../raster/plane";
import { connectedComponents } from "../../base/page-geometry/components";
import { dilate } from "../../base/page-geometry/threshold";
import { inkOutside } from "../color/boxes";
import type { Swatch } from "../color/swatches";
import { levelPatch, PATCH, PATCH_BYTES, stretchPatch } from "./patches";
import { matchCells, templateFromCells, NO_SHIFT, shiftOf, type Template } from "./match";
import { symbolExtent } from "./groups";

/** A key symbol: centre and box side in page pixels, its group (-1 from a box), its score and its 30 x 30 crop. */
export interface KeyCrop {
  readonly x: number;
  readonly y: number;
  readonly side: number;
  readonly group: number;
  readonly score: number;
  readonly crop: Uint8Array;
}

/** Where key crops are cut: the picture, the page homography (page to picture) and the cells' aspect (width / height). */
export interface CropSource {
  readonly grey: Plane;
  readonly pageToPicture: Homography;
  readonly aspect: number;
}

/**
 * A patch in the geometry of a cell patch of a box of side s about (x, y)
 * in page pixels, stretched to the cells' aspect; each byte averages 2 x 2
 * sub-samples mapped from the page into the picture; levelled as cell
 * patches are (the box's outline is taken out with the lines).
 */
export function cropAt(source: CropSource, x: number, y: number, s: number): Uint8Array {
  const { grey, pageToPicture: h, aspect } = source;
  const bw = aspect >= 1 ? s * aspect : s;
  const bh = aspect >= 1 ? s : s / aspect;
  const out = new Uint8Array(PATCH_BYTES);
  for (let j = 0; j < PATCH.patch; j++)
    for (let i = 0; i < PATCH.patch; i++) {
      let sum = 0;
      for (let b = 0; b < 2; b++)
        for (let a = 0; a < 2; a++) {
          const px = x - bw / 2 + ((i - PATCH.margin + (a + 0.5) / 2) / PATCH.cell) * bw;
          const py = y - bh / 2 + ((j - PATCH.margin + (b + 0.5) / 2) / PATCH.cell) * bh;
          const p = applyHomography(h, px, py);
          sum += sampleGrey(grey, p.x, p.y);
        }
      out[j * PATCH.patch + i] = Math.min(255, Math.max(0, Math.round(sum / 4)));
    }
  levelPatch(out, 0);
  return out;
}

/** The crop's inner 24 x 24 as a template. */
export const cropTemplate = (crop: Uint8Array): Template => templateFromCells(crop, [0], [NO_SHIFT]);

/** Key crops from outlined boxes or pale squares: side 0.97 x the box's at its centre. */
export const cropsFromBoxes = (source: CropSource, boxes: readonly Swatch[]): KeyCrop[] =>
  boxes.map((b) => ({
    x: b.x,
    y: b.y,
    side: b.side,
    group: -1,
    score: 1,
    crop: cropAt(source, b.x, b.y, 0.97 * b.side),
  }));

/**
 * A key crop from a box moved onto the chart symbol it shows: crops within
 * 0.3 of the box's side of its centre, a tenth of a side apart, are matched
 * against the symbol groups' templates; the best match from 0.5 up takes
 * that group and is cut again where it matched (a key that bows or stretches
 * in a photo sits a little off its rows and columns). Unmatched crops stay.
 */
export function alignedCrop(source: CropSource, k: KeyCrop, templates: readonly Template[]): KeyCrop {
  if (templates.length === 0) return k;
  const step = k.side / 10;
  const offsets: { x: number; y: number }[] = [{ x: 0, y: 0 }];
  for (let j = -3; j <= 3; j++) for (let i = -3; i <= 3; i++) if (i || j) offsets.push({ x: i * step, y: j * step });
  const side = 0.97 * k.side;
  const match = matchCrops(
    offsets.map((o) => cropAt(source, k.x + o.x, k.y + o.y, side)),
    templates,
  );
  let best = 0;
  for (let i = 1; i < offsets.length; i++) if (match.best[i] > match.best[best]) best = i;
  if (match.best[best] < 0.5) return k;
  const { dx, dy } = shiftOf(match.shift[best]);
  const x = k.x + offsets[best].x + (dx / PATCH.cell) * side;
  const y = k.y + offsets[best].y + (dy / PATCH.cell) * side;
  return { x, y, side: k.side, group: match.labels[best], score: match.best[best], crop: cropAt(source, x, y, side) };
}

interface Candidate {
  readonly x: number;
  readonly y: number;
  readonly size: number;
  group: number;
  box: number;
  score: number;
}

/** Scores crops against the templates one at a time, each stretched as marked cells are. */
function matchCrops(crops: readonly Uint8Array[], templates: readonly Template[]) {
  const joined = new Uint8Array(crops.length * PATCH_BYTES);
  crops.forEach((c, i) => {
    joined.set(c, i * PATCH_BYTES);
    stretchPatch(joined, i * PATCH_BYTES);
  });
  return matchCells(
    joined,
    crops.map((_, i) => i),
    templates,
  );
}

/**
 * The key found by shape when it has no boxes: ink shapes near the chart
 * (outside the grid enlarged by 2.5 cells) that match the chart's own
 * symbols at one common box size, one per symbol, nudged by their match
 * shift. Reading order; none below two.
 */
export function cropsBySearch(
  source: CropSource,
  page: Plane,
  gridQuad: Quad,
  pitch: number,
  templates: readonly Template[],
): KeyCrop[] {
  if (templates.length < 2) return [];
  const ink = dilate(inkOutside(page, Math.max(15, 4 * pitch), 12, enlargeQuadByDistance(gridQuad, 2.5 * pitch)), 1, 1);
  const lo = Math.max(4, 0.25 * pitch);
  const hi = Math.max(6 * pitch, 0.05 * Math.min(page.width, page.height));
  const extents = templates.map(symbolExtent);
  const candidates: Candidate[] = [];
  for (const c of connectedComponents(ink).list) {
    const size = Math.max(c.x1 - c.x0 + 1, c.y1 - c.y0 + 1) - 2;
    if (size < lo || size > hi || c.area < 6) continue;
    const x = (c.x0 + c.x1 + 1) / 2;
    const y = (c.y0 + c.y1 + 1) / 2;
    let best: Candidate = { x, y, size, group: -1, box: 0, score: -Infinity };
    extents.forEach((e, t) => {
      const d = size / Math.max(0.1, e.extent);
      const crop = cropAt(source, x - (e.cx - 0.5) * d, y - (e.cy - 0.5) * d, d);
      const score = matchCrops([crop], [templates[t]]).best[0];
      if (score > best.score) best = { x, y, size, group: t, box: d, score };
    });
    if (best.score >= 0.5) candidates.push(best);
  }
  if (candidates.length < 2) return [];
  let chosen: Candidate[] = [];
  let distinct = 0;
  for (const c of candidates) {
    const set = candidates.filter((o) => Math.abs(Math.log(o.box / c.box)) <= 0.12);
    const groups = new Set(set.map((o) => o.group)).size;
    if (groups > distinct) {
      distinct = groups;
      chosen = set;
    }
  }
  if (distinct < 2) return [];
  const b = median(chosen.map((c) => c.box));
  const near = candidates.filter((c) => c.size <= 1.25 * b);
  const crops = near.map((c) => cropAt(source, c.x, c.y, b));
  const match = matchCrops(crops, templates);
  const winners = new Map<number, { k: number; score: number }>();
  near.forEach((c, k) => {
    const t = match.labels[k];
    const best = match.best[k];
    if (t < 0 || best < 0.5 || best - match.second[k] < 0.04) return;
    if (Math.abs(Math.log(c.size / (extents[t].extent * b))) > 0.3) return;
    if (!winners.has(t) || best > winners.get(t)!.score) winners.set(t, { k, score: best });
  });
  const placed: { k: number; t: number; score: number }[] = [];
  for (let t = 0; t < templates.length; t++) {
    const w = winners.get(t);
    if (!w) continue;
    const c = near[w.k];
    const clash = placed.findIndex((p) => Math.abs(near[p.k].x - c.x) < b / 2 && Math.abs(near[p.k].y - c.y) < b / 2);
    if (clash < 0) placed.push({ k: w.k, t, score: w.score });
    else if (w.score > placed[clash].score) placed[clash] = { k: w.k, t, score: w.score };
  }
  if (placed.length < 2) return [];
  return readingOrder(
    placed.map(({ k, t, score }) => {
      const { dx, dy } = shiftOf(match.shift[k]);
      const x = near[k].x + (dx / PATCH.cell) * b;
      const y = near[k].y + (dy / PATCH.cell) * b;
      return { x, y, side: b, group: t, score, crop: cropAt(source, x, y, b) };
    }),
  );
}
