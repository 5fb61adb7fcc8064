import { columnShifted, rowShifted, type OffsetGeometry } from "./geometry";

/** A closed polygon as x, y pairs in row units (x across, y down). */
export type Polygon = Float64Array;

export interface CellBox {
  readonly col: number;
  readonly row: number;
  readonly cols: number;
  readonly rows: number;
}

/**
 * The polygons' edges bucketed by half rows, so a sample row looks only at
 * the edges that can cross it. Horizontal edges never cross a sample row.
 */
class EdgeTable {
  private readonly edges: Float64Array;
  private readonly starts: Int32Array;
  private readonly members: Int32Array;
  private readonly base: number;

  constructor(polygons: readonly Polygon[]) {
    let count = 0;
    for (const p of polygons) count += p.length >> 1;
    const edges = new Float64Array(count * 5);
    let e = 0;
    let minY = Infinity;
    let maxY = -Infinity;
    for (const p of polygons) {
      const points = p.length >> 1;
      for (let i = 0; i < points; i++) {
        const j = (i + 1) % points;
        const x0 = p[2 * i]!;
        const y0 = p[2 * i + 1]!;
        const x1 = p[2 * j]!;
        const y1 = p[2 * j + 1]!;
        if (y0 === y1) continue;
        const up = y1 > y0;
        edges.set(up ? [x0, y0, x1, y1, 1] : [x1, y1, x0, y0, -1], e * 5);
        minY = Math.min(minY, y0, y1);
        maxY = Math.max(maxY, y0, y1);
        e++;
      }
    }
    this.edges = edges.subarray(0, e * 5);
    this.base = e > 0 ? Math.floor(2 * minY) : 0;
    const buckets = e > 0 ? Math.floor(2 * maxY) - this.base + 1 : 0;
    const starts = new Int32Array(buckets + 1);
    const span = (k: number): [number, number] => [
      Math.floor(2 * this.edges[k * 5 + 1]!) - this.base,
      Math.floor(2 * this.edges[k * 5 + 3]!) - this.base,
    ];
    for (let k = 0; k < e; k++) {
      const [b0, b1] = span(k);
      for (let b = b0; b <= b1; b++) starts[b + 1]!++;
    }
    for (let b = 0; b < buckets; b++) starts[b + 1]! += starts[b]!;
    const fill = starts.slice(0, buckets);
    const members = new Int32Array(starts[buckets]!);
    for (let k = 0; k < e; k++) {
      const [b0, b1] = span(k);
      for (let b = b0; b <= b1; b++) members[fill[b]!++] = k;
    }
    this.starts = starts;
    this.members = members;
  }

  /** The x of every crossing of the line y = `y`, upward and downward edges apart, each sorted. */
  crossings(y: number): { readonly ups: Float64Array; readonly downs: Float64Array } {
    const b = Math.floor(2 * y) - this.base;
    if (b < 0 || b >= this.starts.length - 1) return { ups: new Float64Array(0), downs: new Float64Array(0) };
    const from = this.starts[b]!;
    const to = this.starts[b + 1]!;
    const ups = new Float64Array(to - from);
    const downs = new Float64Array(to - from);
    let u = 0;
    let d = 0;
    const edges = this.edges;
    for (let m = from; m < to; m++) {
      const k = this.members[m]! * 5;
      const y0 = edges[k + 1]!;
      const y1 = edges[k + 3]!;
      if (y < y0 || y >= y1) continue;
      const x = edges[k]! + ((y - y0) * (edges[k + 2]! - edges[k]!)) / (y1 - y0);
      if (edges[k + 4]! > 0) ups[u++] = x;
      else downs[d++] = x;
    }
    return { ups: ups.subarray(0, u).sort(), downs: downs.subarray(0, d).sort() };
  }
}

/** Columns `from` to `to` (exclusive) of a box, counted from its left edge. */
export interface ColumnWindow {
  readonly from: number;
  readonly to: number;
}

/**
 * How many of each cell's n × n sample points (the centres of n sub-rows
 * and n sub-columns, staggered cells included) lie inside the polygons by
 * the non-zero winding rule, for the cells of `box` (relative to the
 * anchor). Sample rows' crossings are kept while a row of cells is
 * computed; counts up to n² (n at most 15).
 *
 * With a `window`, the counts of its columns alone (`to − from` wide),
 * found with the same arithmetic as for the whole box, so they are the
 * same numbers.
 */
export function coverageCounts(
  polygons: readonly Polygon[],
  box: CellBox,
  g: OffsetGeometry,
  n: number,
  window: ColumnWindow = { from: 0, to: box.cols },
): Uint8Array {
  const table = new EdgeTable(polygons);
  const from = Math.max(0, window.from);
  const width = Math.max(0, Math.min(box.cols, window.to) - from);
  const out = new Uint8Array(width * box.rows);
  const classes = g.offset === "columns" ? 2 : 1;
  // indexed by column − from
  const direct = Array.from({ length: classes }, () => new Int32Array(width));
  const diff = Array.from({ length: classes }, () => new Int32Array(width + 1));
  const cache = new Map<number, ReturnType<EdgeTable["crossings"]>>();
  const first = from * n;
  const last = (from + width) * n;
  for (let rr = 0; rr < box.rows; rr++) {
    const r = box.row + rr;
    const shift = rowShifted(g, r) ? 0.5 : 0;
    if (cache.size > 4 * n) cache.clear();
    for (let cls = 0; cls < classes; cls++) {
      const dir = direct[cls]!;
      const dif = diff[cls]!;
      dir.fill(0);
      dif.fill(0);
      // with staggered columns, class 1 holds every other column from the box's second
      const yShift = columnShifted(g, box.col + cls) ? 0.5 : 0;
      const origin = shift + box.col;
      for (let j = 0; j < n; j++) {
        const y = r + yShift + (j + 0.5) / n;
        let crossing = cache.get(y);
        if (!crossing) {
          crossing = table.crossings(y);
          cache.set(y, crossing);
        }
        // the spans (a, b] where the winding number is not zero; samples k with a < x(k) ≤ b are inside
        const { ups, downs } = crossing;
        let u = 0;
        let d = 0;
        let winding = 0;
        let a = 0;
        while (u < ups.length || d < downs.length) {
          const up = u < ups.length && (d >= downs.length || ups[u]! <= downs[d]!);
          const x = up ? ups[u++]! : downs[d++]!;
          const before = winding;
          winding += up ? 1 : -1;
          if (before === 0) {
            a = x;
            continue;
          }
          if (winding !== 0 || x <= a) continue;
          const k0 = Math.max(first, Math.floor((a / g.cellW - origin) * n - 0.5) + 1);
          const k1 = Math.min(last, Math.floor((x / g.cellW - origin) * n - 0.5) + 1);
          if (k1 <= k0) continue;
          const c0 = Math.floor(k0 / n) - from;
          const c1 = Math.floor((k1 - 1) / n) - from;
          if (c0 === c1) {
            dir[c0]! += k1 - k0;
            continue;
          }
          dir[c0]! += (c0 + from + 1) * n - k0;
          dir[c1]! += k1 - (c1 + from) * n;
          dif[c0 + 1]! += n;
          dif[c1]! -= n;
        }
      }
    }
    // each class's full cells from its running sum; with two classes the columns alternate
    for (let cls = 0; cls < classes; cls++) {
      const dir = direct[cls]!;
      const dif = diff[cls]!;
      const base = rr * width;
      let sum = 0;
      for (let i = 0; i < width; i++) {
        sum += dif[i]!;
        if (classes === 1 || ((i + from) & 1) === cls) out[base + i] = dir[i]! + sum;
      }
    }
  }
  return out;
}
