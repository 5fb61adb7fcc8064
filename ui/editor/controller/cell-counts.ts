import { CellsEdit, CompositeEdit, changeKinds, countCellsByKey, type ChartDocument, type DocumentEdit, type EditDirection } from "../../document";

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
   * Tallies the cells per key before it touches the map, so a plan of a
   * million cells costs two array writes a cell and one map update a key.
   */
  private move(counts: Map<number, number>, edit: CellsEdit, forward: boolean): void {
    const moved = this.moved;
    const keys: number[] = [];
    for (let i = 0; i < edit.indices.length; i++) {
      const from = forward ? edit.beforeAt(i) : edit.afterAt(i);
      const to = forward ? edit.afterAt(i) : edit.beforeAt(i);
      if (moved[from] === 0) keys.push(from);
      moved[from]--;
      if (moved[to] === 0) keys.push(to);
      moved[to]++;
    }
    for (const key of keys) {
      if (moved[key] === 0) continue;
      const left = (counts.get(key) ?? 0) + moved[key];
      if (left > 0) counts.set(key, left);
      else counts.delete(key);
      moved[key] = 0;
    }
  }
}
