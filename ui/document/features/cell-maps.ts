import type { TransformOp } from "../cells/transform";
import type { GridMaps } from "./grid-maps";

/** Where a cell (c, r) of a cols × rows grid lands after the op, in the transformed grid. */
export function transformPoint(
  op: TransformOp,
  cols: number,
  rows: number,
  c: number,
  r: number,
): { col: number; row: number } {
  switch (op) {
    case "flipH":
      return { col: cols - 1 - c, row: r };
    case "flipV":
      return { col: c, row: rows - 1 - r };
    case "rotateCW":
      return { col: rows - 1 - r, row: c };
    case "rotateCCW":
      return { col: r, row: cols - 1 - c };
    case "rotate180":
      return { col: cols - 1 - c, row: rows - 1 - r };
  }
}

/** A cell index's new index after the op (grid sides swap for quarter turns). */
export function transformIndex(op: TransformOp, cols: number, rows: number): (index: number) => number {
  const newCols = op === "rotateCW" || op === "rotateCCW" ? rows : cols;
  return (index) => {
    const r = Math.floor(index / cols);
    const { col, row } = transformPoint(op, cols, rows, index - r * cols, r);
    return row * newCols + col;
  };
}

/** A cell index's new index across a restructure, or undefined when its row or column went. */
export function restructureIndex(maps: GridMaps): (index: number) => number | undefined {
  return (index) => {
    const r = Math.floor(index / maps.oldCols);
    const row = maps.invRow[r];
    const col = maps.invCol[index - r * maps.oldCols];
    return row >= 0 && col >= 0 ? row * maps.newCols + col : undefined;
  };
}

/** The offset (new − old) of the first old index that survives, 0 when none does. */
export function firstSurvivingOffset(inverse: Int32Array): number {
  for (let i = 0; i < inverse.length; i++) if (inverse[i] >= 0) return inverse[i] - i;
  return 0;
}

/**
 * The offset by which old indices from..to−1 (clipped to the old range) move
 * when they all survive as one unbroken run in order; undefined otherwise.
 * An empty span moves by the first surviving offset.
 */
export function runOffset(inverse: Int32Array, from: number, to: number): number | undefined {
  const a = Math.max(0, from);
  const b = Math.min(inverse.length, to);
  if (a >= b) return firstSurvivingOffset(inverse);
  if (inverse[a] < 0) return undefined;
  for (let i = a + 1; i < b; i++) if (inverse[i] !== inverse[i - 1] + 1) return undefined;
  return inverse[a] - a;
}
