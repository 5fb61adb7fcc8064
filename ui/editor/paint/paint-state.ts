import type { CellPoint } from "../../render";
import type { EditorController } from "../controller/controller";

interface LastPainted {
  readonly cell: CellPoint;
  /** The grid record the cell belongs to; a grid change replaces it, so the cell is forgotten. */
  readonly grid: object;
}

const lastPaintedOf = new WeakMap<EditorController, LastPainted>();

/** The cell the last stroke ended on, while the grid is the one it was painted on; Shift-strokes start from it. */
export function lastPainted(ctl: EditorController): CellPoint | null {
  const last = lastPaintedOf.get(ctl);
  return last && last.grid === ctl.pattern.grid ? last.cell : null;
}

export function setLastPainted(ctl: EditorController, cell: CellPoint): void {
  const { cols, rows } = ctl.pattern.grid;
  if (cell.col < 0 || cell.row < 0 || cell.col >= cols || cell.row >= rows) return;
  lastPaintedOf.set(ctl, { cell: { col: cell.col, row: cell.row }, grid: ctl.pattern.grid });
}
