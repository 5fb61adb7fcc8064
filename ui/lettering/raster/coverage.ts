import { columnShifted, rowShifted, type OffsetGeometry } from "./geometry";
import { RunWriter } from "./runs";

/** A closed polygon as x, y pairs in row units (x across, y down). */
export type Polygon = Float64Array;

export interface CellBox {
  readonly col: number;
  readonly row: number;
  readonly cols: number;
  readonly rows: number;
}

/** The crossings of a line across the outline. */
interface Crossings {
  readonly ups: Float64Array;
  readonly downs: Float64Array;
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
        const at = e * 5;
        edges[at] = up ? x0 : x1;
        edges[at + 1] = up ? y0 : y1;
        edges[at + 2] = up ? x1 : x0;
        edges[at + 3] = up ? y1 : y0;
        edges[at + 4] = up ? 1 : -1;
        minY = Math.min(minY, y0, y1);
        maxY = Math.max(maxY, y0, y1);
        e++;
      }
    }
    this.edges = edges.subarray(0, e * 5);
    this.base = e > 0 ? Math.floor(2 * minY) : 0;
    const buckets = e > 0 ? Math.floor(2 * maxY) - this.base + 1 : 0;
    const starts = new Int32Array(buckets + 1);
    // the buckets of edge k: from its lower end's to its upper end's
    const first = (k: number) => Math.floor(2 * this.edges[k * 5 + 1]!) - this.base;
    const end = (k: number) => Math.floor(2 * this.edges[k * 5 + 3]!) - this.base;
    for (let k = 0; k < e; k++) for (let b = first(k), last = end(k); b <= last; b++) starts[b + 1]!++;
    for (let b = 0; b < buckets; b++) starts[b + 1]! += starts[b]!;
    const fill = starts.slice(0, buckets);
    const members = new Int32Array(starts[buckets]!);
    for (let k = 0; k < e; k++) for (let b = first(k), last = end(k); b <= last; b++) members[fill[b]!++] = k;
    this.starts = starts;
    this.members = members;
  }

  /** The x of every crossing of the line y = `y`, upward and downward edges apart, each sorted. */
  crossings(y: number): Crossings {
    const size = this.bucketSize(y);
    return this.collect(y, new Float64Array(size), new Float64Array(size));
  }

  /** As `crossings`, in arrays this table reuses: they hold until the next call. */
  crossingsNow(y: number): Crossings {
    const size = this.bucketSize(y);
    if (this.scratch.ups.length < size)
      this.scratch = { ups: new Float64Array(2 * size), downs: new Float64Array(2 * size) };
    return this.collect(y, this.scratch.ups, this.scratch.downs);
  }

  private scratch: Crossings = { ups: new Float64Array(0), downs: new Float64Array(0) };

  private bucket(y: number): number {
    const b = Math.floor(2 * y) - this.base;
    return b < 0 || b >= this.starts.length - 1 ? -1 : b;
  }

  private bucketSize(y: number): number {
    const b = this.bucket(y);
    return b < 0 ? 0 : this.starts[b + 1]! - this.starts[b]!;
  }

  private collect(y: number, ups: Float64Array, downs: Float64Array): Crossings {
    const b = this.bucket(y);
    if (b < 0) return { ups: ups.subarray(0, 0), downs: downs.subarray(0, 0) };
    const from = this.starts[b]!;
    const to = this.starts[b + 1]!;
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

/** Where the sample columns of a row of cells lie: sample k is at x = (origin + (k + 0.5) / n) × cellW. */
interface SampleColumns {
  readonly cellW: number;
  readonly origin: number;
  readonly n: number;
  /** The samples looked at, first ≤ k < last. */
  readonly first: number;
  readonly last: number;
}

/**
 * Hands on the samples of one sample row that lie inside the polygons as
 * spans [k0, k1) of sample columns, in order: the spans (a, b] where the
 * winding number is not zero hold the samples k with a < x(k) ≤ b.
 */
function insideSpans(crossing: Crossings, at: SampleColumns, span: (k0: number, k1: number) => void): void {
  const { ups, downs } = crossing;
  const { cellW, origin, n, first, last } = at;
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
    const k0 = Math.max(first, Math.floor((a / cellW - origin) * n - 0.5) + 1);
    const k1 = Math.min(last, Math.floor((x / cellW - origin) * n - 0.5) + 1);
    if (k1 > k0) span(k0, k1);
  }
}

/** A window's first column in the box and how many columns of the box it takes. */
function windowColumns(box: CellBox, window: ColumnWindow): { readonly from: number; readonly width: number } {
  const from = Math.max(0, window.from);
  return { from, width: Math.max(0, Math.min(box.cols, window.to) - from) };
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
  const { from, width } = windowColumns(box, window);
  const out = new Uint8Array(width * box.rows);
  const classes = g.offset === "columns" ? 2 : 1;
  // indexed by column − from
  const direct = Array.from({ length: classes }, () => new Int32Array(width));
  const diff = Array.from({ length: classes }, () => new Int32Array(width + 1));
  const cache = new Map<number, Crossings>();
  const first = from * n;
  const last = (from + width) * n;
  // the class being summed: samples in one cell go to its direct count, whole cells to the running difference
  let dir = direct[0]!;
  let dif = diff[0]!;
  const add = (k0: number, k1: number) => {
    const c0 = Math.floor(k0 / n) - from;
    const c1 = Math.floor((k1 - 1) / n) - from;
    if (c0 === c1) {
      dir[c0]! += k1 - k0;
      return;
    }
    dir[c0]! += (c0 + from + 1) * n - k0;
    dir[c1]! += k1 - (c1 + from) * n;
    dif[c0 + 1]! += n;
    dif[c1]! -= n;
  };
  for (let rr = 0; rr < box.rows; rr++) {
    const r = box.row + rr;
    const shift = rowShifted(g, r) ? 0.5 : 0;
    if (cache.size > 4 * n) cache.clear();
    const at = { cellW: g.cellW, origin: shift + box.col, n, first, last };
    for (let cls = 0; cls < classes; cls++) {
      dir = direct[cls]!;
      dif = diff[cls]!;
      dir.fill(0);
      dif.fill(0);
      // with staggered columns, class 1 holds every other column from the box's second
      const yShift = columnShifted(g, box.col + cls) ? 0.5 : 0;
      for (let j = 0; j < n; j++) {
        const y = r + yShift + (j + 0.5) / n;
        let crossing = cache.get(y);
        if (!crossing) {
          crossing = table.crossings(y);
          cache.set(y, crossing);
        }
        insideSpans(crossing, at, add);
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

/** A growing list of 32-bit integers. */
class IntList {
  items = new Int32Array(256);
  length = 0;

  push(v: number): void {
    if (this.length === this.items.length) {
      const grown = new Int32Array(this.items.length * 2);
      grown.set(this.items);
      this.items = grown;
    }
    this.items[this.length++] = v;
  }

  /** Sets `out` to the items of `from`. */
  static copy(from: IntList, out: IntList): void {
    if (out.items.length < from.length) out.items = new Int32Array(2 * from.length);
    out.items.set(from.view());
    out.length = from.length;
  }

  /** Sets `out` to the items of two sorted lists, in order. */
  static merge(a: IntList, b: IntList, out: IntList): void {
    const total = a.length + b.length;
    if (out.items.length < total) out.items = new Int32Array(2 * total);
    const [x, y, o] = [a.items, b.items, out.items];
    let i = 0;
    let j = 0;
    let k = 0;
    while (i < a.length && j < b.length) o[k++] = x[i]! <= y[j]! ? x[i++]! : y[j++]!;
    while (i < a.length) o[k++] = x[i++]!;
    while (j < b.length) o[k++] = y[j++]!;
    out.length = total;
  }

  /** The items, as a view that holds until the list changes. */
  view(): Int32Array {
    return this.items.subarray(0, this.length);
  }
}

/**
 * The cells of `box` on a plain grid of cell width `cellW` whose count, as
 * `coverageCounts` finds it, reaches `need`: each row's filled runs as
 * flat start, end pairs, counted from the window's first column. Found
 * from the sample rows' inside spans alone, without a count for every
 * cell, so the work follows the outline's crossings rather than the cells.
 */
export function coverageRuns(
  polygons: readonly Polygon[],
  box: CellBox,
  cellW: number,
  n: number,
  need: number,
  window: ColumnWindow = { from: 0, to: box.cols },
): Int32Array[] {
  const table = new EdgeTable(polygons);
  const { from, width } = windowColumns(box, window);
  const at = { cellW, origin: box.col, n, first: from * n, last: (from + width) * n };
  // each sample row's spans come in order, so the starts and ends of a row of cells are merged rather than sorted
  const starts = Array.from({ length: n }, () => new IntList());
  const ends = Array.from({ length: n }, () => new IntList());
  const [spare, allStarts, allEnds] = [new IntList(), new IntList(), new IntList()];
  const mergeAll = (lists: readonly IntList[], out: IntList) => {
    // one list merged in at a time, the result swapped between two lists so that it ends in `out`
    let [done, other] = lists.length % 2 ? [out, spare] : [spare, out];
    IntList.copy(lists[0]!, done);
    for (let i = 1; i < lists.length; i++) {
      IntList.merge(done, lists[i]!, other);
      [done, other] = [other, done];
    }
  };
  let j = 0;
  const add = (k0: number, k1: number) => {
    starts[j]!.push(k0);
    ends[j]!.push(k1);
  };
  const row = new ThresholdRow(n, need, from);
  const rows: Int32Array[] = [];
  for (let rr = 0; rr < box.rows; rr++) {
    for (j = 0; j < n; j++) {
      starts[j]!.length = 0;
      ends[j]!.length = 0;
      insideSpans(table.crossingsNow(box.row + rr + (j + 0.5) / n), at, add);
    }
    mergeAll(starts, allStarts);
    mergeAll(ends, allEnds);
    rows.push(row.runs(allStarts.view(), allEnds.view()));
  }
  return rows;
}

/**
 * The filled runs of a row of cells from its inside spans' sorted starts
 * and ends (sample columns): between two of them every sample column is
 * inside as many sample rows, so only the cells holding one are summed
 * sample by sample; the cells between take that many times n at once.
 */
class ThresholdRow {
  private readonly filled = new RunWriter();
  /** The cell being summed (−1 for none yet) and its count so far. */
  private cell = -1;
  private count = 0;

  constructor(
    private readonly n: number,
    private readonly need: number,
    private readonly from: number,
  ) {}

  runs(starts: Int32Array, ends: Int32Array): Int32Array {
    this.cell = -1;
    this.count = 0;
    let depth = 0;
    let s = 0;
    let e = 0;
    let p = starts.length > 0 ? starts[0]! : 0;
    while (e < ends.length) {
      const x = s < starts.length ? Math.min(starts[s]!, ends[e]!) : ends[e]!;
      this.advance(p, x, depth);
      p = x;
      while (s < starts.length && starts[s] === x) {
        depth++;
        s++;
      }
      while (e < ends.length && ends[e] === x) {
        depth--;
        e++;
      }
    }
    this.close();
    return this.filled.take();
  }

  /** Adds the samples p ≤ k < x, each inside `depth` sample rows. */
  private advance(p: number, x: number, depth: number): void {
    if (x <= p) return;
    const n = this.n;
    const cp = Math.floor(p / n);
    const cx = Math.floor((x - 1) / n);
    if (cp !== this.cell) {
      this.close();
      this.cell = cp;
      this.count = 0;
    }
    if (cp === cx) {
      this.count += depth * (x - p);
      return;
    }
    this.count += depth * ((cp + 1) * n - p);
    this.close();
    if (cx > cp + 1 && depth * n >= this.need) this.fill(cp + 1, cx);
    this.cell = cx;
    this.count = depth * (x - cx * n);
  }

  private close(): void {
    if (this.cell >= 0 && this.count >= this.need) this.fill(this.cell, this.cell + 1);
  }

  /** Fills cells c0 to c1 (exclusive) of the box. */
  private fill(c0: number, c1: number): void {
    this.filled.add(c0 - this.from, c1 - this.from);
  }
}
