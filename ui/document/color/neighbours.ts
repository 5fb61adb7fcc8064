import type { GridOffset } from "../../base/vocabulary";

export type AdjacencyMode = "edge" | "all";

/** A neighbour as (row step, column step). */
export type NeighbourStep = readonly [number, number];

const EDGE: readonly NeighbourStep[] = [
  [-1, 0],
  [1, 0],
  [0, -1],
  [0, 1],
];
const ALL: readonly NeighbourStep[] = [...EDGE, [-1, -1], [-1, 1], [1, -1], [1, 1]];
const COLUMNS_EVEN: readonly NeighbourStep[] = [...EDGE, [-1, -1], [-1, 1]];
const COLUMNS_ODD: readonly NeighbourStep[] = [...EDGE, [1, -1], [1, 1]];
const ROWS_EVEN: readonly NeighbourStep[] = [...EDGE, [-1, -1], [1, -1]];
const ROWS_ODD: readonly NeighbourStep[] = [...EDGE, [-1, 1], [1, 1]];

/** The cells that touch (row, col) on a square or staggered grid. */
export function cellNeighbours(
  offset: GridOffset | "none" | undefined,
  mode: AdjacencyMode,
  row: number,
  col: number,
): readonly NeighbourStep[] {
  if (mode === "edge") return EDGE;
  if (offset === "columns") return col % 2 === 0 ? COLUMNS_EVEN : COLUMNS_ODD;
  if (offset === "rows") return row % 2 === 0 ? ROWS_EVEN : ROWS_ODD;
  return ALL;
}

export function adjacencyMode(offset: GridOffset | "none" | undefined): AdjacencyMode {
  return offset === "columns" || offset === "rows" ? "all" : "edge";
}
