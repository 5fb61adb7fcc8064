import type { Quad } from "../types";
import { columnsInside, enlargeQuadBy, pointInQuad, readingOrder } from "../../base/page-geometry/quad";
import { connectedComponents } from "../../base/page-geometry/components";
import type { ColourPage } from "./paper";
import { distanceFromWhite, labInto } from "./lab";
import { evenColour } from "./split";

/** A key square: centre, side and, once measured, its colour. */
export interface Swatch {
  readonly x: number;
  readonly y: number;
  readonly side: number;
  readonly rgb?: readonly [number, number, number];
  /** Outlined boxes: whether ink lies inside. */
  readonly filled?: boolean;
}

/** The corrected colours of the page pixels whose centres lie in the rectangle, three floats each. */
function colours(page: ColourPage, x0: number, y0: number, x1: number, y1: number): Float32Array {
  const [R, G, B] = page.planes.map((p) => p.data);
  const out: number[] = [];
  const xa = Math.max(0, Math.ceil(x0 - 0.5));
  const xb = Math.min(page.width - 1, Math.floor(x1 - 0.5));
  const ya = Math.max(0, Math.ceil(y0 - 0.5));
  const yb = Math.min(page.height - 1, Math.floor(y1 - 0.5));
  for (let y = ya; y <= yb; y++)
    for (let x = xa; x <= xb; x++) {
      const i = y * page.width + x;
      out.push(R[i], G[i], B[i]);
    }
  return Float32Array.from(out);
}

/** A swatch's colour: the medians of the even part of the square of half side 0.38 x side; white when empty. */
export function swatchColour(page: ColourPage, x: number, y: number, side: number): [number, number, number] {
  const h = 0.38 * side;
  const samples = colours(page, x - h, y - h, x + h, y + h);
  const even = evenColour(samples, samples.length / 3);
  return even ? [even.rgb[0], even.rgb[1], even.rgb[2]] : [255, 255, 255];
}

/**
 * Every colour whose channels are all at least this lies within 7 of white,
 * so the swatch finder need not convert it: its cone responses (each a
 * weighted mean of the channels' linear light) and their cube roots lie
 * between grey 247's and white's, and the distance from white, convex in
 * those roots, is largest at a corner of their box, 6.4 from white.
 */
export const NEAR_WHITE = 247;

/** Deepest mean absolute deviation of an inside that still counts as one printed colour. */
export const MAX_SWATCH_DEVIATION = 18;

/**
 * The colour of a swatch's inside (its box shrunk by 12% a side) when it is
 * even: the larger cluster holds at least 55% and the mean absolute
 * deviation from the medians is at most 18; null otherwise.
 */
function evenInside(page: ColourPage, x0: number, y0: number, x1: number, y1: number) {
  const dx = 0.12 * (x1 - x0);
  const dy = 0.12 * (y1 - y0);
  const samples = colours(page, x0 + dx, y0 + dy, x1 - dx, y1 - dy);
  const count = samples.length / 3;
  if (count < 4) return null;
  const even = evenColour(samples, count)!;
  if (even.share < 0.55) return null;
  let deviation = 0;
  let n = 0;
  for (let i = 0; i < count; i++) {
    if (!even.member(i)) continue;
    for (let ch = 0; ch < 3; ch++) deviation += Math.abs(samples[i * 3 + ch] - even.rgb[ch]);
    n += 3;
  }
  return deviation / Math.max(1, n) <= MAX_SWATCH_DEVIATION ? even.rgb : null;
}

/** Same-sized members (side within `tolerance`) that share a row or a column (within `along` x side) with another. */
export function alignedMembers<T extends Swatch>(members: readonly T[], along: number): T[] {
  return members.filter((s) =>
    members.some((o) => o !== s && (Math.abs(o.y - s.y) <= along * s.side || Math.abs(o.x - s.x) <= along * s.side)),
  );
}

/**
 * Printed key swatches by colour on the corrected page: even, square-ish,
 * solid components of coloured pixels (over 7 from white) outside the grid,
 * at most an eighth of the page a side; the largest group of like sizes
 * whose members line up. Reading order; none below two.
 */
export function swatchesByColour(page: ColourPage, gridQuad: Quad): Swatch[] {
  const { width, height, planes } = page;
  const around = enlargeQuadBy(gridQuad, 0.03);
  const [R, G, B] = planes.map((p) => p.data);
  const bits = new Uint8Array(width * height);
  const lab = new Float64Array(3);
  const inside = columnsInside(around, width);
  for (let y = 0; y < height; y++) {
    const [from, to] = inside(y);
    for (let x = 0; x < width; x++) {
      if (x === from && to > from) {
        x = to - 1;
        continue;
      }
      const i = y * width + x;
      if (R[i] >= NEAR_WHITE && G[i] >= NEAR_WHITE && B[i] >= NEAR_WHITE) continue;
      if (pointInQuad(around, { x: x + 0.5, y: y + 0.5 })) continue;
      labInto(R[i], G[i], B[i], lab, 0);
      if (distanceFromWhite(lab) > 7) bits[i] = 1;
    }
  }
  const minSide = Math.max(5, 0.008 * Math.max(width, height));
  const found: Swatch[] = [];
  for (const c of connectedComponents({ width, height, data: bits }).list) {
    const w = c.x1 - c.x0 + 1;
    const h = c.y1 - c.y0 + 1;
    if (w < minSide || h < minSide || w > width / 8 || h > height / 8) continue;
    if (w / h < 0.7 || w / h > 1.43 || c.area < 0.6 * w * h) continue;
    const rgb = evenInside(page, c.x0, c.y0, c.x1 + 1, c.y1 + 1);
    if (!rgb) continue;
    found.push({
      x: (c.x0 + c.x1 + 1) / 2,
      y: (c.y0 + c.y1 + 1) / 2,
      side: Math.sqrt(w * h),
      rgb: [rgb[0], rgb[1], rgb[2]],
    });
  }
  let best: Swatch[] = [];
  let bestWeight = -1;
  for (const s of found) {
    const group = found.filter((o) => Math.abs(o.side - s.side) <= 0.15 * s.side);
    const weight = group.length * s.side * s.side;
    if (group.length >= 2 && weight > bestWeight) {
      best = group;
      bestWeight = weight;
    }
  }
  const kept = alignedMembers(best, 0.4);
  return kept.length < 2 ? [] : readingOrder(kept);
}
