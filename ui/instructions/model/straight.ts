import type { CellGrid } from "../../document";
import { buildRuns } from "./runs";
import { chartColumnKeys, chartRowKeys, hasBlank, verifyLine } from "./lines";
import type { ChartCell, ColorRun, EdgeId, InstructionRow } from "./types";
import type { WriterStart } from "./writer";

type Straight = "leftToRight" | "rightToLeft" | "bottomToTop" | "topToBottom";

/** What a writer of straight rows decides; the walking, encoding and proving are shared. */
export interface StraightPlan {
  readonly grid: CellGrid;
  readonly cellStitches: number;
  readonly cellRows: number;
  /** Chart rows worked from the top (else from the bottom); for columns, from the left. */
  readonly fromStart: boolean;
  /** Rows go across chart rows, or up and down chart columns (side to side). */
  readonly across: "rows" | "columns";
  readonly direction: (rowNumber: number) => Straight;
  /** Fields a craft adds to a row. */
  readonly extras?: (rowNumber: number, runs: readonly ColorRun[]) => Partial<InstructionRow>;
  /** Turns chart keys into the keys runs name (filet blocks and spaces); applied when writing and when proving. */
  readonly map?: (key: number) => number;
  /** Count the blanks of every pass, not only the first. */
  readonly blanksEveryPass?: boolean;
}

export interface StraightRows {
  readonly rows: InstructionRow[];
  readonly blanks: number;
  readonly blankRows: number[];
}

const START_EDGE: Readonly<Record<Straight, EdgeId>> = {
  leftToRight: "left",
  rightToLeft: "right",
  bottomToTop: "bottom",
  topToBottom: "top",
};

/**
 * Writes one row per line and pass: reads the line's keys in working
 * order, encodes them as runs of `cellStitches` stitches per cell and
 * proves every row by reading the chart again from its first cell along
 * its direction. Returns all rows or throws.
 */
export function writeStraightRows(plan: StraightPlan): StraightRows {
  const { grid, cellStitches, cellRows } = plan;
  const columns = plan.across === "columns";
  const lines = columns ? grid.cols : grid.rows;
  const length = columns ? grid.rows : grid.cols;
  const keys = new Int32Array(length);
  const scratch = new Uint16Array(length);
  const rows: InstructionRow[] = [];
  const blankRows: number[] = [];
  let blanks = 0;
  let number = 0;
  for (let step = 0; step < lines; step++) {
    const line = plan.fromStart ? step : lines - 1 - step;
    for (let pass = 1; pass <= cellRows; pass++) {
      number++;
      const direction = plan.direction(number);
      const forward = direction === "leftToRight" || direction === "topToBottom";
      if (columns) chartColumnKeys(grid, line, forward, keys);
      else chartRowKeys(grid, line, forward, keys);
      const at = (i: number): ChartCell =>
        columns ? { row: forward ? i : length - 1 - i, col: line } : { row: line, col: forward ? i : length - 1 - i };
      if (hasBlank(keys, length)) {
        blankRows.push(number);
        if (pass === 1 || plan.blanksEveryPass) for (let i = 0; i < length; i++) if (keys[i] === 0) blanks++;
      }
      if (plan.map) for (let i = 0; i < length; i++) keys[i] = plan.map(keys[i]);
      const runs = buildRuns(keys, length, cellStitches);
      const expectedTotal = length * cellStitches;
      const first = at(0);
      const last = at(length - 1);
      const total = verifyLine(grid, { number, runs, first, last, direction, expectedTotal }, cellStitches, scratch, {
        map: plan.map,
      });
      rows.push({
        number,
        direction,
        startEdge: START_EDGE[direction],
        first,
        last,
        runs,
        total,
        expectedTotal,
        verified: true,
        ...(columns ? { chartCol: line } : { chartRow: line }),
        pass,
        ...plan.extras?.(number, runs),
      });
    }
  }
  return { rows, blanks, blankRows };
}

/** Rows across the chart rows, from the bottom unless rows are numbered from the top, in the writer's cell counts. */
export function acrossRows(
  grid: CellGrid,
  start: WriterStart,
  direction: StraightPlan["direction"],
  extras?: StraightPlan["extras"],
): StraightRows {
  return writeStraightRows({
    grid,
    cellStitches: start.cellStitches,
    cellRows: start.cellRows,
    fromStart: start.topDown,
    across: "rows",
    direction,
    extras,
  });
}
