import type { GridOffset } from "../../base/vocabulary";
import type { CellPoint } from "./types";

export type { Mask } from "../cells/mask";

/**
 * The chart's cell shape as lettering sees it. Positions are in row units: a
 * row is 1 high and a cell `cellW` wide. Staggering is measured from the
 * anchor's own cell, so cells are numbered relative to the anchor and the
 * parities say whether the anchor's column and row are odd on the chart.
 */
export interface OffsetGeometry {
  readonly cellW: number;
  readonly offset: GridOffset | "none";
  readonly colParity: 0 | 1;
  readonly rowParity: 0 | 1;
}

export function offsetGeometry(
  cellAspect: number | undefined,
  offset: GridOffset | "none" | undefined,
  anchor: CellPoint,
): OffsetGeometry {
  return {
    cellW: typeof cellAspect === "number" && cellAspect > 0 && Number.isFinite(cellAspect) ? cellAspect : 1,
    offset: offset ?? "none",
    colParity: (anchor.col & 1) as 0 | 1,
    rowParity: (anchor.row & 1) as 0 | 1,
  };
}

/** Square cells without staggering, measured from an even anchor. */
export const SQUARE_GEOMETRY: OffsetGeometry = { cellW: 1, offset: "none", colParity: 0, rowParity: 0 };

/** Whether this row (relative to the anchor) is shifted right by half a cell. */
export const rowShifted = (g: OffsetGeometry, row: number): boolean =>
  g.offset === "rows" && ((row + g.rowParity) & 1) === 1;

/** Whether this column (relative to the anchor) is shifted down by half a row. */
export const columnShifted = (g: OffsetGeometry, col: number): boolean =>
  g.offset === "columns" && ((col + g.colParity) & 1) === 1;

/**
 * Calls `visit` with each neighbour of a cell that lies inside a grid of
 * cols × rows whose top-left cell is at (`col0`, `row0`) from the anchor. On
 * staggered grids: the two along the stagger and the two nearest in each
 * shifted line; on plain grids the four edge neighbours and, with
 * `diagonals`, the four corners.
 */
export function forNeighbours(
  g: OffsetGeometry,
  grid: { readonly cols: number; readonly rows: number; readonly col: number; readonly row: number },
  c: number,
  r: number,
  diagonals: boolean,
  visit: (index: number) => void,
): void {
  const at = (dc: number, dr: number) => {
    const nc = c + dc;
    const nr = r + dr;
    if (nc >= 0 && nr >= 0 && nc < grid.cols && nr < grid.rows) visit(nr * grid.cols + nc);
  };
  if (g.offset === "rows") {
    at(-1, 0);
    at(1, 0);
    const lo = rowShifted(g, r + grid.row) ? 0 : -1;
    for (const dr of [-1, 1]) {
      at(lo, dr);
      at(lo + 1, dr);
    }
  } else if (g.offset === "columns") {
    at(0, -1);
    at(0, 1);
    const lo = columnShifted(g, c + grid.col) ? 0 : -1;
    for (const dc of [-1, 1]) {
      at(dc, lo);
      at(dc, lo + 1);
    }
  } else {
    at(-1, 0);
    at(1, 0);
    at(0, -1);
    at(0, 1);
    if (diagonals) {
      at(-1, -1);
      at(1, -1);
      at(-1, 1);
      at(1, 1);
    }
  }
}
