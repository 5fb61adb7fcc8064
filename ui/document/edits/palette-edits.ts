import type { PaletteEntry } from "../pattern/types";
import { writable, type DocumentChange, type DocumentEdit, type DocumentState } from "./types";

/** Palette lists are replaced, never changed in place. */
abstract class PaletteEdit implements DocumentEdit {
  readonly structural = false;
  abstract reapply(state: DocumentState): void;
  abstract revert(state: DocumentState): void;
  describe(changes: DocumentChange[]): void {
    changes.push({ kind: "palette" });
  }
}

/** Inserts an entry at a list position; with `insert` false the same edit removes it. */
export class PaletteInsertEdit extends PaletteEdit {
  constructor(
    readonly position: number,
    readonly entry: PaletteEntry,
    readonly insert = true,
  ) {
    super();
  }

  private put(state: DocumentState, present: boolean): void {
    const list = state.pattern.palette.slice();
    if (present) list.splice(this.position, 0, this.entry);
    else list.splice(this.position, 1);
    writable(state.pattern).palette = list;
  }

  reapply(state: DocumentState): void {
    this.put(state, this.insert);
  }

  revert(state: DocumentState): void {
    this.put(state, !this.insert);
  }
}

export class WholePaletteEdit extends PaletteEdit {
  constructor(
    readonly before: readonly PaletteEntry[],
    readonly after: readonly PaletteEntry[],
  ) {
    super();
  }

  reapply(state: DocumentState): void {
    writable(state.pattern).palette = this.after.slice();
  }

  revert(state: DocumentState): void {
    writable(state.pattern).palette = this.before.slice();
  }
}

/** Replaces the entry at a list position. */
export class PaletteEntryEdit extends PaletteEdit {
  constructor(
    readonly position: number,
    readonly before: PaletteEntry,
    readonly after: PaletteEntry,
  ) {
    super();
  }

  private put(state: DocumentState, entry: PaletteEntry): void {
    const list = state.pattern.palette.slice();
    list[this.position] = entry;
    writable(state.pattern).palette = list;
  }

  reapply(state: DocumentState): void {
    this.put(state, this.after);
  }

  revert(state: DocumentState): void {
    this.put(state, this.before);
  }
}
