import { clientPointToCell, type CellHit, type CellPoint } from "../../render";
import type { EditorCore } from "../controller/core";

/** The cell under a client point with the position inside it, or null off the chart (or without a renderer). */
export function hitAt(core: EditorCore, x: number, y: number): CellHit | null {
  return core.renderer?.cellAtClientPoint(x, y) ?? null;
}

export function cellAtClientPoint(core: EditorCore, x: number, y: number): CellPoint | null {
  const hit = hitAt(core, x, y);
  return hit ? { col: hit.col, row: hit.row } : null;
}

/**
 * The cell a client point would be in, also outside the grid: the point is
 * scaled from the canvas rectangle to the view and converted with the grid's
 * cell aspect and offset rows or columns, then floored.
 */
export function outsideCell(core: EditorCore, x: number, y: number): CellPoint | null {
  const r = core.renderer;
  if (!r) return null;
  const vp = r.getViewport();
  const rect = core.hooks.getCanvasRect?.();
  const kx = rect && rect.width > 0 ? vp.width / rect.width : 1;
  const ky = rect && rect.height > 0 ? vp.height / rect.height : 1;
  const p = clientPointToCell(vp, core.pattern.grid, (x - (rect?.left ?? 0)) * kx, (y - (rect?.top ?? 0)) * ky);
  return { col: Math.floor(p.col), row: Math.floor(p.row) };
}
