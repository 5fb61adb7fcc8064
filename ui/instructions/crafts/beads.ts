import type { CellGrid, InstructionSettings, PaletteEntry } from "../../document";
import { InstructionError } from "../errors";
import { chartRowKeys, hasBlank, verifyLine } from "../model/lines";
import { buildRuns, rowDirection } from "../model/runs";
import { acrossRows } from "../model/straight";
import type { InstructionHeader, InstructionResult, InstructionRow } from "../model/types";
import {
  blankWarnings,
  filledSettings,
  headerBase,
  startWriter,
  type WriterStart,
  type WriterOptions,
} from "../model/writer";

/** Beads of a chart: every cell that is not blank, times the beads and rows a cell stands for. */
const totalBeads = (grid: CellGrid, start: WriterStart) =>
  (grid.cols * grid.rows - (start.counts.get(0) ?? 0)) * start.cellStitches * start.cellRows;

function beadHeader(
  grid: CellGrid,
  settings: InstructionSettings,
  start: WriterStart,
  rows: readonly InstructionRow[],
) {
  return {
    ...headerBase(grid, start, rows.length),
    settings: filledSettings(settings),
    unit: "beads",
    stitch: "bead",
  } as const satisfies Partial<InstructionHeader>;
}

const straightBeadRows = (grid: CellGrid, settings: InstructionSettings, start: WriterStart) =>
  acrossRows(grid, start, (n) => rowDirection(n, settings.rowOrder ?? "alternating", settings.leftHanded === true));

/** Loom work (and square stitch, its alternating form without a warp). */
export function generateBeadLoom(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: WriterOptions = {},
): InstructionResult {
  const start = startWriter(grid, palette, settings, options);
  const { rows, blanks, blankRows } = straightBeadRows(grid, settings, start);
  const beadsPerRow = grid.cols * start.cellStitches;
  return {
    header: {
      ...beadHeader(grid, settings, start, rows),
      kind: "beads",
      craft: "beadLoom",
      beads: {
        beadsPerRow,
        warpThreads: beadsPerRow + 1,
        totalBeads: totalBeads(grid, start),
        needsWarp: (settings.rowOrder ?? "alternating") !== "alternating",
      },
    },
    rows,
    warnings: blankWarnings(start, blanks, blankRows, "beads"),
  };
}

/**
 * Brick stitch: one row per chart row. Every row after the first puts one
 * bead onto the edge thread, at the end the chart row's place gives, so
 * the straight edge of the chart keeps its width.
 */
export function generateBrick(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: WriterOptions = {},
): InstructionResult {
  const start = startWriter(grid, palette, settings, options);
  const { rows, blanks, blankRows } = straightBeadRows(grid, settings, start);
  const edged = rows.map(
    (row): InstructionRow =>
      row.number > 1 && grid.cols > 1 ? { ...row, edgeBead: row.chartRow! % 2 === 1 ? "right" : "left" } : row,
  );
  const beadsPerRow = grid.cols * start.cellStitches;
  return {
    header: {
      ...beadHeader(grid, settings, start, edged),
      kind: "brick",
      craft: "beadBrick",
      brick: { foundationBeads: beadsPerRow, beadsPerRow, totalBeads: totalBeads(grid, start) },
    },
    rows: edged,
    warnings: blankWarnings(start, blanks, blankRows, "brick"),
  };
}

/**
 * Flat peyote: a chart row is two worked rows, one per column parity (the
 * odd columns first when rows count from the bottom). Rows 1 and 2 are
 * strung together as the start string, the whole first chart row.
 */
export function generatePeyote(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: WriterOptions = {},
): InstructionResult {
  if (options.cellRows !== undefined && options.cellRows !== 1) {
    throw new InstructionError(
      "invalidOption",
      `Peyote works both column parities of a chart row before moving up, so a chart row is already two worked rows: cellRows must be 1 (got ${String(options.cellRows)}).`,
    );
  }
  const start = startWriter(grid, palette, settings, options);
  const { cellStitches } = start;
  const order = settings.rowOrder ?? "alternating";
  const leftHanded = settings.leftHanded === true;
  const keys = new Int32Array(grid.cols);
  const scratch = new Uint16Array(grid.cols);
  const rows: InstructionRow[] = [];
  const blankRows: number[] = [];
  let blanks = 0;
  let number = 0;
  const parities = start.topDown ? ([0, 1] as const) : ([1, 0] as const);
  for (let step = 0; step < grid.rows; step++) {
    const chartRow = start.topDown ? step : grid.rows - 1 - step;
    for (const parity of parities) {
      const cells = parity === 0 ? Math.ceil(grid.cols / 2) : Math.floor(grid.cols / 2);
      if (cells === 0) continue;
      number++;
      const direction = rowDirection(number, order, leftHanded);
      const forward = direction === "leftToRight";
      const lastOfParity = parity + 2 * (cells - 1);
      const colAt = (i: number) => (forward ? parity + 2 * i : lastOfParity - 2 * i);
      for (let i = 0; i < cells; i++) keys[i] = grid.cells[chartRow * grid.cols + colAt(i)];
      if (hasBlank(keys, cells)) {
        blankRows.push(number);
        for (let i = 0; i < cells; i++) if (keys[i] === 0) blanks++;
      }
      const runs = buildRuns(keys, cells, cellStitches);
      const first = { row: chartRow, col: colAt(0) };
      const last = { row: chartRow, col: colAt(cells - 1) };
      const expectedTotal = cells * cellStitches;
      const total = verifyLine(grid, { number, runs, first, last, direction, expectedTotal }, cellStitches, scratch, {
        stride: 2,
      });
      rows.push({
        number,
        direction,
        startEdge: forward ? "left" : "right",
        first,
        last,
        runs,
        total,
        expectedTotal,
        verified: true,
        chartRow,
        pass: 1,
        columnParity: parity,
      });
    }
  }
  // The start string: the whole first chart row, strung in Row 1's direction.
  const firstRow = start.topDown ? 0 : grid.rows - 1;
  const stringDirection = rows[0].direction as "leftToRight" | "rightToLeft";
  chartRowKeys(grid, firstRow, stringDirection === "leftToRight", keys);
  const startRuns = buildRuns(keys, grid.cols, cellStitches);
  const stringEnds = [0, grid.cols - 1].map((col) => ({ row: firstRow, col }));
  const [stringFirst, stringLast] = stringDirection === "leftToRight" ? stringEnds : stringEnds.reverse();
  const startBeads = grid.cols * cellStitches;
  verifyLine(
    grid,
    {
      number: 1,
      runs: startRuns,
      first: stringFirst,
      last: stringLast,
      direction: stringDirection,
      expectedTotal: startBeads,
    },
    cellStitches,
    scratch,
  );
  return {
    header: {
      ...beadHeader(grid, settings, start, rows),
      kind: "peyote",
      craft: "beadPeyote",
      peyote: {
        count: grid.cols % 2 === 0 ? "even" : "odd",
        startBeads,
        startRuns,
        longRowBeads: Math.ceil(grid.cols / 2) * cellStitches,
        shortRowBeads: Math.floor(grid.cols / 2) * cellStitches,
        totalBeads: totalBeads(grid, start),
      },
    },
    rows,
    warnings: blankWarnings(start, blanks, blankRows, "peyote"),
  };
}
