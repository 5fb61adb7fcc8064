import type { PaletteEntry } from "../pattern/types";
import { SwapEdit } from "./swap-edit";
import { writable, type DocumentChange, type DocumentEdit, type DocumentState } from "./types";

// Palette lists are replaced, never changed in place.
const PALETTE: readonly DocumentChange[] = [{ kind: "palette" }];

/** Inserts an entry at a list position; with `insert` false the same edit removes it. */
export class PaletteInsertEdit implements DocumentEdit {
  readonly structural = false;

  constructor(
    readonly position: number,
    readonly entry: PaletteEntry,
    readonly insert = true,
  ) {}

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

  describe(changes: DocumentChange[]): void {
    changes.push(...PALETTE);
  }
}

/** The whole palette list replaced. */
export function wholePaletteEdit(
  before: readonly PaletteEntry[],
  after: readonly PaletteEntry[],
): SwapEdit<readonly PaletteEntry[]> {
  return new SwapEdit({
    before,
    after,
    changes: PALETTE,
    put: (state, list) => {
      writable(state.pattern).palette = list.slice();
    },
  });
}

/** Replaces the entry at a list position. */
export function paletteEntryEdit(position: number, before: PaletteEntry, after: PaletteEntry): SwapEdit<PaletteEntry> {
  return new SwapEdit({
    before,
    after,
    changes: PALETTE,
    put: (state, entry) => {
      const list = state.pattern.palette.slice();
      list[position] = entry;
      writable(state.pattern).palette = list;
    },
  });
}
