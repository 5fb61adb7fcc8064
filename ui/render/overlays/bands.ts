import type { AnyContext2d } from "../tiles/canvas";
import { lineRect } from "../viewport/geometry";

/**
 * A rectangle frame of whole-pixel width w centred on the rectangle's edges:
 * four pixel-aligned bands, corners covered once. With an outline colour a
 * wider frame (w + 2 × max(1, round(w / 2))) is drawn under it first.
 */
export function frameBand(
  ctx: AnyContext2d,
  box: { x0: number; y0: number; x1: number; y1: number },
  w: number,
  colour: string,
  outline: string | null = null,
): void {
  if (outline) frameBand(ctx, box, w + 2 * Math.max(1, Math.round(w / 2)), outline);
  const l = lineRect(box.x0, w);
  const r = lineRect(box.x1, w);
  const t = lineRect(box.y0, w);
  const b = lineRect(box.y1, w);
  const x0 = l.start;
  const x1 = r.start + r.size;
  ctx.beginPath();
  ctx.rect(x0, t.start, x1 - x0, t.size);
  ctx.rect(x0, b.start, x1 - x0, b.size);
  ctx.rect(l.start, t.start + t.size, l.size, b.start - t.start - t.size);
  ctx.rect(r.start, t.start + t.size, r.size, b.start - t.start - t.size);
  ctx.fillStyle = colour;
  ctx.fill();
}

/** A rounded rectangle path (radius clamped to half the smaller side). */
export function roundRectPath(ctx: AnyContext2d, x: number, y: number, w: number, h: number, radius: number): void {
  const r = Math.max(0, Math.min(radius, w / 2, h / 2));
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.lineTo(x + w - r, y);
  ctx.arcTo(x + w, y, x + w, y + r, r);
  ctx.lineTo(x + w, y + h - r);
  ctx.arcTo(x + w, y + h, x + w - r, y + h, r);
  ctx.lineTo(x + r, y + h);
  ctx.arcTo(x, y + h, x, y + h - r, r);
  ctx.lineTo(x, y + r);
  ctx.arcTo(x, y, x + r, y, r);
  ctx.closePath();
}
