import type { GridOffset } from "../../base/vocabulary";
import type { FractionalView, NoStitchMarks } from "../source/types";
import type { AnyContext2d } from "../tiles/canvas";

/**
 * Where cells are painted: the half-cell boundary k of the chart lies at
 * round(k × cw / 2) − round(originCol × cw) + shiftX in the target, likewise
 * for y. A tile passes its first cell and shift 0; direct painting passes the
 * first visible cell and that cell's device position, so both land on the
 * same pixels as the shared edge rule.
 */
export interface PaintTarget {
  readonly ctx: AnyContext2d;
  readonly cw: number;
  readonly ch: number;
  readonly originCol: number;
  readonly originRow: number;
  readonly shiftX: number;
  readonly shiftY: number;
  readonly offset: GridOffset | "none";
}

/** The parts of a render source the painter reads. */
export interface CellSource {
  readonly cells: Uint16Array;
  readonly cols: number;
  readonly rows: number;
  readonly fractional: FractionalView | null;
  readonly noStitch: NoStitchMarks | null;
}

/**
 * Half-cell edges of a rectangle: entry i is half boundary 2 × first + i,
 * with one extra entry for the half-cell shift of staggered lines.
 */
export function halfEdges(first: number, count: number, size: number, origin: number, shift: number): Int32Array {
  const edges = new Int32Array(2 * count + 2);
  const base = Math.round(origin * size) - shift;
  for (let i = 0; i < edges.length; i++) edges[i] = Math.round(((2 * first + i) * size) / 2) - base;
  return edges;
}
