import type { CellMask } from "../cells/mask";
import type { DocumentChange, DocumentEdit, DocumentState } from "./types";

/** A selection change recorded as part of an edit, so undo and redo restore it. */
export class SelectionEdit implements DocumentEdit {
  readonly structural = false;

  constructor(
    readonly before: CellMask | undefined,
    readonly after: CellMask | undefined,
  ) {}

  reapply(state: DocumentState): void {
    state.selection = this.after;
  }

  revert(state: DocumentState): void {
    state.selection = this.before;
  }

  describe(changes: DocumentChange[]): void {
    changes.push({ kind: "selection" });
  }
}
