import { CellsEdit } from "./cells-edit";
import { changeKinds, composeEdits, CompositeEdit } from "./composite";
import type { DocumentEdit } from "./types";

/**
 * Folds the edits of one open transaction into one. Consecutive cell edits
 * are merged into a single run per cell (first old key, latest new key), so a
 * stroke that paints a cell and later paints it back records nothing for it.
 */
export class EditRecorder {
  private edits: DocumentEdit[] = [];
  private run: CellsEdit | undefined;
  /** Per cell index: first old key × 65536 + latest new key; in insertion order. */
  private runMap: Map<number, number> | undefined;

  isEmpty(): boolean {
    return this.edits.length === 0 && this.run === undefined;
  }

  add(edit: DocumentEdit): void {
    if (edit instanceof CompositeEdit) {
      for (const part of edit.edits) this.add(part);
    } else if (edit instanceof CellsEdit) {
      this.joinRun(edit);
    } else {
      // Another edit that touches cells does not commute with the run: keep
      // the order in which they happened.
      if (edit.structural || changeKinds(edit).has("cells")) this.closeRun();
      this.edits.push(edit);
    }
  }

  finish(): DocumentEdit | undefined {
    this.closeRun();
    const edits = this.edits;
    this.edits = [];
    return composeEdits(...edits);
  }

  private joinRun(edit: CellsEdit): void {
    if (!this.run) {
      this.run = edit;
      return;
    }
    if (!this.runMap) {
      this.runMap = new Map();
      this.mergeIntoRun(this.run);
    }
    this.mergeIntoRun(edit);
  }

  private mergeIntoRun(edit: CellsEdit): void {
    const map = this.runMap!;
    const { indices } = edit;
    for (let i = 0; i < indices.length; i++) {
      const index = indices[i];
      const known = map.get(index);
      const firstOld = known === undefined ? edit.beforeAt(i) : Math.floor(known / 65536);
      map.set(index, firstOld * 65536 + edit.afterAt(i));
    }
  }

  private closeRun(): void {
    const first = this.run;
    const map = this.runMap;
    this.run = undefined;
    this.runMap = undefined;
    if (!first) return;
    if (!map) {
      this.edits.push(first);
      return;
    }
    const indices = new Uint32Array(map.size);
    const before = new Uint16Array(map.size);
    const after = new Uint16Array(map.size);
    let n = 0;
    for (const [index, packed] of map) {
      const old = Math.floor(packed / 65536);
      const key = packed % 65536;
      if (old === key) continue;
      indices[n] = index;
      before[n] = old;
      after[n] = key;
      n++;
    }
    if (n > 0) this.edits.push(new CellsEdit(indices.slice(0, n), before.slice(0, n), after.slice(0, n), first.cols));
  }
}
