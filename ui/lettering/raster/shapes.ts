import { columnShifted, rowShifted, type Mask, type OffsetGeometry } from "./geometry";

/** How a picture of cells reads: its separate shapes and its enclosed holes. */
export interface ShapeCounts {
  readonly components: number;
  readonly holes: number;
}

/** Runs of equal cells (filled or empty) along the picture's lines, in line order. */
interface Runs {
  readonly line: Int32Array;
  readonly start: Int32Array;
  /** One past the run's last cell. */
  readonly end: Int32Array;
  readonly filled: Uint8Array;
  /** Index of each line's first run, and one past the last line's. */
  readonly lineStart: Int32Array;
  readonly count: number;
}

/** The runs along rows, or along columns when the grid's columns are staggered. */
function findRuns(mask: Mask, alongColumns: boolean): Runs {
  const { cols, rows, cells } = mask;
  const lines = alongColumns ? cols : rows;
  const length = alongColumns ? rows : cols;
  const [lineStep, cellStep] = alongColumns ? [1, cols] : [cols, 1];
  let capacity = 1024;
  let line = new Int32Array(capacity);
  let start = new Int32Array(capacity);
  let end = new Int32Array(capacity);
  let filled = new Uint8Array(capacity);
  const lineStart = new Int32Array(lines + 1);
  let count = 0;
  const push = (l: number, s: number, e: number, f: number) => {
    if (count === capacity) {
      capacity *= 2;
      const grow = <T extends Int32Array | Uint8Array>(a: T): T => {
        const b = new (a.constructor as new (n: number) => T)(capacity);
        b.set(a);
        return b;
      };
      [line, start, end, filled] = [grow(line), grow(start), grow(end), grow(filled)];
    }
    line[count] = l;
    start[count] = s;
    end[count] = e;
    filled[count] = f;
    count++;
  };
  for (let l = 0; l < lines; l++) {
    lineStart[l] = count;
    const base = l * lineStep;
    let runStart = 0;
    let value = cells[base] !== 0 ? 1 : 0;
    for (let i = 1; i < length; i++) {
      const v = cells[base + i * cellStep] !== 0 ? 1 : 0;
      if (v === value) continue;
      push(l, runStart, i, value);
      runStart = i;
      value = v;
    }
    if (length > 0) push(l, runStart, length, value);
  }
  lineStart[lines] = count;
  return { line, start, end, filled, lineStart, count };
}

/**
 * Components are filled cells connected through edges and corners (the
 * staggered neighbours on staggered grids); holes are empty regions
 * connected through edges only that do not reach the picture's border.
 * Counted over runs of cells joined line to line, so the work follows the
 * number of runs rather than of cells.
 */
export function countShapes(mask: Mask, g: OffsetGeometry): ShapeCounts {
  const alongColumns = g.offset === "columns";
  const runs = findRuns(mask, alongColumns);
  const lines = alongColumns ? mask.cols : mask.rows;
  const length = alongColumns ? mask.rows : mask.cols;
  const parent = new Int32Array(runs.count);
  const open = new Uint8Array(runs.count);
  for (let k = 0; k < runs.count; k++) {
    parent[k] = k;
    const l = runs.line[k]!;
    if (l === 0 || l === lines - 1 || runs.start[k] === 0 || runs.end[k] === length) open[k] = 1;
  }
  const find = (k: number): number => {
    while (parent[k] !== k) {
      parent[k] = parent[parent[k]!]!;
      k = parent[k]!;
    }
    return k;
  };
  const union = (a: number, b: number) => {
    const ra = find(a);
    const rb = find(b);
    if (ra === rb) return;
    parent[rb] = ra;
    open[ra] = open[ra]! | open[rb]!;
  };
  const staggered = g.offset !== "none";
  // whether a line is shifted by half a cell towards the line's end
  const shifted = (l: number) => (g.offset === "rows" ? rowShifted(g, l + mask.row) : columnShifted(g, l + mask.col));
  for (let l = 1; l < lines; l++) {
    // a cell i of line l touches cells lo + i .. lo + i + 1 of line l − 1 on staggered grids
    const lo = staggered ? (shifted(l) ? 0 : -1) : 0;
    let p = runs.lineStart[l - 1]!;
    const pEnd = runs.lineStart[l]!;
    for (let k = runs.lineStart[l]!; k < runs.lineStart[l + 1]!; k++) {
      const f = runs.filled[k]!;
      // the span of the previous line this run reaches, as [from, to)
      const grow = staggered ? 0 : f ? 1 : 0;
      const from = runs.start[k]! + (staggered ? lo : -grow);
      const to = runs.end[k]! + (staggered ? lo + 1 : grow);
      while (p < pEnd && runs.end[p]! <= from) p++;
      for (let q = p; q < pEnd && runs.start[q]! < to; q++) if (runs.filled[q] === f) union(k, q);
    }
  }
  let components = 0;
  let holes = 0;
  for (let k = 0; k < runs.count; k++) {
    if (find(k) !== k) continue;
    if (runs.filled[k]) components++;
    else if (!open[k]) holes++;
  }
  return { components, holes };
}

export const shapeDifference = (a: ShapeCounts, b: ShapeCounts): number =>
  Math.abs(a.components - b.components) + Math.abs(a.holes - b.holes);
