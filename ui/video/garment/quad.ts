// Four-cornered stitch quads in pixels: corners top-left, top-right,
// bottom-right, bottom-left as x, y pairs. A point (u, v) of a quad's unit
// square, u across from the left edge and v down from the top edge, is the
// bilinear blend of the corners; the painter's shapes are drawn in the unit
// square and mapped through it.
import type { PixelMap } from "./camera";

export type Quad = readonly number[];

/** Stitch i's quad of a placement's frame corners, in pixels. */
export function stitchQuad(quads: Float32Array, i: number, m: PixelMap): number[] {
  const at = i * 8;
  const x0 = quads[at];
  const y0 = quads[at + 1];
  const x1 = quads[at + 2];
  const y1 = quads[at + 3];
  const x2 = quads[at + 4];
  const y2 = quads[at + 5];
  const x3 = quads[at + 6];
  const y3 = quads[at + 7];
  // A literal keeps the array packed, which the painter's loops read fastest.
  return [
    m.a * x0 + m.c * y0 + m.e,
    m.b * x0 + m.d * y0 + m.f,
    m.a * x1 + m.c * y1 + m.e,
    m.b * x1 + m.d * y1 + m.f,
    m.a * x2 + m.c * y2 + m.e,
    m.b * x2 + m.d * y2 + m.f,
    m.a * x3 + m.c * y3 + m.e,
    m.b * x3 + m.d * y3 + m.f,
  ];
}

const topLength = (q: Quad): number => Math.hypot(q[2] - q[0], q[3] - q[1]);
const leftLength = (q: Quad): number => Math.hypot(q[6] - q[0], q[7] - q[1]);

/** The unit-square points (u0, v0, u1, v1, …) as pixel x, y pairs. */
export function unitToPixels(q: Quad, points: readonly number[]): number[] {
  const out: number[] = [];
  for (let i = 0; i + 1 < points.length; i += 2) {
    const u = points[i];
    const v = points[i + 1];
    const w0 = (1 - u) * (1 - v);
    const w1 = u * (1 - v);
    const w2 = u * v;
    const w3 = (1 - u) * v;
    out.push(w0 * q[0] + w1 * q[2] + w2 * q[4] + w3 * q[6], w0 * q[1] + w1 * q[3] + w2 * q[5] + w3 * q[7]);
  }
  return out;
}

/** The part of the unit square from (u0, v0) to (u1, v1), as a pixel quad. */
export const subQuad = (q: Quad, u0: number, v0: number, u1: number, v1: number): number[] =>
  unitToPixels(q, [u0, v0, u1, v0, u1, v1, u0, v1]);

/** A quad is never expanded by more than its own size on each side. */
const MOST_EXPANSION = 1;

/**
 * The quad's edges moved out by t pixels in its unit square (t / top length
 * across, t / left length down), each at most `cap`, and at most its own
 * size: a stitch whose top or side is squeezed to a point would otherwise
 * stretch its other edges across the picture.
 */
export function expandQuad(q: Quad, t: number, cap = MOST_EXPANSION): number[] {
  const most = Math.min(cap, MOST_EXPANSION);
  const du = Math.min(most, t / Math.max(1e-9, topLength(q)));
  const dv = Math.min(most, t / Math.max(1e-9, leftLength(q)));
  return subQuad(q, -du, -dv, 1 + du, 1 + dv);
}

const unit = (x: number, y: number): [number, number] => {
  const l = Math.hypot(x, y);
  return l > 0 ? [x / l, y / l] : [0, 0];
};

/** Each corner moved out by t along the mean of the top and bottom edge directions and by t along the mean of the side edges'. */
export function growQuad(q: Quad, t: number): number[] {
  const top = unit(q[2] - q[0], q[3] - q[1]);
  const bottom = unit(q[4] - q[6], q[5] - q[7]);
  const left = unit(q[6] - q[0], q[7] - q[1]);
  const right = unit(q[4] - q[2], q[5] - q[3]);
  const [ax, ay] = unit(top[0] + bottom[0], top[1] + bottom[1]);
  const [dx, dy] = unit(left[0] + right[0], left[1] + right[1]);
  return [
    q[0] - t * (ax + dx),
    q[1] - t * (ay + dy),
    q[2] + t * (ax - dx),
    q[3] + t * (ay - dy),
    q[4] + t * (ax + dx),
    q[5] + t * (ay + dy),
    q[6] - t * (ax - dx),
    q[7] - t * (ay - dy),
  ];
}

/** The quad moved by (dx, dy) pixels. */
export const movedQuad = (q: Quad, dx: number, dy: number): number[] => q.map((v, k) => v + (k & 1 ? dy : dx));
