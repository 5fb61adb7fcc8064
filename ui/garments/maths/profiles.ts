// Row profiles: per row, the [start, end) stitch intervals a piece is worked
// in, counted from the left with the end left out, first row at the bottom.
import { roundHalfEven } from "./rounding";

export type Interval = readonly [start: number, end: number];
export type ProfileRow = readonly Interval[];

/** A piece as drafted: the stitches of its first row, its rows and, for a split opening, its first and last row (1-based). */
export interface RowProfile {
  readonly base: number;
  readonly rows: readonly ProfileRow[];
  readonly slit?: readonly [first: number, last: number];
}

/** How one row changed from the row below it. */
export interface ShapingEvent {
  /** The changed row, 1-based. */
  readonly row: number;
  /** The stitches of the row below and of this row. */
  readonly from: number;
  readonly to: number;
  /** How far the first stitch moved right, and the last stitch moved left. */
  readonly leftEdge: number;
  readonly rightEdge: number;
  readonly kind: "split" | "join" | "shape";
}

/** A drafted row with no stitches in one of its intervals. */
export class RowCollapseError extends Error {
  override readonly name = "RowCollapseError";
  constructor(readonly pieceId: string) {
    super(`A row of the ${pieceId} has no stitches.`);
  }
}

/** Throws `RowCollapseError` for the piece when any interval of its rows holds no stitch. */
export function checkRowStitches(pieceId: string, rows: readonly ProfileRow[]): void {
  if (rows.some((row) => row.some(([start, end]) => end <= start))) throw new RowCollapseError(pieceId);
}

/** A plain rectangle: `rows` rows of `width` stitches. */
export function rectangleProfile(width: number, rows: number): RowProfile {
  return { base: width, rows: Array.from({ length: rows }, () => [[0, width] as const]) };
}

function stitchesOf(row: ProfileRow): number {
  return row.reduce((sum, [start, end]) => sum + end - start, 0);
}

/**
 * The intervals shifted so that the leftmost stitch of the piece is column 0, the columns from there to
 * the rightmost stitch, and where each split row inside the slit rows has its second section.
 */
export function normaliseIntervals(
  rows: readonly ProfileRow[],
  slit?: readonly [first: number, last: number],
): { intervals: Interval[][]; cols: number; dividers: { row: number; col: number }[] } {
  const worked = rows.filter((row) => row.length > 0);
  const left = worked.length > 0 ? Math.min(...worked.map((row) => row[0][0])) : 0;
  const right = worked.length > 0 ? Math.max(...worked.map((row) => row[row.length - 1][1])) : 0;
  const intervals = rows.map((row) => row.map(([start, end]): Interval => [start - left, end - left]));
  const dividers: { row: number; col: number }[] = [];
  if (slit) {
    for (let row = slit[0]; row <= slit[1]; row++) {
      const sections = rows[row - 1];
      if (sections?.length === 2) dividers.push({ row, col: sections[1][0] - left });
    }
  }
  return { intervals, cols: right - left, dividers };
}

/** The rows seen from the other side: each row's intervals reversed, [a, b) becoming [width − b, width − a). */
export function mirrorIntervals(rows: readonly ProfileRow[], width: number): Interval[][] {
  return rows.map((row) => [...row].reverse().map(([start, end]): Interval => [width - end, width - start]));
}

/** Every row that differs from the row below it: split into more sections, joined into fewer, or shaped. */
export function shapingEvents(rows: readonly ProfileRow[]): ShapingEvent[] {
  const events: ShapingEvent[] = [];
  const firstStart = (row: ProfileRow) => row[0]?.[0] ?? 0;
  const lastEnd = (row: ProfileRow) => row[row.length - 1]?.[1] ?? 0;
  for (let i = 1; i < rows.length; i++) {
    const [below, row] = [rows[i - 1], rows[i]];
    const [from, to] = [stitchesOf(below), stitchesOf(row)];
    const leftEdge = firstStart(row) - firstStart(below);
    const rightEdge = lastEnd(below) - lastEnd(row);
    const kind =
      row.length > below.length
        ? "split"
        : row.length < below.length
          ? "join"
          : from !== to || leftEdge !== 0 || rightEdge !== 0
            ? "shape"
            : undefined;
    if (kind) events.push({ row: i + 1, from, to, leftEdge, rightEdge, kind });
  }
  return events;
}

/**
 * The cell of a point given in inches (x across from the centre column, y up from the bottom): the row
 * rounded half to even and kept within 1 … rows, the column floored and kept within 0 … cols − 1.
 */
export function landmarkCell(
  x: number,
  y: number,
  centreCol: number,
  spi: number,
  rpi: number,
  cols: number,
  rows: number,
): { row: number; col: number } {
  const row = Math.min(rows, Math.max(1, roundHalfEven(y * rpi)));
  const col = Math.min(cols - 1, Math.max(0, Math.floor(centreCol + x * spi)));
  return { row, col };
}
