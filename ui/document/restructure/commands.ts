import { composeEdits } from "../edits/composite";
import { selectionEdit } from "../edits/selection-edit";
import type { DocumentCommand, DocumentEdit, DocumentState } from "../edits/types";
import { CoreError } from "../pattern/errors";
import { checkInteger } from "../pattern/argument-checks";
import { invertIndexMap, type GridMaps } from "../features/grid-maps";
import { checkGridSize } from "../pattern/checks";
import { GridRestructureEdit } from "./grid-edit";

export interface CanvasDeltas {
  readonly top?: number;
  readonly bottom?: number;
  readonly left?: number;
  readonly right?: number;
}

/** New index → old index for a side that grows or shrinks by `before` and `after` (negative cuts). */
function shiftMap(oldLength: number, before: number, after: number): Int32Array {
  const map = new Int32Array(oldLength + before + after);
  for (let i = 0; i < map.length; i++) {
    const old = i - before;
    map[i] = old >= 0 && old < oldLength ? old : -1;
  }
  return map;
}

function insertMap(oldLength: number, at: number, count: number): Int32Array {
  return Int32Array.from({ length: oldLength + count }, (_, i) => (i < at ? i : i < at + count ? -1 : i - count));
}

function deleteMap(oldLength: number, at: number, count: number): Int32Array {
  return Int32Array.from({ length: oldLength - count }, (_, i) => (i < at ? i : i + count));
}

/**
 * The common end of every restructure: the new size is checked before
 * anything changes, the edit applied, and a selection cleared with it.
 */
function restructure(state: DocumentState, rowMap: Int32Array, colMap: Int32Array) {
  const { pattern } = state;
  const { cols, rows } = pattern.grid;
  checkGridSize(colMap.length, rowMap.length);
  const maps: GridMaps = {
    oldCols: cols,
    oldRows: rows,
    newCols: colMap.length,
    newRows: rowMap.length,
    rowMap,
    colMap,
    invRow: invertIndexMap(rowMap, rows),
    invCol: invertIndexMap(colMap, cols),
  };
  const edit = new GridRestructureEdit(
    pattern.grid,
    { ...pattern.grid, cols: colMap.length, rows: rowMap.length },
    maps,
    pattern,
  );
  edit.reapply(state);
  return withSelectionCleared(state, edit);
}

/** An applied structural edit, with an applied clearing of the selection when there is one. */
export function withSelectionCleared(state: DocumentState, edit: DocumentEdit): DocumentEdit {
  if (!state.selection) return edit;
  const clear = selectionEdit(state.selection, undefined);
  clear.reapply(state);
  return composeEdits(edit, clear)!;
}

const identity = (length: number) => Int32Array.from({ length }, (_, i) => i);

export interface ResizeCanvasCommand extends DocumentCommand {
  readonly type: "resizeCanvas";
  readonly deltas: Required<CanvasDeltas>;
}

/** Grows (positive) or cuts (negative) each side; all zero changes nothing. */
export function resizeCanvas(deltas: CanvasDeltas): ResizeCanvasCommand {
  const d = { top: deltas.top ?? 0, bottom: deltas.bottom ?? 0, left: deltas.left ?? 0, right: deltas.right ?? 0 };
  return {
    type: "resizeCanvas",
    label: "Resize canvas",
    deltas: d,
    apply(state) {
      for (const side of ["top", "bottom", "left", "right"] as const) checkInteger(side, d[side]);
      if (d.top === 0 && d.bottom === 0 && d.left === 0 && d.right === 0) return undefined;
      const { cols, rows } = state.pattern.grid;
      const newCols = cols + d.left + d.right;
      const newRows = rows + d.top + d.bottom;
      checkGridSize(newCols, newRows);
      return restructure(state, shiftMap(rows, d.top, d.bottom), shiftMap(cols, d.left, d.right));
    },
  };
}

type LineType = "insertRows" | "deleteRows" | "insertCols" | "deleteCols";

export interface LineCommand extends DocumentCommand {
  readonly type: LineType;
  readonly at: number;
  readonly count: number;
}

const LINE_LABELS: Readonly<Record<LineType, string>> = {
  insertRows: "Insert rows",
  deleteRows: "Delete rows",
  insertCols: "Insert columns",
  deleteCols: "Delete columns",
};

function lineCommand(type: LineType, at: number, count: number): LineCommand {
  return {
    type,
    label: LINE_LABELS[type],
    at,
    count,
    apply(state) {
      checkInteger("at", at, 0);
      checkInteger("count", count, 1);
      const { cols, rows } = state.pattern.grid;
      const ofRows = type.endsWith("Rows");
      const n = ofRows ? rows : cols;
      const inserting = type.startsWith("insert");
      if (inserting ? at > n : at + count > n) {
        throw new CoreError("INVALID_ARGUMENT", `${type}: range ${at}..${at + count} is outside 0..${n}.`, {
          at,
          count,
          n,
        });
      }
      const map = inserting ? insertMap(n, at, count) : deleteMap(n, at, count);
      return ofRows ? restructure(state, map, identity(cols)) : restructure(state, identity(rows), map);
    },
  };
}

export const insertRows = (at: number, count = 1): LineCommand => lineCommand("insertRows", at, count);
export const deleteRows = (at: number, count = 1): LineCommand => lineCommand("deleteRows", at, count);
export const insertCols = (at: number, count = 1): LineCommand => lineCommand("insertCols", at, count);
export const deleteCols = (at: number, count = 1): LineCommand => lineCommand("deleteCols", at, count);
