import type { DocumentChange, DocumentEdit, DocumentState } from "../edits/types";
import { writable } from "../edits/types";
import type { GridMaps } from "../features/grid-maps";
import { featureSnapshot, isFeatureSnapshotEmpty, restoreFeatures, type FeatureSnapshot } from "../features/snapshot";
import type { Grid, Pattern } from "../pattern/types";
import { restructureCells } from "./follow-layers";
import { moveChart, restructureMove } from "./move-features";

/** How a tracked row or column follows a restructure: index → index, or undefined when it has none. */
export interface ProgressRemap {
  readonly row: (index: number) => number | undefined;
  readonly col: (index: number) => number | undefined;
  readonly rows: number;
  readonly cols: number;
}

/**
 * Rows and columns inserted, deleted or cut: every cell moves to its new
 * index and every chart-shaped record follows. The feature values from
 * before are kept (when there were any) so undo puts back those very values,
 * and so are the keys of the cells that fall out (when any is not 0).
 */
export class GridRestructureEdit implements DocumentEdit {
  readonly structural = true;
  readonly snapshot: FeatureSnapshot | undefined;
  readonly removed: Uint16Array | undefined;

  constructor(
    readonly oldGrid: Grid,
    readonly newGrid: Grid,
    readonly maps: GridMaps,
    pattern: Pattern,
  ) {
    const snapshot = featureSnapshot(pattern);
    this.snapshot = isFeatureSnapshotEmpty(snapshot) ? undefined : snapshot;
    const removed: number[] = [];
    for (let r = 0; r < maps.oldRows; r++) {
      const rowGone = maps.invRow[r] < 0;
      for (let c = 0; c < maps.oldCols; c++)
        if (rowGone || maps.invCol[c] < 0) removed.push(pattern.cells[r * maps.oldCols + c]);
    }
    this.removed = removed.some((k) => k !== 0) ? Uint16Array.from(removed) : undefined;
  }

  reapply({ pattern }: DocumentState): void {
    const cells = restructureCells(pattern.cells, this.maps);
    if (!this.snapshot) {
      writable(pattern).cells = cells;
      writable(pattern).grid = this.newGrid;
      return;
    }
    restoreFeatures(pattern, this.snapshot);
    moveChart(pattern, cells, this.newGrid, restructureMove(this.maps));
  }

  revert({ pattern }: DocumentState): void {
    const { maps } = this;
    const cells = new Uint16Array(maps.oldCols * maps.oldRows);
    let k = 0;
    for (let r = 0; r < maps.oldRows; r++) {
      const row = maps.invRow[r];
      for (let c = 0; c < maps.oldCols; c++) {
        const col = maps.invCol[c];
        if (row >= 0 && col >= 0) cells[r * maps.oldCols + c] = pattern.cells[row * maps.newCols + col];
        else cells[r * maps.oldCols + c] = this.removed ? this.removed[k++] : 0;
      }
    }
    writable(pattern).cells = cells;
    writable(pattern).grid = this.oldGrid;
    if (this.snapshot) restoreFeatures(pattern, this.snapshot);
  }

  describe(changes: DocumentChange[]): void {
    changes.push({ kind: "grid" });
  }

  /** For `undo`, new indices to old ones; otherwise old to new. */
  progressRemap(direction: "do" | "redo" | "undo"): ProgressRemap {
    const { maps } = this;
    const lookup = (map: Int32Array) => (index: number) => {
      const to = Number.isInteger(index) && index >= 0 && index < map.length ? map[index] : -1;
      return to >= 0 ? to : undefined;
    };
    return direction === "undo"
      ? { row: lookup(maps.rowMap), col: lookup(maps.colMap), rows: maps.oldRows, cols: maps.oldCols }
      : { row: lookup(maps.invRow), col: lookup(maps.invCol), rows: maps.newRows, cols: maps.newCols };
  }
}

/**
 * The restructure inside an edit as the document reports it (wrapped by the
 * execute steps or composed with a selection change), or undefined when the
 * edit restructured nothing. The work-progress tracker asks it on every edit.
 */
export function restructureIn(edit: DocumentEdit): GridRestructureEdit | undefined {
  if (edit instanceof GridRestructureEdit) return edit;
  const { edits, inner } = edit as { edits?: readonly DocumentEdit[]; inner?: DocumentEdit };
  for (const part of edits ?? (inner ? [inner] : [])) {
    const found = restructureIn(part);
    if (found) return found;
  }
  return undefined;
}
