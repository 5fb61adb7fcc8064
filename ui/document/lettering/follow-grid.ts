import type { CellRect } from "../../base/vocabulary";
import type { TransformOp } from "../cells/transform";
import type { GridMaps } from "../features/grid-maps";
import { restructureIndex, transformIndex, transformPoint } from "../features/cell-maps";
import type { LetteringNote } from "./note";
import { composeOrientation } from "./orientation";
import type { LetteringRecord } from "./records";

// How lettering follows its cells when the grid is restructured or the
// whole chart is flipped or turned.

/** The note across a restructure: claims on surviving cells move, the rest are dropped. */
export function restructureLetteringNote(note: LetteringNote, maps: GridMaps): LetteringNote {
  return note.remapped(restructureIndex(maps));
}

/** The note across a whole-chart transform. */
export function transformLetteringNote(
  note: LetteringNote,
  op: TransformOp,
  cols: number,
  rows: number,
): LetteringNote {
  return note.remapped(transformIndex(op, cols, rows));
}

/**
 * Records across a restructure: a record survives only when every cell
 * survives and all move by one row and column offset; its box moves by it.
 */
export function restructureLetteringRecords(records: readonly LetteringRecord[], maps: GridMaps): LetteringRecord[] {
  const out: LetteringRecord[] = [];
  for (const record of records) {
    let dc: number | undefined;
    let dr: number | undefined;
    let whole = true;
    const cells = new Uint32Array(record.cells.length);
    record.cells.forEach((index, k) => {
      const r = Math.floor(index / maps.oldCols);
      const c = index - r * maps.oldCols;
      const nr = maps.invRow[r];
      const nc = maps.invCol[c];
      if (nr < 0 || nc < 0 || (dc !== undefined && (nc - c !== dc || nr - r !== dr))) whole = false;
      dc = nc - c;
      dr = nr - r;
      cells[k] = nr * maps.newCols + nc;
    });
    if (!whole) continue;
    const box = { ...record.box, col: record.box.col + (dc ?? 0), row: record.box.row + (dr ?? 0) };
    out.push({ ...record, box, cells });
  }
  return out;
}

/** Cells of a record moved by an index map and re-sorted, with their keys. */
export function movedRecordCells(
  record: LetteringRecord,
  move: (index: number) => number,
): Pick<LetteringRecord, "cells" | "wrote" | "under"> {
  const order = Array.from(record.cells, (index, k) => ({ to: move(index), k })).sort((a, b) => a.to - b.to);
  return {
    cells: Uint32Array.from(order, (o) => o.to),
    wrote: Uint16Array.from(order, (o) => record.wrote[o.k]),
    under: Uint16Array.from(order, (o) => record.under[o.k]),
  };
}

/** The rectangle between a box's two corners after the op, in a cols × rows frame. */
export function transformBox(box: CellRect, op: TransformOp, cols: number, rows: number): CellRect {
  const a = transformPoint(op, cols, rows, box.col, box.row);
  const b = transformPoint(op, cols, rows, box.col + box.cols - 1, box.row + box.rows - 1);
  return {
    col: Math.min(a.col, b.col),
    row: Math.min(a.row, b.row),
    cols: Math.abs(a.col - b.col) + 1,
    rows: Math.abs(a.row - b.row) + 1,
  };
}

/** A record transformed with the grid (or block) it lies in: cells, box and orientation. */
export function transformLetteringRecord(
  record: LetteringRecord,
  op: TransformOp,
  cols: number,
  rows: number,
): LetteringRecord {
  return {
    ...record,
    ...movedRecordCells(record, transformIndex(op, cols, rows)),
    box: transformBox(record.box, op, cols, rows),
    orientation: composeOrientation(record.orientation, op),
  };
}
