// Piece cells and chart cells. A piece counts its rows from the first
// worked row and its stitches from its left; a chart counts rows from its
// top. A sideways band's chart turns the piece: its columns are the piece's
// rows and its rows the stitches, and a fold turns one face's lines round.
import type { ConstructionDirection, ConstructionFold } from "./direction";

export interface CellAt {
  readonly row: number;
  readonly col: number;
}

/** The chart's size for a piece of `cols` stitches and `rows` rows: turned for a sideways band. */
export function chartGridSize(
  direction: ConstructionDirection | undefined,
  cols: number,
  rows: number,
): { readonly cols: number; readonly rows: number } {
  return direction?.kind === "sidewaysBand" ? { cols: rows, rows: cols } : { cols, rows };
}

/**
 * A line `line` of `length` as a turning fold leaves it: inside the turned
 * span, [0, k) when the first part shows, else [k, length), with k =
 * length × at rounded halves up, it comes back from the span's other end.
 */
function folded(fold: ConstructionFold | undefined, axis: ConstructionFold["axis"], length: number, line: number) {
  if (!fold?.turn || fold.axis !== axis) return line;
  const k = Math.round(length * fold.at);
  const [lo, hi] = fold.visible === "first" ? [0, k] : [k, length];
  return line >= lo && line < hi ? lo + hi - 1 - line : line;
}

/** The chart cell of stitch `stitch` of piece row `row`, for a piece of `cols` stitches and `rows` rows. */
export function chartCellFor(
  direction: ConstructionDirection | undefined,
  cols: number,
  rows: number,
  row: number,
  stitch: number,
): CellAt {
  if (direction?.kind !== "sidewaysBand")
    return { row: direction?.rowsFrom === "top" ? row : rows - 1 - row, col: stitch };
  const across = direction.stitchesFrom === "top" ? stitch : cols - 1 - stitch;
  return {
    row: folded(direction.fold, "rows", cols, across),
    col: folded(direction.fold, "columns", rows, row),
  };
}

/** The piece cell (row and stitch as `col`) that `chartCellFor` draws at chart cell (`chartRow`, `chartCol`). */
export function pieceCellFor(
  direction: ConstructionDirection | undefined,
  chartCols: number,
  chartRows: number,
  chartRow: number,
  chartCol: number,
): CellAt {
  if (direction?.kind !== "sidewaysBand")
    return { row: direction?.rowsFrom === "top" ? chartRow : chartRows - 1 - chartRow, col: chartCol };
  const across = folded(direction.fold, "rows", chartRows, chartRow);
  return {
    row: folded(direction.fold, "columns", chartCols, chartCol),
    col: direction.stitchesFrom === "top" ? across : chartRows - 1 - across,
  };
}
