// Enter or Space on the canvas: the current tool acts at the keyboard
// cursor, each tool through its own folder.
import { assertNever } from "../../base/never";
import type { EditorCore } from "../core/core";
import { blockedEdit, trackingLocked } from "../gateway/editability";
import { trackTap } from "../gateway/tracking";
import { fillAt, paintCell, pickAt, shapeKey, viewCentreCell } from "../paint";
import { stitchAtCursor } from "../stitches/keyboard";

/**
 * Enter or Space on the canvas: the current tool acts on the keyboard
 * cursor's cell (the view's middle cell when there is no cursor yet); the
 * part-stitch and backstitch tools act at its top-left. While
 * the progress tracker locks the chart the cell goes to the tracker; a
 * floating block is placed first. Answers whether the key was used.
 */
export function applyAtCursor(core: EditorCore): boolean {
  const cursor = core.ui.cursor;
  if (trackingLocked(core)) {
    trackTap(core, cursor ?? viewCentreCell(core));
    return true;
  }
  if (core.live.float) {
    core.commitFloat();
    return true;
  }
  if (core.live.draft) {
    core.finishDraft();
    return true;
  }
  const cell = cursor ?? viewCentreCell(core);
  if (!cursor) core.store.set({ cursor: cell });
  switch (core.ui.tool) {
    case "draw":
    case "erase":
      if (!blockedEdit(core)) paintCell(core, cell, core.ui.tool);
      return true;
    case "fill":
      fillAt(core, cell, false);
      return true;
    case "pick":
      pickAt(core, cell, true);
      return true;
    case "shapes":
      if (!blockedEdit(core)) shapeKey(core, cell);
      return true;
    case "select":
    case "noStitch":
    case "gradient":
    case "fractional":
    case "backstitch":
    case "text":
    case "border":
      return stitchAtCursor(core, cell);
    default:
      return assertNever(core.ui.tool, "tool");
  }
}
