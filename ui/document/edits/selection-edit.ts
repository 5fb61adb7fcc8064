import type { CellMask } from "../cells/mask";
import { SwapEdit } from "./swap-edit";

/** A selection change recorded as part of an edit, so undo and redo restore it. */
export function selectionEdit(
  before: CellMask | undefined,
  after: CellMask | undefined,
): SwapEdit<CellMask | undefined> {
  return new SwapEdit({
    before,
    after,
    changes: [{ kind: "selection" }],
    put: (state, selection) => {
      state.selection = selection;
    },
  });
}
