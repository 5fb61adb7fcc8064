import type { FractionalCell } from "../../base/vocabulary";
import type { TransformOp } from "../cells/transform";
import { BackstitchLines, decodeBackstitch, encodeBackstitch } from "../features/objects/backstitch";
import { decodeFractional, encodeFractional, FractionalStitches } from "../features/objects/fractional";
import { sizeAfterTransform } from "../cells/transform";
import { transformIndex } from "../features/cell-maps";

/** Where quarter i of a cell goes under each op. */
const QUARTER_MOVES: Readonly<Record<TransformOp, readonly number[]>> = {
  flipH: [1, 0, 3, 2],
  flipV: [3, 2, 1, 0],
  rotateCW: [1, 2, 3, 0],
  rotateCCW: [3, 0, 1, 2],
  rotate180: [2, 3, 0, 1],
};

/** One cell's part stitches turned with it: quarters move, the two halves swap except for a half turn. */
export function transformFractionalCell(cell: FractionalCell, op: TransformOp): FractionalCell {
  const quarters = [0, 0, 0, 0] as [number, number, number, number];
  QUARTER_MOVES[op].forEach((to, from) => (quarters[to] = cell.quarters[from]));
  const halves = (op === "rotate180" ? [cell.halves[0], cell.halves[1]] : [cell.halves[1], cell.halves[0]]) as [
    number,
    number,
  ];
  return { quarters, halves };
}

/** The part-stitch record after a whole-chart transform; undefined removes it. */
export function transformFractional(value: unknown, op: TransformOp, cols: number, rows: number): object | undefined {
  const move = transformIndex(op, cols, rows);
  const moved = new FractionalStitches();
  for (const [index, cell] of decodeFractional(value, cols, rows).entries())
    moved.set(move(index), transformFractionalCell(cell, op));
  const size = sizeAfterTransform(cols, rows, op);
  return moved.isEmpty() ? undefined : encodeFractional(moved, size.cols, size.rows);
}

/** A half-cell point (x, y) after the op. */
export function transformHalfCellPoint(
  op: TransformOp,
  cols: number,
  rows: number,
  x: number,
  y: number,
): { x: number; y: number } {
  switch (op) {
    case "flipH":
      return { x: 2 * cols - x, y };
    case "flipV":
      return { x, y: 2 * rows - y };
    case "rotateCW":
      return { x: 2 * rows - y, y: x };
    case "rotateCCW":
      return { x: y, y: 2 * cols - x };
    case "rotate180":
      return { x: 2 * cols - x, y: 2 * rows - y };
  }
}

/** The backstitch record after a whole-chart transform, each line normalised again; undefined removes it. */
export function transformBackstitch(value: unknown, op: TransformOp, cols: number, rows: number): object | undefined {
  const moved = new BackstitchLines();
  for (const line of decodeBackstitch(value, cols, rows).lines()) {
    const a = transformHalfCellPoint(op, cols, rows, line.x0, line.y0);
    const b = transformHalfCellPoint(op, cols, rows, line.x1, line.y1);
    moved.add({ x0: a.x, y0: a.y, x1: b.x, y1: b.y, key: line.key });
  }
  const size = sizeAfterTransform(cols, rows, op);
  return moved.isEmpty() ? undefined : encodeBackstitch(moved, size.cols, size.rows);
}
