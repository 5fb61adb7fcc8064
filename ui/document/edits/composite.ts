import type { DocumentChange, DocumentCommand, DocumentEdit, DocumentState } from "./types";

/** Edits applied in order and reverted in reverse order. */
export class CompositeEdit implements DocumentEdit {
  readonly structural: boolean;

  constructor(readonly edits: readonly DocumentEdit[]) {
    this.structural = edits.some((e) => e.structural);
  }

  reapply(state: DocumentState): void {
    for (const edit of this.edits) edit.reapply(state);
  }

  revert(state: DocumentState): void {
    for (let i = this.edits.length - 1; i >= 0; i--) this.edits[i].revert(state);
  }

  describe(changes: DocumentChange[]): void {
    for (const edit of this.edits) edit.describe(changes);
  }
}

/** Drops missing edits: none gives nothing, one gives that edit, more a `CompositeEdit`. */
export function composeEdits(...edits: (DocumentEdit | undefined | null)[]): DocumentEdit | undefined {
  const present = edits.filter((e): e is DocumentEdit => !!e);
  if (present.length === 0) return undefined;
  return present.length === 1 ? present[0] : new CompositeEdit(present);
}

/** The kinds of change an edit reports. */
export function changeKinds(edit: DocumentEdit): Set<DocumentChange["kind"]> {
  const changes: DocumentChange[] = [];
  edit.describe(changes);
  return new Set(changes.map((c) => c.kind));
}

/**
 * Several commands as one. When a part throws, the parts already applied
 * are reverted and the error passes on.
 */
export function compositeCommand(type: string, label: string, parts: readonly DocumentCommand[]): DocumentCommand {
  const copy = [...parts];
  return {
    type,
    label,
    apply(state, context) {
      const done: DocumentEdit[] = [];
      try {
        for (const part of copy) {
          const edit = part.apply(state, context);
          if (edit) done.push(edit);
        }
      } catch (error) {
        for (let i = done.length - 1; i >= 0; i--) done[i].revert(state);
        throw error;
      }
      return composeEdits(...done);
    },
  };
}
