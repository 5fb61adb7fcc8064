import type { AnyContext2d } from "../tiles/canvas";

/** Adds a rounded rectangle to the current path (radius clamped to half the smaller side). */
export function roundedRect(ctx: AnyContext2d, x: number, y: number, w: number, h: number, radius: number): void {
  const r = Math.max(0, Math.min(radius, w / 2, h / 2));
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

export function fillRoundedRect(
  ctx: AnyContext2d,
  x: number,
  y: number,
  w: number,
  h: number,
  r: number,
  css: string,
): void {
  ctx.beginPath();
  roundedRect(ctx, x, y, w, h, r);
  ctx.fillStyle = css;
  ctx.fill();
}

/** Strokes a polyline through the given points. */
export function strokeLine(
  ctx: AnyContext2d,
  css: string,
  width: number,
  cap: CanvasLineCap,
  ...points: number[]
): void {
  ctx.beginPath();
  ctx.moveTo(points[0], points[1]);
  for (let i = 2; i < points.length; i += 2) ctx.lineTo(points[i], points[i + 1]);
  ctx.strokeStyle = css;
  ctx.lineWidth = width;
  ctx.lineCap = cap;
  ctx.lineJoin = "round";
  ctx.stroke();
}
