import { checkCellGrid, type CellGrid, type InstructionSettings, type PaletteEntry } from "../../document";
import { InstructionError } from "../errors";
import { buildColorKey } from "../model/color-key";
import { colorCounts } from "../model/counts";
import { buildRuns, verifyRuns } from "../model/runs";
import type {
  ChartCell,
  EdgeId,
  InstructionResult,
  InstructionRow,
  InstructionWarning,
  RowDirection,
} from "../model/types";
import { CORNER_IDS } from "../model/types";
import type { InstructionWording } from "../wording/build";
import { enWording } from "../wording/en-wording";
import {
  c2cFrame,
  cornerMarkerAt,
  diagonalDirection,
  diagonalLength,
  evenRowsRunForward,
  frameCell,
  planDiagonal,
} from "./geometry";

export interface C2COptions {
  readonly wording?: InstructionWording;
  readonly title?: string;
}

const STEP: Readonly<Partial<Record<RowDirection, readonly [number, number]>>> = {
  upRight: [-1, 1],
  upLeft: [-1, -1],
  downRight: [1, 1],
  downLeft: [1, -1],
};

/**
 * The chart's keys read from `first` along a diagonal direction to the edge
 * of the chart. Verification reads a written row this way, independently of
 * how the writer walked it, so a row whose ends, direction or order are
 * wrong cannot pass.
 */
export function keysAlongDiagonal(grid: CellGrid, first: ChartCell, direction: RowDirection): number[] {
  const into = new Uint16Array(Math.min(grid.rows, grid.cols));
  return Array.from(into.subarray(0, readAlongDiagonal(grid, first, direction, into)));
}

/** `keysAlongDiagonal` into a buffer at least as long as the chart's shorter side; returns the count. */
function readAlongDiagonal(grid: CellGrid, first: ChartCell, direction: RowDirection, into: Uint16Array): number {
  const step = STEP[direction];
  if (!step) throw new RangeError(`Not a diagonal direction: ${direction}`);
  let n = 0;
  for (
    let { row, col } = first;
    row >= 0 && row < grid.rows && col >= 0 && col < grid.cols;
    row += step[0], col += step[1]
  ) {
    into[n++] = grid.cells[row * grid.cols + col];
  }
  return n;
}

function checkSetting<K extends keyof InstructionSettings>(
  settings: InstructionSettings,
  field: K,
  allowed: readonly unknown[],
): void {
  if (!allowed.includes(settings[field])) {
    throw new InstructionError(
      "invalidOption",
      `${field} must be one of ${allowed.join(", ")} (got ${JSON.stringify(settings[field])}).`,
    );
  }
}

/**
 * Corner-to-corner rows: Row 1 is the tile in the start corner, every
 * further row one diagonal, alternating in direction, growing by a tile
 * until it reaches a corner and then shrinking. One chart cell is one tile.
 * Every row is verified against the chart before the result is returned.
 */
export function generateC2C(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: C2COptions = {},
): InstructionResult {
  checkCellGrid(grid);
  checkSetting(settings, "startCorner", CORNER_IDS);
  checkSetting(settings, "leftHanded", [true, false]);
  checkSetting(settings, "c2cTile", ["dc", "hdc", "sc"]);
  checkSetting(settings, "colorNaming", ["letters", "names", "full"]);
  const wording = options.wording ?? enWording();
  const { rows: chartRows, cols: chartCols, cells } = grid;
  const counts = colorCounts(grid);
  const key = buildColorKey(palette, counts, settings.colorNaming, wording);

  const frame = c2cFrame(chartRows, chartCols, settings.startCorner);
  const evenForward = evenRowsRunForward(settings.startCorner, settings.leftHanded);
  const rowCount = chartRows + chartCols - 1;
  const buffer = new Uint16Array(Math.min(chartRows, chartCols));
  const chartKeys = new Uint16Array(buffer.length);
  const rows: InstructionRow[] = [];
  const blankRows: number[] = [];

  for (let index = 0; index < rowCount; index++) {
    const plan = planDiagonal(frame, index, evenForward);
    const number = index + 1;
    // Stepping i by iStep moves f the other way; both map linearly onto the cell array.
    const first = frameCell(frame, plan.iFirst, index - plan.iFirst);
    const rowStep = frame.startRowEdge === "bottom" ? -plan.iStep : plan.iStep;
    const colStep = frame.startSide === "right" ? plan.iStep : -plan.iStep;
    let hasBlank = false;
    for (let n = 0, at = first.row * chartCols + first.col; n < plan.length; n++, at += rowStep * chartCols + colStep) {
      buffer[n] = cells[at];
      if (buffer[n] === 0) hasBlank = true;
    }
    if (hasBlank) blankRows.push(number);
    const runs = buildRuns(buffer, plan.length, 1);
    const lastI = plan.iFirst + (plan.length - 1) * plan.iStep;
    const direction = diagonalDirection(settings.startCorner, plan.forward);
    const expectedTotal = diagonalLength(chartRows, chartCols, index);
    const walked = readAlongDiagonal(grid, first, direction, chartKeys);
    const total = verifyRuns(number, runs, chartKeys, walked, 1, expectedTotal);
    const cornerMarker = cornerMarkerAt(frame, index);
    rows.push({
      number,
      direction,
      startEdge: plan.startEdge,
      first,
      last: frameCell(frame, lastI, index - lastI),
      runs,
      total,
      expectedTotal,
      verified: true,
      phase: plan.phase,
      ...(cornerMarker ? { cornerMarker } : {}),
    });
  }

  const warnings: InstructionWarning[] = [...key.warnings];
  const blanks = counts.get(0) ?? 0;
  if (blanks > 0)
    warnings.push({ code: "emptyCells", message: wording.warnEmptyCells(blanks, blankRows, "c2c"), rows: blankRows });

  // A one-row chart still names the edge a second row would start from.
  const rowTwoStartEdge: EdgeId = rows[1]?.startEdge ?? (evenForward ? frame.startRowEdge : frame.startSide);
  return {
    header: {
      kind: "c2c",
      craft: "c2c",
      title: options.title ?? "",
      settings: {
        ...settings,
        rowOrder: settings.rowOrder ?? "alternating",
        rowNumbering: settings.rowNumbering ?? "bottomUp",
      },
      unit: "tiles",
      chartCols,
      chartRows,
      rowCount,
      colorKey: key.entries,
      stitch: settings.c2cTile,
      cellStitches: 1,
      cellRows: 1,
      c2c: { tile: settings.c2cTile, rowTwoStartEdge, ...(rows[2] ? { rowThreeStartEdge: rows[2].startEdge } : {}) },
    },
    rows,
    warnings,
  };
}
