// The conditions the editor's commands share, read from the core at the
// moment they are asked.
import type { CellPoint } from "../../render";
import type { CommandArgs } from "../../shell/commands";
import type { EditorCore } from "../core/core";
import { canEdit, editBlockedReasonKey } from "./editability";
import type { Rule } from "./behaviour";

/** The chart may be edited; otherwise the reason that blocks it. */
export const editable =
  (core: EditorCore): Rule =>
  () =>
    canEdit(core) ? null : editBlockedReasonKey(core);

/** The colour a swatch or cell command works on: the argument's key, else the colour open in the colour panel, else the current colour. */
export function targetColor(core: EditorCore, args?: CommandArgs): number {
  const key = args?.key;
  if (typeof key === "number" && Number.isInteger(key)) return key;
  return core.ui.colorOpenKey ?? core.ui.currentKey;
}

/** The cell a cell command works on: the argument's cell inside the chart, else the keyboard cursor, else the cell tapped last. */
export function targetCell(core: EditorCore, args?: CommandArgs): CellPoint | null {
  const { cols, rows } = core.pattern.grid;
  const col = args?.col;
  const row = args?.row;
  if (typeof col === "number" && typeof row === "number" && Number.isInteger(col) && Number.isInteger(row)) {
    return col >= 0 && row >= 0 && col < cols && row < rows ? { col, row } : null;
  }
  return core.ui.cursor ?? core.pointer.lastTapped;
}
