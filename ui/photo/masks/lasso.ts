/**
 * The freehand outline ("lasso"): a closed polygon of [x, y] fractions of the
 * picture as shown. Cells outside it are taken away from the chart.
 */
import { normaliseCrop, type NormalCrop } from "../picture/geometry";
import type { Crop, Point } from "../types";

const unit = (v: number): number => Math.min(1, Math.max(0, v));

/** The bounding box of the points, clamped to the picture. */
export function lassoBounds(points: readonly Point[]): Crop {
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  for (const [x, y] of points) {
    x0 = Math.min(x0, unit(x));
    x1 = Math.max(x1, unit(x));
    y0 = Math.min(y0, unit(y));
    y1 = Math.max(y1, unit(y));
  }
  if (!(x1 >= x0 && y1 >= y0)) return { x: 0, y: 0, width: 0, height: 0 };
  return { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
}

function area(points: readonly Point[]): number {
  let twice = 0;
  for (let i = 0; i < points.length; i++) {
    const [ax, ay] = points[i];
    const [bx, by] = points[(i + 1) % points.length];
    twice += ax * by - bx * ay;
  }
  return Math.abs(twice) / 2;
}

/** At least three finite points spanning 0.02 each way with an area above 0.0001. */
export function isValidLasso(points: readonly Point[] | null | undefined): points is readonly Point[] {
  if (!points || points.length < 3) return false;
  if (!points.every((p) => Array.isArray(p) && Number.isFinite(p[0]) && Number.isFinite(p[1]))) return false;
  const bounds = lassoBounds(points);
  return bounds.width >= 0.02 && bounds.height >= 0.02 && area(points) > 0.0001;
}

/** The crop around the outline: its bounds, each side at least 0.04. */
export function lassoCrop(points: readonly Point[]): NormalCrop {
  const b = lassoBounds(points);
  const widen = (start: number, size: number): [number, number] =>
    size < 0.04 ? [start + size / 2 - 0.02, 0.04] : [start, size];
  const [x, width] = widen(b.x, b.width);
  const [y, height] = widen(b.y, b.height);
  return normaliseCrop({ x, y, width, height }, 0.04);
}

/** At most `max` points at equal steps along the closed outline. */
export function resampleLasso(points: readonly Point[], max = 400): Point[] {
  if (points.length <= max) return points.map(([x, y]) => [x, y] as const);
  const n = points.length;
  const lengths = new Float64Array(n);
  let total = 0;
  for (let i = 0; i < n; i++) {
    const [ax, ay] = points[i];
    const [bx, by] = points[(i + 1) % n];
    lengths[i] = Math.hypot(bx - ax, by - ay);
    total += lengths[i];
  }
  if (total === 0) return points.slice(0, max).map(([x, y]) => [x, y] as const);
  const step = total / max;
  const out: Point[] = [];
  let edge = 0;
  let walked = 0; // length of the edges before `edge`
  for (let k = 0; k < max; k++) {
    const at = k * step;
    while (edge < n - 1 && walked + lengths[edge] < at) walked += lengths[edge++];
    const [ax, ay] = points[edge];
    const [bx, by] = points[(edge + 1) % n];
    const t = lengths[edge] > 0 ? Math.min(1, (at - walked) / lengths[edge]) : 0;
    out.push([ax + (bx - ax) * t, ay + (by - ay) * t]);
  }
  return out;
}

const clampPoints = (points: readonly Point[]): Point[] => points.map(([x, y]) => [unit(x), unit(y)] as const);

/** A hand-drawn outline made smooth: near-duplicates dropped, resampled, corners cut `passes` times. */
export function smoothLasso(points: readonly Point[], passes = 2): Point[] {
  const kept: Point[] = [];
  for (const [x, y] of points) {
    const p: Point = [unit(x), unit(y)];
    const last = kept[kept.length - 1];
    if (last && Math.hypot(p[0] - last[0], p[1] - last[1]) <= 0.0001) continue;
    kept.push(p);
  }
  let outline = resampleLasso(kept, 400);
  if (outline.length < 3) return outline;
  for (let pass = 0; pass < passes; pass++) {
    const cut: Point[] = [];
    for (let i = 0; i < outline.length; i++) {
      const [px, py] = outline[i];
      const [qx, qy] = outline[(i + 1) % outline.length];
      cut.push([0.75 * px + 0.25 * qx, 0.75 * py + 0.25 * qy], [0.25 * px + 0.75 * qx, 0.25 * py + 0.75 * qy]);
    }
    outline = cut;
  }
  return clampPoints(resampleLasso(outline, 400));
}

/** The outline as seen after turning the picture clockwise by quarter turns. */
export function rotateLasso(points: readonly Point[], quarterTurns: number): Point[] {
  const turns = ((Math.round(quarterTurns) % 4) + 4) % 4;
  return points.map((p) => {
    let [x, y] = p;
    for (let t = 0; t < turns; t++) [x, y] = [1 - y, x];
    return [x, y] as const;
  });
}

/** Every coordinate rounded to 4 decimals (how outlines are stored). */
export function roundLasso(points: readonly Point[]): Point[] {
  const r = (v: number) => Math.round(v * 1e4) / 1e4;
  return points.map(([x, y]) => [r(x), r(y)] as const);
}

/**
 * Cells (of a cols × rows grid over the crop, as the run made it where it
 * began) that lie outside the outline: each cell is tried at 3 × 3
 * sub-positions and lies outside when fewer than 5 of them are inside. An
 * invalid outline marks nothing.
 */
export function lassoOutsideCells(
  points: readonly Point[] | null | undefined,
  crop: NormalCrop,
  cols: number,
  rows: number,
): Uint8Array {
  const outside = new Uint8Array(cols * rows);
  if (!isValidLasso(points)) return outside;
  const subCols = 3 * cols;
  const inside = new Uint8Array(cols * rows);
  const crossings: number[] = [];
  for (let row = 0; row < rows; row++) {
    for (let k = 0; k < 3; k++) {
      const y = crop.y + ((row + (k + 0.5) / 3) / rows) * crop.height;
      crossings.length = 0;
      for (let i = 0; i < points.length; i++) {
        const [ax, ay] = points[i];
        const [bx, by] = points[(i + 1) % points.length];
        if (ay > y === by > y) continue;
        const x = ax + ((y - ay) / (by - ay)) * (bx - ax);
        crossings.push(((x - crop.x) / crop.width) * subCols - 0.5);
      }
      crossings.sort((a, b) => a - b);
      for (let j = 0; j + 1 < crossings.length; j += 2) {
        const from = Math.max(0, Math.ceil(crossings[j]));
        const to = Math.min(subCols - 1, Math.floor(crossings[j + 1]));
        for (let s = from; s <= to; s++) inside[row * cols + Math.floor(s / 3)]++;
      }
    }
  }
  for (let i = 0; i < outside.length; i++) outside[i] = inside[i] < 5 ? 1 : 0;
  return outside;
}
