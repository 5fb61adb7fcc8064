// The keyboard cursor's commands: they act while the canvas has the focus,
// so the arrow keys keep their meaning in panels and fields. With the
// select tool and a selection, the arrows move the selection instead.
import type { Behaviours, CommandBehaviour } from "../gateway/behaviour";
import type { EditorCore } from "../core/core";
import { arrowKey, cursorTo, pageCursor, type CursorTarget } from "./cursor";

export function cursorBehaviours(core: EditorCore): Behaviours {
  const onCanvas = (run: () => void): CommandBehaviour => ({ isEnabled: () => core.hooks.isCanvasFocused(), run });
  const arrow = (dx: number, dy: number, shifted = false) => onCanvas(() => arrowKey(core, dx, dy, shifted));
  const jump = (target: CursorTarget) => onCanvas(() => cursorTo(core, target));
  return {
    "canvas.cursorLeft": arrow(-1, 0),
    "canvas.cursorRight": arrow(1, 0),
    "canvas.cursorUp": arrow(0, -1),
    "canvas.cursorDown": arrow(0, 1),
    "canvas.cursorLeft10": arrow(-1, 0, true),
    "canvas.cursorRight10": arrow(1, 0, true),
    "canvas.cursorUp10": arrow(0, -1, true),
    "canvas.cursorDown10": arrow(0, 1, true),
    "canvas.rowStart": jump("rowStart"),
    "canvas.rowEnd": jump("rowEnd"),
    "canvas.topLeft": jump("topLeft"),
    "canvas.bottomRight": jump("bottomRight"),
    "canvas.pageUp": onCanvas(() => pageCursor(core, -1)),
    "canvas.pageDown": onCanvas(() => pageCursor(core, 1)),
  };
}
