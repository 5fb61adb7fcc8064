import { pixelWords } from "../../base/pixel-words";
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
  for (let y = 0; y < height; y++) warpColourRow(words, picture.width, picture.height, h, planes, y, s);
  return { width, height, planes };
}

/**
 * One output row of `warpColour` from the picture's pixel words (a plain
 * function with its values in locals, so that the engine optimises it).
 */
function warpColourRow(
  data: Uint32Array,
  pw: number,
  ph: number,
  h: Homography,
  planes: ColourPage["planes"],
  y: number,
  s: number,
): void {
  const R = planes[0].data;
  const G = planes[1].data;
  const B = planes[2].data;
  const width = planes[0].width;
  const maxX = pw - 1.0001;
  const maxY = ph - 1.0001;
  const inv = 1 / (s * s);
  const h0 = h[0];
  const h1 = h[1];
  const h2 = h[2];
  const h3 = h[3];
  const h4 = h[4];
  const h5 = h[5];
  const h6 = h[6];
  const h7 = h[7];
  const h8 = h[8];
  // The sub-sample offsets and the parts of the mapping that hang on the sub-row alone.
  const offsets = new Float64Array(s);
  const rowW = new Float64Array(s);
  const rowX = new Float64Array(s);
  const rowY = new Float64Array(s);
  for (let j = 0; j < s; j++) {
    offsets[j] = (j + 0.5) / s;
    const v = y + offsets[j];
    rowW[j] = h7 * v + h8;
    rowX[j] = h1 * v + h2;
    rowY[j] = h4 * v + h5;
  }
  for (let x = 0; x < width; x++) {
    let r = 0;
    let g = 0;
    let b = 0;
    for (let j = 0; j < s; j++) {
      const cw = rowW[j];
      const cx = rowX[j];
      const cy = rowY[j];
      for (let i = 0; i < s; i++) {
        const u = x + offsets[i];
        const w = h6 * u + cw;
        let fx = (h0 * u + cx) / w - 0.5;
        let fy = (h3 * u + cy) / w - 0.5;
        fx = fx > 0 ? (fx < maxX ? fx : maxX) : 0;
        fy = fy > 0 ? (fy < maxY ? fy : maxY) : 0;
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
