import { unionRect, type CellRect } from "../../base/vocabulary";
import type { OverlayState } from "../overlays/types";
import { getContext2d, releaseCanvas, type AnyContext2d } from "../tiles/canvas";
import { halfEdgeX, halfEdgeY, type DeviceGeometry, type Matrix } from "../viewport/geometry";
import type { RendererState } from "./state";

/**
 * What the next frame repaints: everything, or only around the cells whose
 * content changed since the last frame (a stroke's new cells). A partial
 * frame is drawn in a back buffer and only its box is copied to the canvas,
 * so the platform repaints and takes to the screen only that part: clipped
 * drawing alone would not do, as the platform counts a draw's whole
 * rectangle as changed whatever the clip.
 */
export type Damage = CellRect | "all";

/** Device pixels added around the damaged cells' box besides a cell on each side: grid lines, the border and outlines sit on their edges. */
const DAMAGE_PAD_PX = 4;

/** A box in the chart's space under the canvas transform. */
interface Box {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
}

/** Damage with changed cells added; without them (any other change) everything. */
export function addDamage(now: Damage | null, cells?: CellRect): Damage {
  if (!cells || now === "all") return "all";
  return now ? unionRect(now, cells) : cells;
}

/**
 * Whether an overlay shows something that depends on cells far from the
 * changed ones: the accent frames of the row, column and diagonal
 * highlights get an outline from the colours along their whole line.
 */
export function overlaysFollowCells(o: OverlayState): boolean {
  return o.c2c !== null || o.progress !== null || o.lineHighlight !== null;
}

/** The damaged cells grown by a cell on each side (both halves of an offset grid's rows and columns included). */
export function damageBox(g: DeviceGeometry, rect: CellRect): Box {
  return {
    x0: halfEdgeX(g, 2 * rect.col - 2) - DAMAGE_PAD_PX,
    x1: halfEdgeX(g, 2 * (rect.col + rect.cols) + 3) + DAMAGE_PAD_PX,
    y0: halfEdgeY(g, 2 * rect.row - 2) - DAMAGE_PAD_PX,
    y1: halfEdgeY(g, 2 * (rect.row + rect.rows) + 3) + DAMAGE_PAD_PX,
  };
}

/**
 * The back buffer's context, holding what the canvas shows: made at the
 * canvas's size, and copied from the canvas when a whole frame was drawn
 * there since.
 */
export function backBuffer(s: RendererState): AnyContext2d {
  const { width, height } = s.canvas;
  let back = s.back;
  if (!back || back.canvas.width !== width || back.canvas.height !== height) {
    if (back) releaseCanvas(back.canvas);
    const canvas = s.factory.create(width, height);
    back = s.back = { canvas, ctx: getContext2d(canvas, { alpha: false }), current: false };
  }
  if (!back.current) {
    resetContext(back.ctx);
    back.ctx.drawImage(s.canvas, 0, 0);
    back.current = true;
  }
  return back.ctx;
}

/** Clips a context (under the canvas transform) to a box. The caller restores the context. */
export function clipTo(ctx: AnyContext2d, box: Box): void {
  ctx.beginPath();
  ctx.rect(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
  ctx.clip();
}

/** Copies a box (in the chart's space under `m`) from the back buffer to the canvas. */
export function showBox(s: RendererState, m: Matrix, box: Box): void {
  if (!s.back) return;
  const xs = [box.x0, box.x1].flatMap((x) => [box.y0, box.y1].map((y) => m.a * x + m.c * y + m.e));
  const ys = [box.x0, box.x1].flatMap((x) => [box.y0, box.y1].map((y) => m.b * x + m.d * y + m.f));
  const x0 = Math.max(0, Math.floor(Math.min(...xs)));
  const y0 = Math.max(0, Math.floor(Math.min(...ys)));
  const x1 = Math.min(s.canvas.width, Math.ceil(Math.max(...xs)));
  const y1 = Math.min(s.canvas.height, Math.ceil(Math.max(...ys)));
  if (x1 <= x0 || y1 <= y0) return;
  resetContext(s.ctx);
  s.ctx.drawImage(s.back.canvas, x0, y0, x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0);
}

/** Identity transform, alpha 1, source-over, no smoothing. */
export function resetContext(ctx: AnyContext2d): void {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.globalCompositeOperation = "source-over";
  ctx.imageSmoothingEnabled = false;
}
