// Woven fabric under cross stitch: a weave tile per cell size, with holes at
// the cell corners where the needle passes, grain per pixel and the drape light.
import type { Rgb } from "../../base/vocabulary";
import { blendPixel, type RgbaPicture } from "../raster/picture";
import { hash32, smoothstep } from "../raster/random";
import { lightAt, type LightMap } from "./blit";
import type { PieceGeometry, PixelBox } from "./geometry";

/** Fabric brightness over a w × h cell: threads over and under, a bulge, a slight tilt and the corner holes. */
export function weaveTile(w: number, h: number): Float32Array {
  const a = Math.min(w, h);
  const n = a >= 14 ? 4 : a >= 8 ? 3 : 2;
  const tile = new Float32Array(w * h);
  for (let py = 0; py < h; py++) {
    for (let px = 0; px < w; px++) {
      const u = (px + 0.5) / w;
      const v = (py + 0.5) / h;
      const corner = Math.hypot(Math.min(px + 0.5, w - px - 0.5), Math.min(py + 0.5, h - py - 0.5));
      const hole = 1 - smoothstep(0.05 * a, 0.13 * a, corner);
      const bulge = Math.sqrt(Math.sin(Math.PI * u) * Math.sin(Math.PI * v));
      const fu = u * n;
      const fv = v * n;
      const weave =
        (Math.floor(fu) + Math.floor(fv)) & 1
          ? Math.sin(Math.PI * (fu - Math.floor(fu)))
          : Math.sin(Math.PI * (fv - Math.floor(fv)));
      const tilt = 0.035 * (1 - u - v);
      tile[py * w + px] = (0.9 + 0.1 * bulge) * (0.955 + 0.045 * weave) * (1 + tilt) * (1 - 0.55 * hole);
    }
  }
  return tile;
}

/** Where fabric goes in a row: [x0, x1) in target pixels, or null. */
export type FabricSpan = (y: number) => readonly [number, number] | null;

export interface FabricPaint {
  readonly colour: Rgb;
  readonly seed: number;
  readonly tiles: Map<number, Float32Array>;
  readonly light: LightMap | null;
}

/**
 * Paints fabric cell by cell over `box` (target pixels; the piece at
 * offX, offY), within each row's span. Cells are the unstaggered grid from
 * the chart origin, continued into the pad; grain is hashed per piece pixel.
 */
export function paintFabric(
  picture: RgbaPicture,
  g: PieceGeometry,
  offX: number,
  offY: number,
  box: PixelBox,
  span: FabricSpan,
  paint: FabricPaint,
): void {
  const { r, g: gr, b } = paint.colour;
  const data = picture.data;
  // Column edges of the cells across the box, in target pixels.
  const iFirst = Math.floor((box[0] - offX - g.ox) / g.cw) - 1;
  const edges: number[] = [];
  for (let i = iFirst; ; i++) {
    const x = g.ox + Math.round(i * g.cw) + offX;
    edges.push(x);
    if (x >= box[2]) break;
  }
  const light = paint.light;
  for (let y = box[1]; y < box[3]; y++) {
    const s = span(y);
    if (!s) continue;
    const sx0 = Math.max(box[0], s[0]);
    const sx1 = Math.min(box[2], s[1]);
    if (sx1 <= sx0) continue;
    const py = y - offY;
    let j = Math.floor((py - g.oy) / g.ch);
    while (g.oy + Math.round(j * g.ch) > py) j--;
    while (g.oy + Math.round((j + 1) * g.ch) <= py) j++;
    const top = g.oy + Math.round(j * g.ch);
    const h = g.oy + Math.round((j + 1) * g.ch) - top;
    for (let k = 0; k + 1 < edges.length; k++) {
      const left = edges[k];
      const right = edges[k + 1];
      if (right <= sx0 || right <= left) continue;
      if (left >= sx1) break;
      const w = right - left;
      const tileKey = w * 65536 + h;
      let tile = paint.tiles.get(tileKey);
      if (!tile) {
        tile = weaveTile(w, h);
        paint.tiles.set(tileKey, tile);
      }
      const rowAt = (py - top) * w - left;
      const x1 = Math.min(right, sx1);
      for (let x = Math.max(left, sx0), at = (y * picture.width + Math.max(left, sx0)) * 4; x < x1; x++, at += 4) {
        const grain = 0.965 + (0.07 * (hash32(x - offX, py, paint.seed) & 255)) / 255;
        const k2 = tile[rowAt + x] * grain * (light ? lightAt(light, x, y) : 1);
        data[at] = r * k2;
        data[at + 1] = gr * k2;
        data[at + 2] = b * k2;
        data[at + 3] = 255;
      }
    }
  }
}

export const WARP_THREAD: Rgb = { r: 214, g: 208, b: 198 };

/** The loom's warp: a rounded thread at every column boundary, a little beyond the first and last row. */
export function paintLoomWarp(picture: RgbaPicture, g: PieceGeometry, offX: number, offY: number, box: PixelBox): void {
  const half = Math.max(1, 0.07 * g.cw);
  const y0 = Math.max(box[1], offY + g.oy - Math.round(0.3 * g.ch));
  const y1 = Math.min(box[3], offY + g.oy + Math.round((g.rows + 0.3) * g.ch));
  for (let i = 0; i <= g.cols; i++) {
    const centre = offX + g.ox + Math.round(i * g.cw);
    const x0 = Math.max(box[0], Math.floor(centre - half));
    const x1 = Math.min(box[2], Math.ceil(centre + half));
    for (let x = x0; x < x1; x++) {
      const s = (x + 0.5 - centre) / half;
      const cover = Math.min(1, 1.6 * Math.max(0, 1 - Math.abs(s)));
      if (cover <= 0) continue;
      const shade = 0.78 + 0.22 * Math.sqrt(Math.max(0, 1 - s * s)) - 0.08 * s;
      for (let y = y0; y < y1; y++)
        blendPixel(
          picture.data,
          (y * picture.width + x) * 4,
          WARP_THREAD.r * shade,
          WARP_THREAD.g * shade,
          WARP_THREAD.b * shade,
          cover,
        );
    }
  }
}
