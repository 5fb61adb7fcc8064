// One direct painting: the target, where the piece lies in it, the box being
// painted, and the scale, light and palette that painting reads.
import type { Rgb } from "../../base/vocabulary";
import type { RgbaPicture } from "../raster/picture";
import { lightAt, type Light, type LightMap } from "./blit";
import { cellX, cellY, type PieceGeometry, type PixelBox } from "./geometry";
import { drapeShift, lightAtPoint, type LightField } from "./light";
import type { ScaleCache } from "./scale-cache";
import type { FinishedScene } from "./scene";

export interface PaintContext {
  readonly scene: FinishedScene;
  readonly scale: ScaleCache;
  readonly g: PieceGeometry;
  readonly picture: RgbaPicture;
  /** Target pixel = piece pixel + (offX, offY). */
  readonly offX: number;
  readonly offY: number;
  /** The painted box in target pixels. */
  readonly box: PixelBox;
  readonly field: LightField | null;
  readonly map: LightMap | null;
}

const NO_SHIFT = [0, 0] as const;

/** Where a cell's stitch goes in the target: its corner, moved by the drape. */
export function stitchCorner(ctx: PaintContext, col: number, row: number): readonly [number, number] {
  const [dx, dy] = ctx.field ? drapeShift(ctx.scene.options.seed, ctx.g, col, row) : NO_SHIFT;
  return [cellX(ctx.g, col, row) + ctx.offX + dx, cellY(ctx.g, col, row) + ctx.offY + dy];
}

/** The light of a stitch centred at (x, y) in target pixels: one value on long waves, else the map; none undraped. */
export function stitchLight(ctx: PaintContext, x: number, y: number): Light {
  if (!ctx.field) return null;
  return ctx.field.perStitch ? lightAtPoint(ctx.field, x - ctx.offX, y - ctx.offY) : ctx.map;
}

/** Fills `rect` ∩ the painted box opaquely with `rgb`, lit by `light`. */
export function fillLit(ctx: PaintContext, rect: PixelBox, rgb: Rgb, light: Light): void {
  const { picture, box } = ctx;
  const data = picture.data;
  const x0 = Math.max(rect[0], box[0]);
  const x1 = Math.min(rect[2], box[2]);
  if (x1 <= x0) return;
  const map = light !== null && typeof light === "object" ? light : null;
  const k = typeof light === "number" ? light : 1;
  for (let y = Math.max(rect[1], box[1]); y < Math.min(rect[3], box[3]); y++) {
    const start = (y * picture.width + x0) * 4;
    if (!map) {
      // One pixel written, then doubled along the row by native copies.
      data[start] = rgb.r * k;
      data[start + 1] = rgb.g * k;
      data[start + 2] = rgb.b * k;
      data[start + 3] = 255;
      const end = start + (x1 - x0) * 4;
      for (let filled = 4; start + filled < end; filled *= 2)
        data.copyWithin(start + filled, start, Math.min(start + filled, end - filled));
      continue;
    }
    for (let x = x0, at = start; x < x1; x++, at += 4) {
      const f = lightAt(map, x, y);
      data[at] = rgb.r * f;
      data[at + 1] = rgb.g * f;
      data[at + 2] = rgb.b * f;
      data[at + 3] = 255;
    }
  }
}
