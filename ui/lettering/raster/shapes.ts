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

/** A growing list of runs. */
class RunList implements Runs {
  line = new Int32Array(1024);
  start = new Int32Array(1024);
  end = new Int32Array(1024);
  filled = new Uint8Array(1024);
  readonly lineStart: Int32Array;
  count = 0;

  constructor(lines: number) {
    this.lineStart = new Int32Array(lines + 1);
  }

  push(l: number, s: number, e: number, f: number): void {
    if (this.count === this.line.length) {
      const grow = <T extends Int32Array | Uint8Array>(a: T): T => {
        const b = new (a.constructor as new (n: number) => T)(a.length * 2);
        b.set(a);
        return b;
      };
      [this.line, this.start, this.end, this.filled] = [
        grow(this.line),
        grow(this.start),
        grow(this.end),
        grow(this.filled),
      ];
    }
    this.line[this.count] = l;
    this.start[this.count] = s;
    this.end[this.count] = e;
    this.filled[this.count] = f;
    this.count++;
  }
}

/** The runs along rows, or along columns when the grid's columns are staggered. */
function findRuns(mask: Mask, alongColumns: boolean): Runs {
  const { cols, rows, cells } = mask;
  const lines = alongColumns ? cols : rows;
  const length = alongColumns ? rows : cols;
  const [lineStep, cellStep] = alongColumns ? [1, cols] : [cols, 1];
  const runs = new RunList(lines);
  for (let l = 0; l < lines; l++) {
    runs.lineStart[l] = runs.count;
    const base = l * lineStep;
    let runStart = 0;
    let value = cells[base] !== 0 ? 1 : 0;
    for (let i = 1; i < length; i++) {
      const v = cells[base + i * cellStep] !== 0 ? 1 : 0;
      if (v === value) continue;
      runs.push(l, runStart, i, value);
      runStart = i;
      value = v;
    }
    if (length > 0) runs.push(l, runStart, length, value);
  }
  runs.lineStart[lines] = runs.count;
  return runs;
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
  return countRuns(findRuns(mask, alongColumns), alongColumns ? mask.rows : mask.cols, g, mask);
}

/**
 * The shapes of a picture on a plain grid given as the filled runs of each
 * row (flat start, end pairs, in order), `cols` wide.
 */
export function countRowRuns(rows: readonly Int32Array[], cols: number): ShapeCounts {
  const runs = new RunList(rows.length);
  rows.forEach((filled, row) => {
    runs.lineStart[row] = runs.count;
    let at = 0;
    for (let k = 0; k < filled.length; k += 2) {
      if (filled[k]! > at) runs.push(row, at, filled[k]!, 0);
      runs.push(row, filled[k]!, filled[k + 1]!, 1);
      at = filled[k + 1]!;
    }
    if (at < cols) runs.push(row, at, cols, 0);
  });
  runs.lineStart[rows.length] = runs.count;
  return countRuns(runs, cols, { cellW: 1, offset: "none", colParity: 0, rowParity: 0 }, { col: 0, row: 0 });
}

function countRuns(
  runs: Runs,
  length: number,
  g: OffsetGeometry,
  mask: { readonly col: number; readonly row: number },
): ShapeCounts {
  const lines = runs.lineStart.length - 1;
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
