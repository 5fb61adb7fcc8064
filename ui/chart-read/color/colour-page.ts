import { pixelWords } from "../../base/pixel-words";
import { rowSamplePoints } from "../../base/page-geometry/warp";
import type { Homography, RgbaPicture } from "../types";
import { makePlane } from "../raster/plane";
import type { ColourPage } from "./paper";

/**
 * The colour page of `width` x `height` whose pixels are s x s averages of
 * the picture through the homography (output to picture), each sub-sample
 * bilinear in all three channels at (x - 0.5, y - 0.5), clamped inside.
 */
export function warpColour(picture: RgbaPicture, h: Homography, width: number, height: number, s: number): ColourPage {
  const planes = [makePlane(width, height), makePlane(width, height), makePlane(width, height)] as const;
  const words = pixelWords(picture);
  const fxs = new Float64Array(width * s * s);
  const fys = new Float64Array(width * s * s);
  for (let y = 0; y < height; y++) {
    rowSamplePoints(h, y, width, s, picture.width, picture.height, fxs, fys);
    warpColourRow(words, picture.width, picture.height, fxs, fys, planes, y, s);
  }
  return { width, height, planes };
}

/**
 * One output row of `warpColour` from the picture's pixel words and the
 * row's sample points (a plain function with its values in locals, so that
 * the engine optimises it).
 */
function warpColourRow(
  data: Uint32Array,
  pw: number,
  ph: number,
  fxs: Float64Array,
  fys: Float64Array,
  planes: ColourPage["planes"],
  y: number,
  s: number,
): void {
  const R = planes[0].data;
  const G = planes[1].data;
  const B = planes[2].data;
  const width = planes[0].width;
  const n = s * s;
  const inv = 1 / n;
  for (let x = 0; x < width; x++) {
    let r = 0;
    let g = 0;
    let b = 0;
    for (let k = x * n; k < x * n + n; k++) {
      const fx = fxs[k];
      const fy = fys[k];
      // Both are at least 0 here, so truncation is the floor.
      const x0 = fx | 0;
      const y0 = fy | 0;
      const tx = fx - x0;
      const ty = fy - y0;
      const a = y0 * pw + x0;
      const bq = x0 + 1 < pw ? a + 1 : a;
      const c = y0 + 1 < ph ? a + pw : a;
      const d = x0 + 1 < pw ? c + 1 : c;
      const w00 = (1 - tx) * (1 - ty);
      const w01 = tx * (1 - ty);
      const w10 = (1 - tx) * ty;
      const w11 = tx * ty;
      const pa = data[a];
      const pb = data[bq];
      const pc = data[c];
      const pd = data[d];
      r += w00 * (pa & 255) + w01 * (pb & 255) + w10 * (pc & 255) + w11 * (pd & 255);
      g += w00 * ((pa >>> 8) & 255) + w01 * ((pb >>> 8) & 255) + w10 * ((pc >>> 8) & 255) + w11 * ((pd >>> 8) & 255);
      b +=
        w00 * ((pa >>> 16) & 255) + w01 * ((pb >>> 16) & 255) + w10 * ((pc >>> 16) & 255) + w11 * ((pd >>> 16) & 255);
    }
    const o = y * width + x;
    R[o] = r * inv;
    G[o] = g * inv;
    B[o] = b * inv;
  }
}

/** The luma of a colour page as a grey plane. */
export function pageLuma(page: ColourPage): ReturnType<typeof makePlane> {
  const out = makePlane(page.width, page.height);
  const [R, G, B] = page.planes.map((p) => p.data);
  for (let i = 0; i < out.data.length; i++) out.data[i] = 0.299 * R[i] + 0.587 * G[i] + 0.114 * B[i];
  return out;
}
