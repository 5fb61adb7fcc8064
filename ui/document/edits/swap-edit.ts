import type { DocumentChange, DocumentEdit, DocumentState } from "./types";

export interface SwapEditParts<T> {
  readonly before: T;
  readonly after: T;
  /** Puts one of the two values into the state; the edit never changes them. */
  readonly put: (state: DocumentState, value: T) => void;
  /** What the edit changes, as `describe` reports it. */
  readonly changes: readonly DocumentChange[];
  readonly structural?: boolean;
  readonly timelapseReveal?: boolean;
}

/**
 * An edit between two values of one thing: reapply puts `after`, revert
 * puts `before`. Whatever the values stand for (a record, a list, the
 * selection, the whole chart) is the `put` function's business.
 */
export class SwapEdit<T> implements DocumentEdit {
  readonly structural: boolean;
  readonly timelapseReveal?: boolean;
  readonly before: T;
  readonly after: T;
  private readonly put: (state: DocumentState, value: T) => void;
  private readonly changes: readonly DocumentChange[];

  constructor(parts: SwapEditParts<T>) {
    this.before = parts.before;
    this.after = parts.after;
    this.put = parts.put;
    this.changes = parts.changes;
    this.structural = parts.structural ?? false;
    if (parts.timelapseReveal) this.timelapseReveal = true;
  }

  reapply(state: DocumentState): void {
    this.put(state, this.after);
  }

  revert(state: DocumentState): void {
    this.put(state, this.before);
  }

  describe(changes: DocumentChange[]): void {
    changes.push(...this.changes);
  }
}
