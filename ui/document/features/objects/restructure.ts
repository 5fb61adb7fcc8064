import type { GridMaps } from "../grid-maps";
import { BackstitchLines, decodeBackstitch, encodeBackstitch } from "./backstitch";
import { decodeFractional, encodeFractional, FractionalStitches } from "./fractional";

// Both records are always rewritten across a restructure, from their decoded
// form: a record that could not be read decodes as empty, so the restructure
// removes it (undo puts the stored value back from the feature snapshot).

/** The part-stitch record after a restructure; undefined removes it. */
export function restructureFractional(value: unknown, maps: GridMaps): object | undefined {
  const moved = new FractionalStitches();
  for (const [index, cell] of decodeFractional(value, maps.oldCols, maps.oldRows).entries()) {
    const row = maps.invRow[Math.floor(index / maps.oldCols)];
    const col = maps.invCol[index % maps.oldCols];
    if (row >= 0 && col >= 0) moved.set(row * maps.newCols + col, cell);
  }
  return moved.isEmpty() ? undefined : encodeFractional(moved, maps.newCols, maps.newRows);
}

/**
 * One half-cell coordinate across a restructure: the far edge follows the
 * last old cell (or stays the far edge when that cell went), any other
 * coordinate follows its cell; undefined when its cell was removed.
 */
function moveCoordinate(x: number, oldCount: number, newCount: number, inverse: Int32Array): number | undefined {
  if (x === 2 * oldCount) {
    const last = inverse[oldCount - 1];
    return last >= 0 ? 2 * (last + 1) : 2 * newCount;
  }
  const moved = inverse[Math.floor(x / 2)];
  return moved >= 0 ? 2 * moved + (x % 2) : undefined;
}

/** The backstitch record after a restructure; lines that lose an end are dropped; undefined removes it. */
export function restructureBackstitch(value: unknown, maps: GridMaps): object | undefined {
  const moved = new BackstitchLines();
  for (const line of decodeBackstitch(value, maps.oldCols, maps.oldRows).lines()) {
    const x0 = moveCoordinate(line.x0, maps.oldCols, maps.newCols, maps.invCol);
    const x1 = moveCoordinate(line.x1, maps.oldCols, maps.newCols, maps.invCol);
    const y0 = moveCoordinate(line.y0, maps.oldRows, maps.newRows, maps.invRow);
    const y1 = moveCoordinate(line.y1, maps.oldRows, maps.newRows, maps.invRow);
    if (x0 === undefined || x1 === undefined || y0 === undefined || y1 === undefined) continue;
    moved.add({ x0, y0, x1, y1, key: line.key });
  }
  return moved.isEmpty() ? undefined : encodeBackstitch(moved, maps.newCols, maps.newRows);
}
