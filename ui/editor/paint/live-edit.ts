import type { ChartDocument } from "../../document";

/**
 * The inner transaction a session writes its live cells into, so the chart
 * shows them at once; closing it takes them back before the session's one
 * command is executed (or nothing is, when the contact was cancelled).
 */
export class LiveEdit {
  private open = true;

  constructor(
    private readonly doc: ChartDocument,
    label: string,
  ) {
    doc.beginTransaction(label, "setCells");
  }

  get isOpen(): boolean {
    return this.open;
  }

  /** Takes the live cells back; the transaction stays open for the next ones. */
  rollback(): void {
    this.doc.rollback();
  }

  /** Takes the live cells back and closes the transaction; false when it was closed already. */
  close(): boolean {
    if (!this.open) return false;
    this.open = false;
    this.doc.cancel();
    return true;
  }
}
