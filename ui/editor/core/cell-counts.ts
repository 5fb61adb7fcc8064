import {
  CellsEdit,
  CompositeEdit,
  changeKinds,
  countCellsByKey,
  type CellKeys,
  type ChartDocument,
  type DocumentEdit,
  type EditDirection,
} from "../../document";

/**
 * Cell counts by key (0 included). While it follows the document's edits,
 * a cells edit moves its own cells from their old keys to their new ones,
 * so a stroke costs what it paints rather than a count of the whole chart;
 * any other edit that touches cells or the grid has the next read count
 * the chart again. Not following, it counts again for every revision.
 */
export class CellCounts {
  private counts: Map<number, number> | null = null;
  private revision = -1;
  private following = false;
  /** Per key, what an edit moves in or out, while one is counted; all zero between edits. */
  private readonly moved = new Int32Array(0x10000);

  constructor(private readonly doc: ChartDocument) {}

  /** Follows the document's edits until the answered call. */
  follow(): () => void {
    this.counts = null;
    this.following = true;
    const off = this.doc.onEdit((edit, direction) => this.apply(edit, direction));
    return () => {
      off();
      this.following = false;
    };
  }

  get(): Map<number, number> {
    if (!this.counts || (!this.following && this.revision !== this.doc.revision)) {
      this.counts = countCellsByKey(this.doc.pattern, { includeEmpty: true }) as Map<number, number>;
      this.revision = this.doc.revision;
    }
    return this.counts;
  }

  private apply(edit: DocumentEdit, direction: EditDirection): void {
    const counts = this.counts;
    if (!counts) return;
    if (edit instanceof CompositeEdit) {
      for (const part of edit.edits) this.apply(part, direction);
    } else if (edit instanceof CellsEdit) {
      this.move(counts, edit, direction !== "undo");
    } else if (edit.structural || changeKinds(edit).has("cells")) {
      this.counts = null;
    }
  }

  /**
   * Moves the edit's cells from their old keys to their new ones: as the
   * command counted them when it has, else tallied per key before the map
   * is touched, so a plan of a million cells costs two array writes a cell
   * and one map update a key.
   */
  private move(counts: Map<number, number>, edit: CellsEdit, forward: boolean): void {
    const moved = this.moved;
    const keys: number[] = [];
    if (edit.keyMoves) {
      const { keys: counted, by } = edit.keyMoves;
      for (let n = 0; n < counted.length; n++) moved[counted[n]] = forward ? by[n] : -by[n];
      keys.push(...counted);
    } else {
      const n = edit.indices.length;
      this.shift(forward ? edit.before : edit.after, n, -1, keys);
      this.shift(forward ? edit.after : edit.before, n, 1, keys);
    }
    for (const key of keys) {
      if (moved[key] === 0) continue;
      const left = (counts.get(key) ?? 0) + moved[key];
      if (left > 0) counts.set(key, left);
      else counts.delete(key);
      moved[key] = 0;
    }
  }

  /** Moves `n` cells of `column` by `step` each, noting every key it finds untouched in `keys`. */
  private shift(column: CellKeys, n: number, step: 1 | -1, keys: number[]): void {
    const moved = this.moved;
    if (typeof column === "number") {
      if (moved[column] === 0) keys.push(column);
      moved[column] += step * n;
      return;
    }
    for (let i = 0; i < n; i++) {
      const key = column[i];
      if (moved[key] === 0) keys.push(key);
      moved[key] += step;
    }
  }
}
