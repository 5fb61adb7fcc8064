/**
 * What a chart costs to work: runs along the worked lines (rows, or
 * diagonals for corner-to-corner), colour changes, areas of one colour and
 * the bobbins and ends they need, counted the way each craft counts them.
 */
import type { Craft, GridOffset } from "../../base/vocabulary";
import { adjacencyMode, cellNeighbours, type CellGrid, type StartCorner } from "../../document";

export interface CountingRule {
  readonly colorChanges: boolean;
  readonly bobbins: boolean;
  readonly ends: "areas" | "colors" | null;
  readonly stitchesOnTheirOwn: boolean;
}

const rule = (
  colorChanges: boolean,
  bobbins: boolean,
  ends: CountingRule["ends"],
  stitchesOnTheirOwn: boolean,
): CountingRule => ({ colorChanges, bobbins, ends, stitchesOnTheirOwn });
const INTARSIA = rule(true, true, "areas", false);
const STRANDED = rule(true, false, "colors", false);
const BEADED = rule(true, false, null, false);
const NONE = rule(false, false, null, false);
const ALONE = rule(false, false, null, true);

const RULES: Record<Craft, CountingRule> = {
  c2c: INTARSIA,
  graphghan: INTARSIA,
  tunisian: INTARSIA,
  knitIntarsia: INTARSIA,
  tapestry: STRANDED,
  knitStranded: STRANDED,
  beadLoom: BEADED,
  beadPeyote: BEADED,
  beadBrick: BEADED,
  weaving: BEADED,
  grannyPixel: BEADED,
  mosaicOverlay: NONE,
  mosaicInset: NONE,
  filet: NONE,
  crossStitch: ALONE,
  diamondPainting: ALONE,
};

export function countingRule(craft: Craft | undefined): CountingRule | null {
  return craft ? RULES[craft] : null;
}

export interface ChartMetrics {
  readonly stitched: number;
  readonly colors: number;
  readonly runs: number;
  readonly runsOfOne: number;
  readonly runsOfTwo: number;
  readonly joins: number;
  readonly workedRows: number;
  readonly joinsPerRow: number;
  readonly shape: "rows" | "diagonals";
  readonly areas: number;
  readonly bobbinsMax: number;
  readonly endsToWeaveIn: number | null;
  readonly counts: CountingRule | null;
}

export interface WorkedLines {
  /** Every cell index once, line after line, each line in working order. */
  readonly order: Int32Array;
  /** Where each line starts in `order`, and one more entry for the end. */
  readonly starts: Int32Array;
  readonly shape: "rows" | "diagonals";
}

/**
 * The worked lines: rows from the start corner's side, each read left to
 * right; for corner-to-corner the diagonals, stepping away from the start
 * corner.
 */
export function workedLines(
  cols: number,
  rows: number,
  craft?: Craft,
  startCorner: StartCorner = "bottomRight",
): WorkedLines {
  const bottom = startCorner === "bottomLeft" || startCorner === "bottomRight";
  const order = new Int32Array(cols * rows);
  if (craft !== "c2c") {
    const starts = new Int32Array(rows + 1);
    for (let n = 0, p = 0; n < rows; n++) {
      starts[n] = p;
      const row = bottom ? rows - 1 - n : n;
      for (let c = 0; c < cols; c++) order[p++] = row * cols + c;
    }
    starts[rows] = order.length;
    return { order, starts, shape: "rows" };
  }
  const right = startCorner === "bottomRight" || startCorner === "topRight";
  const lines = cols + rows - 1;
  const starts = new Int32Array(lines + 1);
  let p = 0;
  for (let n = 0; n < lines; n++) {
    starts[n] = p;
    for (let o = Math.max(0, n - (cols - 1)); o <= Math.min(n, rows - 1); o++) {
      const row = bottom ? rows - 1 - o : o;
      const col = right ? cols - 1 - (n - o) : n - o;
      order[p++] = row * cols + col;
    }
  }
  starts[lines] = p;
  return { order, starts, shape: "diagonals" };
}

const EDGE_STEPS = cellNeighbours(undefined, "edge", 0, 0);

/** Area labels (1-based) of the connected areas of one non-zero key; 0 for empty cells. */
export function areaLabels(grid: CellGrid, offset?: GridOffset): { labels: Int32Array; count: number } {
  const { cols, rows, cells } = grid;
  const labels = new Int32Array(cells.length);
  const stack = new Int32Array(cells.length);
  const mode = adjacencyMode(offset);
  const square = mode === "edge";
  let count = 0;
  for (let start = 0; start < cells.length; start++) {
    if (cells[start] === 0 || labels[start] !== 0) continue;
    const key = cells[start];
    labels[start] = ++count;
    let top = 0;
    stack[top++] = start;
    while (top > 0) {
      const i = stack[--top];
      const row = (i / cols) | 0;
      const col = i - row * cols;
      const steps = square ? EDGE_STEPS : cellNeighbours(offset, mode, row, col);
      for (let s = 0; s < steps.length; s++) {
        const r = row + steps[s][0];
        const c = col + steps[s][1];
        if (r < 0 || r >= rows || c < 0 || c >= cols) continue;
        const j = r * cols + c;
        if (labels[j] === 0 && cells[j] === key) {
          labels[j] = count;
          stack[top++] = j;
        }
      }
    }
  }
  return { labels, count };
}

export function measureChart(grid: CellGrid, lines: WorkedLines, craft?: Craft, offset?: GridOffset): ChartMetrics {
  const { cells } = grid;
  const used = new Set<number>();
  let stitched = 0;
  for (const k of cells) {
    if (k !== 0) {
      stitched++;
      used.add(k);
    }
  }
  const { labels, count: areas } = areaLabels(grid, offset);
  const seenOnLine = new Int32Array(areas + 1);
  let runs = 0;
  let runsOfOne = 0;
  let runsOfTwo = 0;
  let joins = 0;
  let workedRows = 0;
  let bobbinsMax = 0;
  const { order, starts } = lines;
  for (let n = 0; n + 1 < starts.length; n++) {
    let lineRuns = 0;
    let bobbins = 0;
    for (let p = starts[n]; p < starts[n + 1]; ) {
      const key = cells[order[p]];
      let q = p;
      while (q < starts[n + 1] && cells[order[q]] === key) {
        const label = labels[order[q]];
        if (label !== 0 && seenOnLine[label] !== n + 1) {
          seenOnLine[label] = n + 1;
          bobbins++;
        }
        q++;
      }
      if (key !== 0) {
        lineRuns++;
        if (q - p === 1) runsOfOne++;
        else if (q - p === 2) runsOfTwo++;
      }
      p = q;
    }
    if (lineRuns > 0) {
      runs += lineRuns;
      joins += lineRuns - 1;
      workedRows++;
    }
    bobbinsMax = Math.max(bobbinsMax, bobbins);
  }
  const counts = countingRule(craft);
  const endsToWeaveIn = counts?.ends === "areas" ? areas * 2 : counts?.ends === "colors" ? used.size * 2 : null;
  return {
    stitched,
    colors: used.size,
    runs,
    runsOfOne,
    runsOfTwo,
    joins,
    workedRows,
    joinsPerRow: workedRows === 0 ? 0 : joins / workedRows,
    shape: lines.shape,
    areas,
    bobbinsMax,
    endsToWeaveIn,
    counts,
  };
}
