// The corner handles of the open text's frame: which corner a pointer is
// on, and the drag that resizes the words from it.
import type { CellPoint } from "../../lettering";
import type { EditorCore } from "../core/core";
import type { PointerSession } from "../paint";
import { clientPoint } from "./caret";
import { updateTextSpec } from "./draft";
import { specAlphabet } from "./fonts";
import { draftCorners } from "./overlay";
import { clampTextSize } from "./spec";
import { letteringOf } from "./state";

/** A corner is hit this close to the pointer, in CSS pixels (a finger: farther). */
export const HANDLE_PX = 12;
export const HANDLE_TOUCH_PX = 22;

export type FrameCorner = "tl" | "tr" | "br" | "bl";
const CORNERS: readonly FrameCorner[] = ["tl", "tr", "br", "bl"];

/** The frame corner within 12 pixels (22 for touch) of a client point, nearest first; null when none. */
export function draftHandleAt(core: EditorCore, x: number, y: number, touch: boolean): FrameCorner | null {
  const corners = draftCorners(core);
  if (!corners) return null;
  const reach = touch ? HANDLE_TOUCH_PX : HANDLE_PX;
  let best: FrameCorner | null = null;
  let bestDistance = reach;
  corners.forEach((c, k) => {
    const p = clientPoint(core, c.col, c.row);
    const distance = p ? Math.hypot(p.x - x, p.y - y) : Infinity;
    if (distance <= bestDistance) [best, bestDistance] = [CORNERS[k]!, distance];
  });
  return best;
}

/**
 * The size a corner drag asks for, before rounding: words turned by a free
 * angle grow with the pointer's distance from their centre; words on their
 * side grow with the drag across (outwards from the corner's side); upright
 * words with the drag down or up (outwards likewise). `from` and `to` are
 * in cells; distances count a cell's true width.
 */
export function draggedSize(
  start: number,
  corner: FrameCorner,
  turn: { readonly quarterTurns: number; readonly angle: number },
  centre: CellPoint,
  from: CellPoint,
  to: CellPoint,
  cellAspect: number,
): number {
  if (turn.angle) {
    const reach = (p: CellPoint) => Math.hypot((p.col - centre.col) * cellAspect, p.row - centre.row);
    const before = reach(from);
    return before > 0 ? start + start * (reach(to) / before - 1) : start;
  }
  if (turn.quarterTurns % 2 === 1) return start + (to.col - from.col) * (corner[1] === "r" ? 1 : -1);
  return start + (to.row - from.row) * (corner[0] === "b" ? 1 : -1);
}

/**
 * The drag of a corner handle, from the cell point pressed: the size
 * follows the pointer in whole rows (whole heights of a stitch alphabet),
 * 3 to 200. Its first change is one step of the text box's undo; a
 * cancelled contact puts the starting size back.
 */
export function resizeSession(core: EditorCore, corner: FrameCorner, from: CellPoint): PointerSession | null {
  const d = letteringOf(core).draft;
  if (!d) return null;
  const start = core.ui.textSpec.sizeRows;
  const centre = { col: d.col + d.stamp.cols / 2, row: d.row + d.stamp.rows / 2 };
  const turn = { quarterTurns: core.ui.textSpec.quarterTurns, angle: core.ui.textSpec.angle ?? 0 };
  let recorded = false;
  return {
    sample(col, row, fx, fy, _inside, predicted) {
      if (predicted) return;
      const to = { col: col + fx, row: row + fy };
      const raw = draggedSize(start, corner, turn, centre, from, to, core.pattern.grid.cellAspect || 1);
      const size = clampTextSize(raw, specAlphabet(core, core.ui.textSpec));
      if (size === core.ui.textSpec.sizeRows) return;
      updateTextSpec(core, { sizeRows: size }, { record: !recorded });
      recorded = true;
    },
    flush: () => undefined,
    end: () => undefined,
    cancel() {
      if (!recorded) return;
      updateTextSpec(core, { sizeRows: start }, { record: false });
      letteringOf(core).undo.pop();
    },
  };
}
