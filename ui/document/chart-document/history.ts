import { PatternFieldsEdit } from "../edits/fields-edit";
import type { DocumentEdit } from "../edits/types";

export interface HistoryEntry {
  readonly id: number;
  readonly label: string;
  readonly type: string;
  readonly edit: DocumentEdit;
  readonly mergeKey?: string;
}

/** What the history panel shows; the same object until the history changes. */
export interface HistoryView {
  readonly entries: readonly { readonly id: number; readonly label: string; readonly type: string }[];
  /** How many entries are applied; the rest are the redo tail. */
  readonly position: number;
}

/**
 * The undo list of one document. A state is named by the id of its top
 * applied entry, or by `baseId` (the newest entry dropped from the front by
 * the length limit) when none is applied; the saved state is such an id, so
 * undoing past a dropped entry still reaches a saved state.
 */
export class UndoHistory {
  private entries: HistoryEntry[] = [];
  private nextId = 1;
  private baseId = 0;
  private cachedView: HistoryView | undefined;
  position = 0;
  savedId = 0;

  constructor(private readonly maxHistory?: number) {}

  get length(): number {
    return this.entries.length;
  }

  get topId(): number {
    return this.position > 0 ? this.entries[this.position - 1].id : this.baseId;
  }

  get view(): HistoryView {
    this.cachedView ??= {
      entries: this.entries.map(({ id, label, type }) => ({ id, label, type })),
      position: this.position,
    };
    return this.cachedView;
  }

  /** Drops the redo tail, appends, and trims the front to the length limit. */
  push(entry: Omit<HistoryEntry, "id">): void {
    this.entries.length = this.position;
    this.entries.push({ ...entry, id: this.nextId++ });
    this.position = this.entries.length;
    while (this.maxHistory !== undefined && this.entries.length > Math.max(0, this.maxHistory)) {
      this.baseId = this.entries.shift()!.id;
      this.position--;
    }
    this.cachedView = undefined;
  }

  /**
   * Folds a setting edit into the top entry of the same merge group and type.
   * Never into the saved entry (the saved state stays reachable) and never
   * while a redo tail exists.
   */
  tryMerge(type: string, edit: DocumentEdit, mergeKey: string): boolean {
    const top = this.entries[this.position - 1];
    if (
      !top ||
      this.position !== this.entries.length ||
      top.mergeKey !== mergeKey ||
      top.id === this.savedId ||
      top.type !== type ||
      !(top.edit instanceof PatternFieldsEdit) ||
      !(edit instanceof PatternFieldsEdit)
    ) {
      return false;
    }
    this.entries[this.position - 1] = { ...top, id: this.nextId++, edit: top.edit.coalesce(edit) };
    this.cachedView = undefined;
    return true;
  }

  /** Forgets the steps that could be redone; false when there were none. */
  dropRedo(): boolean {
    if (this.position === this.entries.length) return false;
    this.entries.length = this.position;
    this.cachedView = undefined;
    return true;
  }

  /** The entry to revert, moving the position back; the caller reverts it. */
  stepBack(): HistoryEntry {
    this.cachedView = undefined;
    return this.entries[--this.position];
  }

  /** The entry to reapply, moving the position forward; the caller reapplies it. */
  stepForward(): HistoryEntry {
    this.cachedView = undefined;
    return this.entries[this.position++];
  }

  markSaved(): void {
    this.savedId = this.topId;
  }
}
