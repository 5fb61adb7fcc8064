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
  const [R, G, B] = planes.map((p) => p.data);
  const { width: pw, height: ph, data } = picture;
  const maxX = pw - 1.0001;
  const maxY = ph - 1.0001;
  const inv = 1 / (s * s);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      let r = 0;
      let g = 0;
      let b = 0;
      for (let j = 0; j < s; j++) {
        const v = y + (j + 0.5) / s;
        const cw = h[7] * v + h[8];
        const cx = h[1] * v + h[2];
        const cy = h[4] * v + h[5];
        for (let i = 0; i < s; i++) {
          const u = x + (i + 0.5) / s;
          const w = h[6] * u + cw;
          let fx = (h[0] * u + cx) / w - 0.5;
          let fy = (h[3] * u + cy) / w - 0.5;
          fx = fx > 0 ? (fx < maxX ? fx : maxX) : 0;
          fy = fy > 0 ? (fy < maxY ? fy : maxY) : 0;
          const x0 = Math.floor(fx);
          const y0 = Math.floor(fy);
          const tx = fx - x0;
          const ty = fy - y0;
          const a = (y0 * pw + x0) * 4;
          const bq = x0 + 1 < pw ? a + 4 : a;
          const c = y0 + 1 < ph ? a + pw * 4 : a;
          const d = x0 + 1 < pw ? c + 4 : c;
          const w00 = (1 - tx) * (1 - ty);
          const w01 = tx * (1 - ty);
          const w10 = (1 - tx) * ty;
          const w11 = tx * ty;
          r += w00 * data[a] + w01 * data[bq] + w10 * data[c] + w11 * data[d];
          g += w00 * data[a + 1] + w01 * data[bq + 1] + w10 * data[c + 1] + w11 * data[d + 1];
          b += w00 * data[a + 2] + w01 * data[bq + 2] + w10 * data[c + 2] + w11 * data[d + 2];
        }
      }
      const o = y * width + x;
      R[o] = r * inv;
      G[o] = g * inv;
      B[o] = b * inv;
    }
  return { width, height, planes };
}

/** The luma of a colour page as a grey plane. */
export function pageLuma(page: ColourPage): ReturnType<typeof makePlane> {
  const out = makePlane(page.width, page.height);
  const [R, G, B] = page.planes.map((p) => p.data);
  for (let i = 0; i < out.data.length; i++) out.data[i] = 0.299 * R[i] + 0.587 * G[i] + 0.114 * B[i];
  return out;
}
