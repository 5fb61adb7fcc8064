// Polylines stroked as quads: each drawn piece of a segment is a quad of the
// stroke's width centred on it, with butt ends, and all of them are filled
// together, so joins are covered once.
import type { Rgb } from "../../base/vocabulary";
import { fillPolygons, segmentShareInBox, type RgbaPicture } from "../../render";

/** A butt-ended bar of half-width hw from (x0, y0) to (x1, y1). */
export function barPolygon(x0: number, y0: number, x1: number, y1: number, hw: number): number[] {
  const l = Math.hypot(x1 - x0, y1 - y0);
  if (!(l > 0)) return [];
  const nx = (-(y1 - y0) / l) * hw;
  const ny = ((x1 - x0) / l) * hw;
  return [x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny];
}

/**
 * Strokes the pixel points (x, y pairs), the closing segment included when
 * `closed`, up to `fraction` of the whole length from the first point; with a
 * dash pattern [on, off] the pattern runs on from segment to segment and only
 * the "on" pieces are drawn. Only the parts of segments near the picture are
 * walked piece by piece; the pattern is carried over the rest by its length.
 */
export function strokePolyline(
  picture: RgbaPicture,
  points: readonly number[],
  closed: boolean,
  width: number,
  colour: Rgb,
  alpha: number,
  fraction = 1,
  dash?: readonly [on: number, off: number],
): void {
  const count = points.length >> 1;
  if (count < 2 || !(width > 0) || !(fraction > 0)) return;
  const segments = closed ? count : count - 1;
  const lengths: number[] = [];
  for (let k = 0; k < segments; k++) {
    const j = (k + 1) % count;
    lengths.push(Math.hypot(points[2 * j] - points[2 * k], points[2 * j + 1] - points[2 * k + 1]));
  }
  let left = Math.min(1, fraction) * lengths.reduce((sum, l) => sum + l, 0);
  if (!Number.isFinite(left)) return;
  const dashed = dash !== undefined && dash[0] > 0 && dash[1] > 0 && Number.isFinite(dash[0] + dash[1]);
  const on = dashed ? dash[0] : Infinity;
  const period = dashed ? dash[0] + dash[1] : Infinity;
  // How far into the dash pattern the walk is.
  let pos = 0;
  const carry = (length: number) => {
    if (dashed) pos = (pos + length) % period;
  };
  const pieces: number[][] = [];
  for (let k = 0; k < segments && left > 0; k++) {
    const length = lengths[k];
    if (!(length > 0)) continue;
    const j = (k + 1) % count;
    const [x0, y0, x1, y1] = [points[2 * k], points[2 * k + 1], points[2 * j], points[2 * j + 1]];
    const end = Math.min(length, left);
    left -= end;
    const share = segmentShareInBox(x0, y0, x1, y1, -width, -width, picture.width + width, picture.height + width);
    const [from, to] = share ? [share[0] * length, Math.min(end, share[1] * length)] : [end, end];
    if (from >= to) {
      carry(end);
      continue;
    }
    carry(from);
    let at = from;
    while (at < to) {
      const step = Math.min(to - at, pos < on ? on - pos : period - pos);
      if (pos < on) {
        const [t0, t1] = [at / length, (at + step) / length];
        const bar = barPolygon(
          x0 + (x1 - x0) * t0,
          y0 + (y1 - y0) * t0,
          x0 + (x1 - x0) * t1,
          y0 + (y1 - y0) * t1,
          width / 2,
        );
        if (bar.length) pieces.push(bar);
      }
      at += step;
      pos += step;
      if (pos >= period) pos -= period;
    }
    carry(end - to);
  }
  if (pieces.length) fillPolygons(picture, pieces, colour, alpha);
}
