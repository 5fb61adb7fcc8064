// The select tool's contact: drag a floating block, lift the selection and
// drag it, or make a selection by box, lasso or colour, met with the one
// before by the mode.
import { boxMask, lassoMask, maskContains, rectMask, wandMask, type CellMask, type LassoPoint } from "../../document";
import type { CellHit, CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import type { ContactStartEvent } from "../gestures";
import type { PointerSession } from "../paint";
import type { SelectMode } from "../core/tool-state";
import { combineSelection } from "./combine";
import { beginMoveFloat, floatOf, pieceOf, type FloatingCells } from "./float";
import { reopenPieceAt } from "./piece";
import { thingOffered, thingClick } from "./thing";

/** Shift adds, Alt removes, else the tool's mode. */
export function modeOf(core: EditorCore, event: Pick<ContactStartEvent, "shiftKey" | "altKey">): SelectMode {
  if (event.shiftKey) return "add";
  if (event.altKey) return "remove";
  return core.ui.selectMode;
}

/**
 * A click without a drag: in "new" a click inside keeps the selection and
 * one outside removes it, and with no selection a click on a pasted layer
 * reopens it as a piece (not when the same press just placed a floating
 * block); other modes meet the one cell.
 */
export function clickSelect(
  core: EditorCore,
  previous: CellMask | undefined,
  cell: CellPoint,
  mode: SelectMode,
  placedFloat = false,
): void {
  if (mode === "new") {
    if (!previous || !maskContains(previous, cell.col, cell.row)) core.doc.setSelection(undefined);
    if (!previous && !placedFloat && canEdit(core)) reopenPieceAt(core, cell);
    return;
  }
  const { cols, rows } = core.pattern.grid;
  core.doc.setSelection(combineSelection(previous, rectMask({ ...cell, cols: 1, rows: 1 }, cols, rows), mode));
}

/**
 * Drags a floating block: each sample sets the offset from the press cell,
 * each frame places it. A pasted block records one step at its first
 * change; cancelling puts the block back where the press found it.
 */
function dragSession(float: FloatingCells, start: CellPoint): PointerSession {
  const from = { dx: float.dx, dy: float.dy };
  let target = from;
  let moved = false;
  return {
    sample(col, row, _fx, _fy, _inside, predicted) {
      if (!predicted) target = { dx: from.dx + col - start.col, dy: from.dy + row - start.row };
    },
    flush() {
      if (target.dx === float.dx && target.dy === float.dy) return;
      if (!moved) float.recordStep();
      moved = true;
      float.apply(target.dx, target.dy);
    },
    end() {
      this.flush();
    },
    cancel() {
      if (!moved) return;
      if (float.kind !== "piece" || !float.undoStep()) float.apply(from.dx, from.dy);
    },
  };
}

/** A selection that follows the pointer each frame, met with the one before; `end` without a drag is a click. */
function shapeSession(
  core: EditorCore,
  start: CellHit,
  mode: SelectMode,
  placedFloat: boolean,
  cellsOf: (points: readonly LassoPoint[], corner: CellPoint) => CellMask | undefined,
  isDrag: (points: readonly LassoPoint[], moved: boolean) => boolean,
): PointerSession {
  const doc = core.doc;
  const previous = doc.selection;
  const { cols, rows } = core.pattern.grid;
  const points: LassoPoint[] = [{ x: start.col + start.fx, y: start.row + start.fy }];
  let corner: CellPoint = { col: start.col, row: start.row };
  let moved = false;
  let dirty = false;
  return {
    sample(col, row, fx, fy, _inside, predicted) {
      if (predicted) return;
      points.push({ x: col + fx, y: row + fy });
      const next = { col: Math.min(Math.max(col, 0), cols - 1), row: Math.min(Math.max(row, 0), rows - 1) };
      if (next.col !== corner.col || next.row !== corner.row) moved = true;
      corner = next;
      dirty = true;
    },
    flush() {
      if (!dirty || !isDrag(points, moved)) return;
      dirty = false;
      doc.setSelection(combineSelection(previous, cellsOf(points, corner), mode));
    },
    end() {
      if (isDrag(points, moved)) this.flush();
      else clickSelect(core, previous, start, mode, placedFloat);
    },
    cancel() {
      doc.setSelection(previous);
    },
  };
}

/**
 * What a press with the select tool starts, or null when it does its work
 * at once (a colour selection) or nothing.
 */
export function selectSession(
  core: EditorCore,
  hit: CellHit,
  event: Pick<ContactStartEvent, "shiftKey" | "altKey">,
): PointerSession | null {
  const mode = modeOf(core, event);
  const selection = core.doc.selection;
  const piece = pieceOf(core);
  const onPiece = piece?.footprint !== undefined && maskContains(piece.footprint, hit.col, hit.row);
  if (onPiece || (mode === "new" && selection && maskContains(selection, hit.col, hit.row))) {
    if (!canEdit(core)) return null;
    const float = floatOf(core) ?? beginMoveFloat(core);
    return float ? dragSession(float, hit) : null;
  }
  const placedFloat = core.live.float !== null;
  core.commitFloat();
  const { cols, rows } = core.pattern.grid;
  const shape = core.ui.selectShape;
  const advanced = core.isAdvanced();
  // Without Smart Select offered (any more), "A thing" acts as the box its options show.
  if (shape === "thing" && thingOffered(core)) {
    void thingClick(core, hit, mode);
    return null;
  }
  if (shape === "wandTouching" || shape === "wandEverywhere") {
    if (advanced) {
      const cells = wandMask(core.pattern, hit.col, hit.row, { contiguous: shape === "wandTouching" });
      core.doc.setSelection(combineSelection(core.doc.selection, cells, mode));
    }
    return null;
  }
  if (shape === "lasso" && advanced) {
    return shapeSession(
      core,
      hit,
      mode,
      placedFloat,
      (points) => lassoMask(points, cols, rows),
      (points) => points.length >= 3,
    );
  }
  return shapeSession(
    core,
    hit,
    mode,
    placedFloat,
    (_points, corner) => boxMask(hit.col, hit.row, corner.col, corner.row, cols, rows),
    (_points, moved) => moved,
  );
}
