// The written rows the instruction and progress panels show: what the
// generator answers for a chart (as a status the panels can word), the
// selected row's movement, and the canvas marks that follow the rows.
import type { Craft } from "../../base/vocabulary";
import {
  backgroundKey,
  blankUnmarkedCount,
  isGarmentPiece,
  noStitchAvailable,
  noStitchOf,
  type Pattern,
  type StartCorner,
} from "../../document";
import {
  generateInstructions,
  InstructionError,
  NO_WRITTEN_ROWS,
  rowLineHelpers,
  type InstructionFormatSetting,
  type InstructionResult,
  type InstructionRow,
  type InstructionWording,
} from "../../instructions";
import type { ProgressRecord, ProgressUnit } from "../../app/progress";
import type { CellPoint, LineHighlight, ProgressOverlay } from "../../render";

export { NO_WRITTEN_ROWS };

/** The chart flag that asks for rows even when every cell holds one colour. */
export const PLAIN_ROWS_KEY = "marrowlace.editor.plainRows";

export type RowsStatus =
  | { readonly kind: "noneForCraft" }
  | { readonly kind: "empty" }
  | { readonly kind: "notYet" }
  | { readonly kind: "shapingSoon"; readonly reason: string }
  | { readonly kind: "error" }
  | { readonly kind: "ok"; readonly result: InstructionResult; readonly lines: readonly string[] };

/**
 * Nothing to write: no cells; shaping marks covering every cell; or (unless
 * the chart is a garment piece or asks for plain rows and has some colour)
 * every cell holding one key that is 0 or the background.
 */
export function isEmptyChart(chart: Pattern): boolean {
  const cells = chart.cells;
  if (cells.length === 0) return true;
  const marks = noStitchOf(chart);
  if (marks && marks.count > 0) return marks.count >= cells.length;
  const coloured = cells.some((key) => key !== 0);
  if (coloured && (isGarmentPiece(chart) || chart.extensions[PLAIN_ROWS_KEY])) return false;
  const first = cells[0] ?? 0;
  return (first === 0 || first === backgroundKey(chart)) && cells.every((key) => key === first);
}

/** A chart of one colour that has some colour and no shaping marks: the flag would get its rows written. */
export function supportsPlainRows(chart: Pattern): boolean {
  if (NO_WRITTEN_ROWS.has(chart.craft) || chart.extensions[PLAIN_ROWS_KEY] || (noStitchOf(chart)?.count ?? 0) > 0)
    return false;
  return isEmptyChart(chart) && chart.cells.some((key) => key !== 0);
}

/** The format the rows are written in: the chart's own, else the user's default (none: the application's preset). */
export const formatInForce = (chart: Pattern, userDefault?: InstructionFormatSetting | null): unknown =>
  chart.instructions.format ?? userDefault ?? undefined;

/**
 * The chart's rows, or why there are none, written in the format in force.
 * Never throws: the chart is left as it is.
 */
export function instructionStatus(
  chart: Pattern,
  wording?: InstructionWording,
  userDefault?: InstructionFormatSetting | null,
): RowsStatus {
  if (NO_WRITTEN_ROWS.has(chart.craft)) return { kind: "noneForCraft" };
  if (isEmptyChart(chart)) return { kind: "empty" };
  try {
    const result = generateInstructions(chart, wording ? { wording } : {});
    const helpers = rowLineHelpers(result, formatInForce(chart, userDefault), wording ? { wording } : {});
    return { kind: "ok", result, lines: result.rows.map((row) => helpers.line(row)) };
  } catch (error) {
    if (error instanceof InstructionError && error.code === "unsupportedCraft") return { kind: "notYet" };
    if (error instanceof InstructionError && error.code === "shapingNotSupported")
      return { kind: "shapingSoon", reason: error.reason ?? "comingSoon" };
    return { kind: "error" };
  }
}

/** A selection inside the rows, or none when it points past them (after an edit removed rows). */
export const selectedRow = (row: number | null, count: number): number | null =>
  row !== null && row >= 0 && row < count ? row : null;

/** The row `by` away; from no selection, forward starts at the first row and back at the last. */
export function stepRow(row: number | null, by: number, count: number): number | null {
  if (count === 0) return null;
  const from = selectedRow(row, count);
  if (from === null) return by > 0 ? 0 : count - 1;
  return Math.min(count - 1, Math.max(0, from + by));
}

/** The cells of one written row, outlined on the canvas: the span ends past its last cell, as line highlights are half-open. */
export function rowHighlight(row: InstructionRow | undefined): LineHighlight | null {
  if (!row) return null;
  const { first, last } = row;
  if (first.row === last.row)
    return { row: first.row, from: Math.min(first.col, last.col), to: Math.max(first.col, last.col) + 1 };
  if (first.col === last.col)
    return { col: first.col, from: Math.min(first.row, last.row), to: Math.max(first.row, last.row) + 1 };
  return null;
}

export const progressUnitFor = (craft: Craft): ProgressUnit => (craft === "c2c" ? "diagonals" : "rows");

const sideways = (rows: readonly InstructionRow[]) =>
  rows.length > 0 && rows.every((row) => row.chartCol !== undefined && row.chartRow === undefined);

/** The worked rows as the renderer marks them: columns for side-to-side rows, diagonals for C2C, chart rows otherwise. */
export function progressOverlay(
  rows: readonly InstructionRow[],
  record: ProgressRecord | null,
  craft: Craft,
  startCorner: StartCorner,
): ProgressOverlay | null {
  if (!record || rows.length === 0) return null;
  const at = (i: number | null) => (i === null ? undefined : rows[i]);
  if (craft === "c2c") {
    return {
      unit: "diagonals",
      startCorner,
      current: at(record.current)?.number ?? null,
      done: new Set(record.done.map((i) => rows[i]?.number ?? i + 1)),
    };
  }
  if (sideways(rows)) {
    return {
      unit: "columns",
      current: at(record.current)?.chartCol ?? null,
      done: new Set(record.done.map((i) => rows[i]?.chartCol ?? i)),
    };
  }
  if (craft === "beadPeyote") {
    const value = (i: number) => (rows[i]?.chartRow ?? i) * 2 + (rows[i]?.columnParity ?? 0);
    return {
      unit: "peyote",
      current: record.current === null ? null : value(record.current),
      done: new Set(record.done.map(value)),
    };
  }
  const value = (i: number) => rows[i]?.chartRow ?? i;
  return {
    unit: "rows",
    current: record.current === null ? null : value(record.current),
    done: new Set(record.done.map(value)),
  };
}

/** The row a tap on a chart cell means: the diagonal through it for C2C, the column's row side to side, else the cell's row. */
export function rowAtCell(
  rows: readonly InstructionRow[],
  cell: CellPoint,
  chart: { readonly cols: number; readonly rows: number },
  craft: Craft,
  startCorner: StartCorner,
): number | null {
  if (craft === "c2c") {
    const fromBottom = startCorner === "bottomLeft" || startCorner === "bottomRight";
    const fromRight = startCorner === "topRight" || startCorner === "bottomRight";
    const number =
      (fromBottom ? chart.rows - 1 - cell.row : cell.row) + (fromRight ? chart.cols - 1 - cell.col : cell.col) + 1;
    const index = rows.findIndex((row) => row.number === number);
    return index < 0 ? null : index;
  }
  if (sideways(rows)) {
    const index = rows.findIndex((row) => row.chartCol === cell.col);
    return index < 0 ? null : index;
  }
  const index = rows.findIndex(
    (row, i) =>
      (row.chartRow ?? i) === cell.row && (row.columnParity === undefined || row.columnParity === cell.col % 2),
  );
  return index < 0 ? null : index;
}

/**
 * How many blank cells "Mark these … as No stitch" would mark: the rows
 * write an empty run, the craft has no-stitch marks, and the chart can be
 * edited. Zero means the offer is not made.
 */
export function blanksToMark(chart: Pattern, result: InstructionResult, editable: boolean): number {
  if (!editable || !noStitchAvailable(chart.craft)) return 0;
  if (!result.rows.some((row) => row.runs.some((run) => run.key === 0))) return 0;
  return blankUnmarkedCount(chart);
}
