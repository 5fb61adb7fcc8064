// Raised and textured stitches: knots, crochet texture and single crochet
// drawn as small shaded pieces in each stitch's quad, flat tiles when they
// are too small to show detail.
import type { Rgb } from "../../base/vocabulary";
import { fillPolygons, hash32, type RgbaPicture } from "../../render";
import { lightenRgb, rgbKey, SHADOW_RGB, timesRgb } from "./paint-colour";
import { expandQuad, movedQuad, unitToPixels, type Quad } from "./quad";
import { barPolygon } from "./stroke";

/** A stitch drawn on its own: its quad, colour, worked row and the seed of its jitter. */
export interface StitchRecord {
  readonly quad: Quad;
  readonly rgb: Rgb;
  readonly row: number;
  readonly seed: number;
}

export type RaisedStyle = "raised" | "surface";

/** Corners agree and edges are parallel to this. */
const MERGE_EPS = 0.00001;

const sameDirection = (ax: number, ay: number, bx: number, by: number): boolean => {
  const la = Math.hypot(ax, ay);
  const lb = Math.hypot(bx, by);
  if (!(la > 0 && lb > 0)) return false;
  return Math.abs(ax * by - ay * bx) / (la * lb) <= MERGE_EPS && ax * bx + ay * by > 0;
};

const near = (q: Quad, i: number, r: Quad, j: number) =>
  Math.abs(q[i] - r[j]) <= MERGE_EPS && Math.abs(q[i + 1] - r[j + 1]) <= MERGE_EPS;

/** Whether `next` continues `quad` to its right (1), to its left (−1), or not at all (0). */
function continuation(quad: Quad, next: Quad): -1 | 0 | 1 {
  const parallel =
    sameDirection(quad[2] - quad[0], quad[3] - quad[1], next[2] - next[0], next[3] - next[1]) &&
    sameDirection(quad[4] - quad[6], quad[5] - quad[7], next[4] - next[6], next[5] - next[7]);
  if (!parallel) return 0;
  if (near(quad, 2, next, 0) && near(quad, 4, next, 6)) return 1;
  if (near(quad, 0, next, 2) && near(quad, 6, next, 4)) return -1;
  return 0;
}

/** Records that follow one another in one row and colour, with parallel top and bottom edges and a shared side, as one. */
export function mergeRecords(records: readonly StitchRecord[]): StitchRecord[] {
  const out: StitchRecord[] = [];
  let open: { quad: number[]; rgb: Rgb; row: number; seed: number } | null = null;
  for (const record of records) {
    const side =
      open && open.row === record.row && rgbKey(open.rgb) === rgbKey(record.rgb)
        ? continuation(open.quad, record.quad)
        : 0;
    if (open && side === 1) open.quad.splice(2, 4, record.quad[2], record.quad[3], record.quad[4], record.quad[5]);
    else if (open && side === -1) {
      open.quad.splice(0, 2, record.quad[0], record.quad[1]);
      open.quad.splice(6, 2, record.quad[6], record.quad[7]);
    } else {
      if (open) out.push(open);
      open = { ...record, quad: [...record.quad] };
    }
  }
  if (open) out.push(open);
  return out;
}

/** Fills each colour's polygons together. */
function fillByColour(
  picture: RgbaPicture,
  shapes: readonly { readonly poly: readonly number[]; readonly rgb: Rgb }[],
  alpha: number,
): void {
  const groups = new Map<number, { rgb: Rgb; polys: (readonly number[])[] }>();
  for (const { poly, rgb } of shapes) {
    const key = rgbKey(rgb);
    const group = groups.get(key);
    if (group) group.polys.push(poly);
    else groups.set(key, { rgb, polys: [poly] });
  }
  for (const { rgb, polys } of groups.values()) fillPolygons(picture, polys, rgb, alpha);
}

/** Four points a corner: a rounded rectangle of the unit square from (u0, v0) to (u1, v1), radii ru across and rv down. */
function roundedUnitRect(u0: number, v0: number, u1: number, v1: number, ru: number, rv: number): number[] {
  const a = Math.min(ru, (u1 - u0) / 2);
  const b = Math.min(rv, (v1 - v0) / 2);
  const centres: readonly (readonly [number, number, number])[] = [
    [u1 - a, v0 + b, -Math.PI / 2],
    [u1 - a, v1 - b, 0],
    [u0 + a, v1 - b, Math.PI / 2],
    [u0 + a, v0 + b, Math.PI],
  ];
  const out: number[] = [];
  for (const [cu, cv, start] of centres) {
    for (let i = 0; i < 4; i++) {
      const angle = start + (i / 3) * (Math.PI / 2);
      out.push(cu + a * Math.cos(angle), cv + b * Math.sin(angle));
    }
  }
  return out;
}

const ROUNDED_BODY_BOTTOM = roundedUnitRect(0.04, 0.72, 0.96, 0.97, 0.2, 0.1);
const ROUNDED_TOP = roundedUnitRect(-0.02, 0.06, 1.02, 0.36, 0.14, 0.12);
const SLANT_EVEN = barPolygon(0.26, 0.46, 0.74, 0.78, 0.05);
const SLANT_ODD = barPolygon(0.74, 0.46, 0.26, 0.78, 0.05);
const THIN_EVEN = barPolygon(0.36, 0.42, 0.82, 0.7, 0.035);
const THIN_ODD = barPolygon(0.64, 0.42, 0.18, 0.7, 0.035);

/**
 * Paints the records of stitches p pixels large. Below `threshold` they are
 * merged within their rows and drawn as bevelled tiles; from it on each gets
 * its body, shading, highlight and slanted bars, jittered by its seed. The
 * raised style casts three shadows and a dark rim first.
 */
export function paintRaisedStitches(
  picture: RgbaPicture,
  records: readonly StitchRecord[],
  p: number,
  style: RaisedStyle,
  threshold: number,
  alpha: number,
  shade: number,
): void {
  if (records.length === 0) return;
  const detailed = p >= threshold;
  const list = (detailed ? records : mergeRecords(records)).map((r) => ({ ...r, rgb: timesRgb(r.rgb, shade) }));
  if (style === "raised") {
    const shadows: readonly (readonly [number, number, number, number])[] = [
      [0.36 * p, 0.18 * p, 0.32 * p, 0.13],
      [0.2 * p, 0.1 * p, 0.18 * p, 0.17],
      [0.08 * p, 0.04 * p, 0.07 * p, 0.2],
    ];
    for (const [e, dx, dy, a] of shadows)
      fillPolygons(
        picture,
        list.map((r) => movedQuad(expandQuad(r.quad, e), dx, dy)),
        SHADOW_RGB,
        a * alpha,
      );
    fillByColour(
      picture,
      list.map((r) => ({ poly: expandQuad(r.quad, 0.2 * p), rgb: timesRgb(r.rgb, 0.52) })),
      alpha,
    );
  }
  fillByColour(
    picture,
    list.map((r) => ({
      poly: expandQuad(r.quad, 0.3, style === "surface" ? 0.25 : undefined),
      rgb: timesRgb(r.rgb, 0.7),
    })),
    alpha,
  );
  if (!detailed) {
    fillByColour(
      picture,
      list.map((r) => ({ poly: r.quad, rgb: timesRgb(r.rgb, 0.96) })),
      alpha,
    );
    return;
  }
  for (const r of list) {
    const h = hash32(r.seed, 7);
    const j = ((h & 255) / 255 - 0.5) * 0.16;
    const sx = (((h >>> 8) & 255) / 255 - 0.5) * 0.05;
    const sy = (((h >>> 16) & 255) / 255 - 0.5) * 0.05;
    const even = r.row % 2 === 0;
    const q = r.quad;
    fillPolygons(
      picture,
      [unitToPixels(q, roundedUnitRect(sx, 0.03 + sy, 1 + sx, 0.97 + sy, 0.22, 0.2))],
      timesRgb(r.rgb, 0.96 + j),
      alpha,
    );
    fillPolygons(picture, [unitToPixels(q, ROUNDED_BODY_BOTTOM)], timesRgb(r.rgb, 0.66), 0.85 * alpha);
    fillPolygons(picture, [unitToPixels(q, ROUNDED_TOP)], lightenRgb(r.rgb, 0.42), 0.9 * alpha);
    fillPolygons(picture, [unitToPixels(q, even ? SLANT_EVEN : SLANT_ODD)], timesRgb(r.rgb, 0.5), 0.8 * alpha);
    fillPolygons(picture, [unitToPixels(q, even ? THIN_EVEN : THIN_ODD)], lightenRgb(r.rgb, 0.28), 0.55 * alpha);
  }
}
