import type { Pattern } from "../../document";
import type { CellPoint } from "../../render";
import type { ToolsSlice } from "../core/slices";

/** The cell the last stroke ended on, while the grid is the one it was painted on; Shift-strokes start from it. */
export function lastPainted(tools: ToolsSlice, pattern: Pattern): CellPoint | null {
  const last = tools.lastPainted;
  return last && last.grid === pattern.grid ? last.cell : null;
}

/** Remembers where a stroke ended; a cell off the grid is not remembered. */
export function setLastPainted(tools: ToolsSlice, pattern: Pattern, cell: CellPoint): void {
  const { cols, rows } = pattern.grid;
  if (cell.col < 0 || cell.row < 0 || cell.col >= cols || cell.row >= rows) return;
  tools.lastPainted = { cell: { col: cell.col, row: cell.row }, grid: pattern.grid };
}
