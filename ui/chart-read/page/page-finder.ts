import type { Plane, Quad } from "../types";
import { blockDownsample } from "../../base/page-geometry/downsample";
import { boxBlur } from "../raster/plane";
import { otsuThreshold } from "../../base/page-geometry/threshold";
import { boundaryPixels, connectedComponents } from "../../base/page-geometry/components";
import { convexHull, quadFromHull, refineEdges } from "../../base/page-geometry/quad";

export interface PageFound {
  readonly quad: Quad;
  readonly found: boolean;
}

/** The whole picture as a quad. */
export const wholePicture = (width: number, height: number): Quad => [
  { x: 0, y: 0 },
  { x: width, y: 0 },
  { x: width, y: height },
  { x: 0, y: height },
];

/**
 * The bright page in a photo: the largest component above Otsu's threshold
 * of a 900-pixel copy. A component under 12% or over 93% of the picture, or
 * touching three of its edges, is no page: the whole picture is answered
 * with `found` false.
 */
export function findPage(picture: Plane): PageFound {
  const none = { quad: wholePicture(picture.width, picture.height), found: false };
  const small = blockDownsample(picture, 900);
  boxBlur(small, 2);
  const t = otsuThreshold(small);
  const { width: w, height: h } = small;
  const bits = { width: w, height: h, data: new Uint8Array(w * h) };
  for (let i = 0; i < bits.data.length; i++) bits.data[i] = small.data[i] > t ? 1 : 0;
  const components = connectedComponents(bits);
  const page = components.list[0];
  if (!page) return none;
  const total = w * h;
  const touches = [page.x0 <= 1, page.y0 <= 1, page.x1 >= w - 2, page.y1 >= h - 2].filter(Boolean).length;
  if (page.area < 0.12 * total || page.area > 0.93 * total || touches >= 3) return none;
  const boundary = boundaryPixels(components, w, h, page);
  const quad = quadFromHull(convexHull(boundary));
  if (!quad) return none;
  const refined = refineEdges(quad, boundary, Math.max(3, 0.01 * Math.min(w, h)));
  return { quad: refined.map((p) => ({ x: p.x * small.scale, y: p.y * small.scale })) as unknown as Quad, found: true };
}
