import type { RenderGrid } from "../source/types";
import { cellIndexAt, cellLeft, cellTop, deviceGeometry, parity } from "./geometry";
import { contentToView, ratioOf, viewToContent, type Point, type Viewport } from "./viewport";

/** The cell under a point and where in it (fx, fy in [0, 1)). */
export interface CellHit {
  col: number;
  row: number;
  fx: number;
  fy: number;
}

/** What a point off the grid finds: no cell, the nearest cell, or the cell it would be in past the grid's edge. */
export type OffGrid = "none" | "clamp" | "beyond";

/**
 * Finds the cell under a view point with the same rounded edges the cells are
 * drawn with, so a click lands on the cell that shows under it. Fills `out`
 * and answers whether the point found a cell (always, off the grid, unless
 * `offGrid` is "none").
 */
export function hitTestCell(
  vp: Viewport,
  grid: RenderGrid,
  x: number,
  y: number,
  out: CellHit,
  offGrid: OffGrid = "none",
): boolean {
  if (grid.cols <= 0 || grid.rows <= 0 || !Number.isFinite(x) || !Number.isFinite(y)) return false;
  // a view without cell size has no cell under any point (and would give NaN indexes)
  if (!(vp.zoom > 0) || !(grid.cellAspect > 0) || !Number.isFinite(vp.zoom)) return false;
  const dpr = ratioOf(vp);
  const p = viewToContent(vp, x, y);
  const m = p.x * dpr;
  const h = p.y * dpr;
  const g = deviceGeometry(vp, grid);
  let col: number;
  let row: number;
  if (g.offset === "columns") {
    col = cellIndexAt(m, g.ox, g.cw);
    row = cellIndexAt(h, g.oy, g.ch, parity(col));
  } else if (g.offset === "rows") {
    row = cellIndexAt(h, g.oy, g.ch);
    col = cellIndexAt(m, g.ox, g.cw, parity(row));
  } else {
    col = cellIndexAt(m, g.ox, g.cw);
    row = cellIndexAt(h, g.oy, g.ch);
  }
  if ((col < 0 || row < 0 || col >= grid.cols || row >= grid.rows) && offGrid !== "beyond") {
    if (offGrid === "none") return false;
    col = Math.min(grid.cols - 1, Math.max(0, col));
    row = Math.min(grid.rows - 1, Math.max(0, row));
  }
  const left = cellLeft(g, col, row);
  const right = cellLeft(g, col + 1, row);
  const top = cellTop(g, row, col);
  const bottom = cellTop(g, row + 1, col);
  const frac = (v: number): number => Math.min(0.999999, Math.max(0, v));
  out.col = col;
  out.row = row;
  out.fx = frac((m - left) / Math.max(1e-9, right - left));
  out.fy = frac((h - top) / Math.max(1e-9, bottom - top));
  return true;
}

/** Continuous cell coordinates of a view point (no edge rounding). */
export function clientPointToCell(vp: Viewport, grid: RenderGrid, x: number, y: number): { col: number; row: number } {
  const p = viewToContent(vp, x, y);
  let col = (p.x - vp.originX) / (vp.zoom * grid.cellAspect);
  let row = (p.y - vp.originY) / vp.zoom;
  if (grid.offset === "columns" && parity(Math.floor(col))) row -= 0.5;
  else if (grid.offset === "rows" && parity(Math.floor(row))) col -= 0.5;
  return { col, row };
}

/** The view point of continuous cell coordinates. */
export function cellToClientPoint(vp: Viewport, grid: RenderGrid, col: number, row: number): Point {
  const a = grid.offset === "rows" && parity(Math.floor(row)) ? 0.5 : 0;
  const b = grid.offset === "columns" && parity(Math.floor(col)) ? 0.5 : 0;
  return contentToView(vp, vp.originX + (col + a) * vp.zoom * grid.cellAspect, vp.originY + (row + b) * vp.zoom);
}

/** The view-space rectangle a cell is drawn in. */
export function cellViewRect(
  vp: Viewport,
  grid: RenderGrid,
  col: number,
  row: number,
): { x: number; y: number; width: number; height: number } {
  const g = deviceGeometry(vp, grid);
  const a = contentToView(vp, cellLeft(g, col, row) / g.dpr, cellTop(g, row, col) / g.dpr);
  const b = contentToView(vp, cellLeft(g, col + 1, row) / g.dpr, cellTop(g, row + 1, col) / g.dpr);
  return { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), width: Math.abs(b.x - a.x), height: Math.abs(b.y - a.y) };
}
