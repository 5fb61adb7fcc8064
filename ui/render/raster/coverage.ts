// Exact-area scan conversion. Each edge adds the signed area it leaves to its
// right, row by row, into an accumulation buffer; summing a row from left to
// right then gives, for every pixel, the integral of the winding number over
// the pixel. Where a pixel holds one sign of winding no larger than 1 (any
// simple polygon) that is exactly the covered area; the fill rule folds the
// sum for the rest.

/** A flat list x0, y0, x1, y1, … of at least three points, implicitly closed. */
export type Polygon = readonly number[];

export type FillRule = "nonzero" | "evenodd";

/** A pixel box [x0, x1) × [y0, y1). */
export interface PixelBox {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
}

/** The polygon without its non-finite points, or null when fewer than three are left. */
export function finitePolygon(polygon: Polygon): Polygon | null {
  let finite = true;
  for (let i = 0; i + 1 < polygon.length && finite; i += 2)
    finite = Number.isFinite(polygon[i]) && Number.isFinite(polygon[i + 1]);
  let out = polygon.length & 1 ? polygon.slice(0, -1) : polygon;
  if (!finite) out = out.filter((_, i) => Number.isFinite(out[i & ~1]) && Number.isFinite(out[i | 1]));
  return out.length >= 6 ? out : null;
}

/**
 * The box of picture pixels the polygons can touch: their bounding box, whole
 * pixels, clipped to the picture; null when nothing of it is inside.
 */
export function coverageBox(polygons: readonly Polygon[], width: number, height: number): PixelBox | null {
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const p of polygons) {
    for (let i = 0; i + 1 < p.length; i += 2) {
      minX = Math.min(minX, p[i]);
      maxX = Math.max(maxX, p[i]);
      minY = Math.min(minY, p[i + 1]);
      maxY = Math.max(maxY, p[i + 1]);
    }
  }
  const box = {
    x0: Math.max(0, Math.floor(minX)),
    y0: Math.max(0, Math.floor(minY)),
    x1: Math.min(width, Math.ceil(maxX)),
    y1: Math.min(height, Math.ceil(maxY)),
  };
  return box.x1 > box.x0 && box.y1 > box.y0 ? box : null;
}

/** The union of two boxes, either of which may be missing. */
export function joinBoxes(a: PixelBox | null, b: PixelBox | null): PixelBox | null {
  if (!a || !b) return a ?? b;
  return { x0: Math.min(a.x0, b.x0), y0: Math.min(a.y0, b.y0), x1: Math.max(a.x1, b.x1), y1: Math.max(a.y1, b.y1) };
}

/** Accumulation cells per band of rows: about 8 MiB of buffer whatever the picture's size. */
const BAND_CELLS = 1 << 20;

/**
 * The box cut into bands of whole rows, each scanned on its own, so that the
 * buffers of a fill over the largest picture stay small.
 */
export function coverageBands(box: PixelBox): PixelBox[] {
  const rows = Math.max(1, Math.floor(BAND_CELLS / (box.x1 - box.x0 + 2)));
  if (rows >= box.y1 - box.y0) return [box];
  const bands: PixelBox[] = [];
  for (let y = box.y0; y < box.y1; y += rows) bands.push({ ...box, y0: y, y1: Math.min(box.y1, y + rows) });
  return bands;
}

/** Coverage of each pixel of a box, row by row, `stride` = the box's width. */
export interface Coverage {
  readonly box: PixelBox;
  readonly values: Float32Array;
}

/**
 * Adds the edges of the polygons (finite, in picture coordinates) into `acc`,
 * the box's accumulation cells: rows of the box's width + 2 cells (an edge on
 * the box's right side spills into the two extra ones), zero on entry.
 * Summing a row's cells from the left gives each pixel's integral of the
 * winding number. With `spans` (two per row of the box, the first at least
 * the row's cell count and the second below 0 on entry), each row's pair
 * becomes the first and last cell an edge wrote: left of the first the sum
 * is 0, right of the last it stays what it was there.
 */
export function accumulateEdges(
  polygons: readonly Polygon[],
  box: PixelBox,
  acc: Float64Array,
  spans?: Int32Array,
): void {
  const cols = box.x1 - box.x0;
  const rows = box.y1 - box.y0;
  for (const p of polygons) {
    const n = p.length >> 1;
    for (let k = 0; k < n; k++) {
      const j = k + 1 === n ? 0 : k + 1;
      addEdgeClipped(
        acc,
        cols + 2,
        rows,
        p[2 * k] - box.x0,
        p[2 * k + 1] - box.y0,
        p[2 * j] - box.x0,
        p[2 * j + 1] - box.y0,
        cols,
        spans,
      );
    }
  }
}

/**
 * Coverage (0..1) of every pixel of `box` by the polygons under the fill rule.
 * The polygons should already be finite (`finitePolygon`).
 */
export function scanPolygons(polygons: readonly Polygon[], rule: FillRule, box: PixelBox): Coverage {
  const cols = box.x1 - box.x0;
  const rows = box.y1 - box.y0;
  const acc = new Float64Array((cols + 2) * rows);
  accumulateEdges(polygons, box, acc);
  const values = new Float32Array(cols * rows);
  for (let r = 0; r < rows; r++) {
    let sum = 0;
    const from = r * (cols + 2);
    for (let c = 0; c < cols; c++) {
      sum += acc[from + c];
      values[r * cols + c] = ruleCoverage(sum, rule);
    }
  }
  return { box, values };
}

/** The fill rule applied to a pixel's integral of the winding number. */
export function ruleCoverage(sum: number, rule: FillRule): number {
  const a = Math.abs(sum);
  if (rule === "nonzero") return Math.min(1, a);
  const e = a % 2;
  return e <= 1 ? e : 2 - e;
}

/**
 * Adds the edge in box coordinates, clipped to columns [0, right]: a part left
 * of the box runs down its left side instead (it still changes the winding of
 * every pixel to its right), a part right of it changes no pixel of the box.
 */
function addEdgeClipped(
  acc: Float64Array,
  stride: number,
  rows: number,
  xa: number,
  ya: number,
  xb: number,
  yb: number,
  right: number,
  spans: Int32Array | undefined,
): void {
  if (ya === yb) return;
  // Cut in left-to-right order, then hand each piece on in the edge's own direction.
  const flip = xa > xb;
  let x0 = flip ? xb : xa;
  let y0 = flip ? yb : ya;
  const x1 = flip ? xa : xb;
  const y1 = flip ? ya : yb;
  if (x0 >= right) return;
  if (x0 < 0) {
    const yc = x1 <= 0 ? y1 : yAtX(xa, ya, xb, yb, 0);
    addPiece(acc, stride, rows, right, flip, 0, y0, 0, yc, spans);
    if (x1 <= 0) return;
    x0 = 0;
    y0 = yc;
  }
  if (x1 > right) addPiece(acc, stride, rows, right, flip, x0, y0, right, yAtX(xa, ya, xb, yb, right), spans);
  else addPiece(acc, stride, rows, right, flip, x0, y0, x1, y1, spans);
}

/** The y where the line through (xa, ya) and (xb, yb) crosses x. */
const yAtX = (xa: number, ya: number, xb: number, yb: number, x: number): number =>
  ya + ((x - xa) / (xb - xa)) * (yb - ya);

/** One left-to-right piece of an edge, added in the edge's own direction (right to left when flipped). */
function addPiece(
  acc: Float64Array,
  stride: number,
  rows: number,
  right: number,
  flip: boolean,
  px0: number,
  py0: number,
  px1: number,
  py1: number,
  spans: Int32Array | undefined,
): void {
  if (flip) addEdge(acc, stride, rows, right, px1, py1, px0, py0, spans);
  else addEdge(acc, stride, rows, right, px0, py0, px1, py1, spans);
}

/**
 * Adds one edge lying within the box's columns [0, right]; its sign is +1
 * going down, −1 going up. Its x is held inside those columns row by row, so
 * rounding in the walk never reaches past them.
 */
function addEdge(
  acc: Float64Array,
  stride: number,
  rows: number,
  right: number,
  xa: number,
  ya: number,
  xb: number,
  yb: number,
  spans: Int32Array | undefined,
): void {
  if (ya === yb) return;
  const dir = ya < yb ? 1 : -1;
  const xt = dir > 0 ? xa : xb;
  const top = dir > 0 ? ya : yb;
  const bottom = dir > 0 ? yb : ya;
  const dxdy = ((dir > 0 ? xb : xa) - xt) / (bottom - top);
  const first = Math.max(0, Math.floor(top));
  const last = Math.min(rows, Math.ceil(bottom));
  let x = xt + (Math.max(first, top) - top) * dxdy;
  for (let row = first; row < last; row++) {
    const dy = Math.min(row + 1, bottom) - Math.max(row, top);
    const next = x + dxdy * dy;
    const from = Math.min(right, Math.max(0, x));
    const to = Math.min(right, Math.max(0, next));
    spreadRow(acc, row * stride, from, to, dy * dir);
    if (spans) {
      // `spreadRow` writes from the lower end's column to one past the higher end's.
      const lo = Math.floor(Math.min(from, to));
      const hi = Math.floor(Math.max(from, to)) + 1;
      if (lo < spans[2 * row]) spans[2 * row] = lo;
      if (hi > spans[2 * row + 1]) spans[2 * row + 1] = hi;
    }
    x = next;
  }
}

/** Spreads the signed height `d` of an edge crossing one row from x to next over the pixels it leaves area in. */
function spreadRow(acc: Float64Array, line: number, x: number, next: number, d: number): void {
  const lo = Math.min(x, next);
  const hi = Math.max(x, next);
  const loFloor = Math.floor(lo);
  const hiCeil = Math.ceil(hi);
  const at = line + loFloor;
  if (hiCeil <= loFloor + 1 || hi - lo < 1e-9) {
    // Within one column (or so nearly upright that spreading would divide by
    // almost nothing): the part right of the edge's mean x stays in the pixel.
    const t = 0.5 * (x + next) - loFloor;
    acc[at] += d * (1 - t);
    acc[at + 1] += d * t;
    return;
  }
  const s = 1 / (hi - lo);
  const n = lo - loFloor;
  const firstShare = 0.5 * s * (1 - n) * (1 - n);
  const e = hi - hiCeil + 1;
  const lastShare = 0.5 * s * e * e;
  const span = hiCeil - loFloor;
  acc[at] += d * firstShare;
  if (span === 2) {
    acc[at + 1] += d * (1 - firstShare - lastShare);
  } else {
    const second = s * (1.5 - n);
    acc[at + 1] += d * (second - firstShare);
    for (let k = 2; k < span - 1; k++) acc[at + k] += d * s;
    acc[at + span - 1] += d * (1 - second - (span - 3) * s - lastShare);
  }
  acc[at + span] += d * lastShare;
}
