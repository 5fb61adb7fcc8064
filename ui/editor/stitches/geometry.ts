// Which part of a cell a pointer position means: the quadrant of a part
// stitch and the half-cell lattice point a backstitch line ends on.
import type { Quadrant } from "../../document";
import type { LatticePoint } from "../core/stitch-state";

/** 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; the middle of a cell counts as right and bottom. */
export function quadrantAt(fx: number, fy: number): Quadrant {
  const right = fx >= 0.5;
  if (fy >= 0.5) return right ? 2 : 3;
  return right ? 1 : 0;
}

/** The lattice point nearest a position in cells, clamped to the chart's edges. */
export function latticePointAt(
  col: number,
  row: number,
  fx: number,
  fy: number,
  cols: number,
  rows: number,
): LatticePoint {
  const snap = (v: number, max: number): number => Math.min(max, Math.max(0, Math.round(2 * v)));
  return { x: snap(col + fx, 2 * cols), y: snap(row + fy, 2 * rows) };
}

export const samePoint = (a: LatticePoint, b: LatticePoint): boolean => a.x === b.x && a.y === b.y;
