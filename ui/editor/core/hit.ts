import type { CellHit, CellPoint, OffGrid } from "../../render";
import type { EditorCore } from "./core";

/** The cell under a client point with the position inside it; off the grid null, unless `offGrid` says otherwise (null without a renderer). */
export function hitAt(core: EditorCore, x: number, y: number, offGrid: OffGrid = "none"): CellHit | null {
  return core.renderer?.cellAtClientPoint(x, y, { offGrid }) ?? null;
}

export function cellAtClientPoint(core: EditorCore, x: number, y: number): CellPoint | null {
  const hit = hitAt(core, x, y);
  return hit ? { col: hit.col, row: hit.row } : null;
}
