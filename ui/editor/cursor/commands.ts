// The keyboard cursor's commands: they act while the canvas has the focus,
// so the arrow keys keep their meaning in panels and fields.
import type { Behaviours, CommandBehaviour } from "../commands/behaviour";
import type { EditorCore } from "../controller/core";
import { cursorTo, moveCursor, pageCursor, type CursorTarget } from "./cursor";

export function cursorBehaviours(core: EditorCore): Behaviours {
  const onCanvas = (run: () => void): CommandBehaviour => ({ isEnabled: () => core.hooks.isCanvasFocused(), run });
  const step = (dx: number, dy: number) => onCanvas(() => moveCursor(core, dx, dy));
  const jump = (target: CursorTarget) => onCanvas(() => cursorTo(core, target));
  return {
    "canvas.cursorLeft": step(-1, 0),
    "canvas.cursorRight": step(1, 0),
    "canvas.cursorUp": step(0, -1),
    "canvas.cursorDown": step(0, 1),
    "canvas.cursorLeft10": step(-10, 0),
    "canvas.cursorRight10": step(10, 0),
    "canvas.cursorUp10": step(0, -10),
    "canvas.cursorDown10": step(0, 10),
    "canvas.rowStart": jump("rowStart"),
    "canvas.rowEnd": jump("rowEnd"),
    "canvas.topLeft": jump("topLeft"),
    "canvas.bottomRight": jump("bottomRight"),
    "canvas.pageUp": onCanvas(() => pageCursor(core, -1)),
    "canvas.pageDown": onCanvas(() => pageCursor(core, 1)),
  };
}
