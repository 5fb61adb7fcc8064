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
      const forward = direction !== "undo";
      for (let i = 0; i < edit.indices.length; i++) {
        const from = forward ? edit.beforeAt(i) : edit.afterAt(i);
        const to = forward ? edit.afterAt(i) : edit.beforeAt(i);
        const left = (counts.get(from) ?? 0) - 1;
        if (left > 0) counts.set(from, left);
        else counts.delete(from);
        counts.set(to, (counts.get(to) ?? 0) + 1);
      }
    } else if (edit.structural || changeKinds(edit).has("cells")) {
      this.counts = null;
    }
  }
}
