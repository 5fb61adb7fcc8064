import type { CellGrid } from "../../document";
import { InstructionVerificationError } from "../errors";
import { verifyRuns } from "./runs";
import type { ChartCell, ColorRun, RowDirection } from "./types";

/** The directions a straight row can read in, as a step in (row, column). */
const STRAIGHT: Readonly<Partial<Record<RowDirection, readonly [number, number]>>> = {
  leftToRight: [0, 1],
  rightToLeft: [0, -1],
  bottomToTop: [-1, 0],
  topToBottom: [1, 0],
};

export const opposite = (direction: "leftToRight" | "rightToLeft"): "leftToRight" | "rightToLeft" =>
  direction === "leftToRight" ? "rightToLeft" : "leftToRight";

/**
 * Reads the chart from `first` in `direction`, every `stride`th cell, to the
 * chart edge, into `into`; returns how many cells it read and where it
 * stopped. This is the verifying read: it knows nothing of how a writer
 * walked its rows, so a row with the wrong ends, direction or order fails.
 */
export function walkChart(
  grid: CellGrid,
  first: ChartCell,
  direction: RowDirection,
  stride: number,
  into: Uint16Array,
): { count: number; last: ChartCell } {
  const step = STRAIGHT[direction];
  if (!step) throw new RangeError(`Not a straight direction: ${direction}`);
  let count = 0;
  let last = first;
  for (
    let { row, col } = first;
    row >= 0 && row < grid.rows && col >= 0 && col < grid.cols;
    row += step[0] * stride, col += step[1] * stride
  ) {
    if (count >= into.length) throw new RangeError("walkChart: buffer too short");
    into[count++] = grid.cells[row * grid.cols + col];
    last = { row, col };
  }
  return { count, last };
}

/** The keys of a chart row in working order, read by index arithmetic (the writing read). */
export function chartRowKeys(
  grid: CellGrid,
  chartRow: number,
  leftToRight: boolean,
  into: Int32Array | Uint16Array,
): number {
  const start = chartRow * grid.cols;
  for (let i = 0; i < grid.cols; i++) into[i] = grid.cells[start + (leftToRight ? i : grid.cols - 1 - i)];
  return grid.cols;
}

/** The keys of a chart column in working order. */
export function chartColumnKeys(
  grid: CellGrid,
  chartCol: number,
  topToBottom: boolean,
  into: Int32Array | Uint16Array,
): number {
  for (let i = 0; i < grid.rows; i++)
    into[i] = grid.cells[(topToBottom ? i : grid.rows - 1 - i) * grid.cols + chartCol];
  return grid.rows;
}

/** A row's runs as the writer encoded them, and the cells it says it starts and ends on. */
export interface LineToVerify {
  readonly number: number;
  readonly runs: readonly ColorRun[];
  readonly first: ChartCell;
  readonly last: ChartCell;
  readonly direction: RowDirection;
  readonly expectedTotal: number;
}

/**
 * Proves a straight row: the chart read from its first cell along its
 * direction (every `stride`th cell) must stop on its last cell and hold
 * exactly its runs. Returns the total. `map` turns chart keys into the
 * keys runs name (filet blocks and spaces).
 */
export function verifyLine(
  grid: CellGrid,
  line: LineToVerify,
  cellStitches: number,
  scratch: Uint16Array,
  options: { readonly stride?: number; readonly map?: (key: number) => number } = {},
): number {
  const { count, last } = walkChart(grid, line.first, line.direction, options.stride ?? 1, scratch);
  if (last.row !== line.last.row || last.col !== line.last.col) {
    throw new InstructionVerificationError(
      "totalMismatch",
      line.number,
      `the row reads to the chart edge at (${last.row}, ${last.col}), not at its last cell`,
    );
  }
  const map = options.map;
  const keys = map ? Int32Array.from(scratch.subarray(0, count), map) : scratch;
  return verifyRuns(line.number, line.runs, keys, count, cellStitches, line.expectedTotal);
}

/** Whether any of the first `length` keys is blank. */
export function hasBlank(keys: ArrayLike<number>, length: number): boolean {
  for (let i = 0; i < length; i++) if (keys[i] === 0) return true;
  return false;
}
