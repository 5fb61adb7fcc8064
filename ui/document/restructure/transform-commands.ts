import type { CellMask } from "../cells/mask";
import type { ArrayTransformOp } from "../cells/transform";
import type { DocumentCommand } from "../edits/types";
import { checkGridSize } from "../pattern/checks";
import { transformSelection } from "../selection/commands";
import { withSelectionCleared } from "./commands";
import { TransformEdit } from "./transform-edit";

export interface TransformCommand extends DocumentCommand {
  readonly type: "flipH" | "flipV" | "rotate90";
  readonly op: ArrayTransformOp;
  /** With a selection only the selected block turns, on the active layer. */
  readonly selection?: CellMask;
}

function transformCommand(
  type: TransformCommand["type"],
  label: string,
  op: ArrayTransformOp,
  selection: CellMask | undefined,
): TransformCommand {
  const shape = selection ? { ...selection, mask: selection.mask.slice() } : undefined;
  return {
    type,
    label,
    op,
    ...(shape ? { selection: shape } : {}),
    apply(state) {
      if (shape) return transformSelection(state, shape, op);
      const { cols, rows } = state.pattern.grid;
      if (op === "rotateCW" || op === "rotateCCW") checkGridSize(rows, cols);
      const edit = new TransformEdit(op);
      edit.reapply(state);
      return withSelectionCleared(state, edit);
    },
  };
}

export const flipH = (selection?: CellMask): TransformCommand =>
  transformCommand("flipH", "Flip horizontal", "flipH", selection);
export const flipV = (selection?: CellMask): TransformCommand =>
  transformCommand("flipV", "Flip vertical", "flipV", selection);
export const rotate90 = (direction: "cw" | "ccw", selection?: CellMask): TransformCommand =>
  transformCommand(
    "rotate90",
    direction === "cw" ? "Rotate right" : "Rotate left",
    direction === "cw" ? "rotateCW" : "rotateCCW",
    selection,
  );
