import { frameRects } from "../grid/grid-lines";
import type { AnyContext2d } from "../tiles/canvas";

/**
 * A rectangle frame of whole-pixel width w centred on the rectangle's edges:
 * four pixel-aligned bands, corners covered once. With an outline colour a
 * wider frame (w + 2 × max(1, round(w / 2))) is drawn under it first.
 */
export function frameBand(
  ctx: AnyContext2d,
  box: { x0: number; y0: number; x1: number; y1: number },
  w: number,
  color: string,
  outline: string | null = null,
): void {
  if (outline) frameBand(ctx, box, w + 2 * Math.max(1, Math.round(w / 2)), outline);
  ctx.beginPath();
  for (const [x, y, bw, bh] of frameRects(box.x0, box.y0, box.x1, box.y1, w)) ctx.rect(x, y, bw, bh);
  ctx.fillStyle = color;
  ctx.fill();
}
