/**
 * Runs tasks one after another in call order: each starts after the previous
 * one has settled, so two writes of the same file never overlap and the last
 * change is the last one written. A failed task does not stop the chain; its
 * caller gets the failure.
 */
export class WriteChain {
  private tail: Promise<void> = Promise.resolve();

  run<T>(task: () => Promise<T>): Promise<T> {
    const result = this.tail.then(task);
    this.tail = result.then(
      () => undefined,
      () => undefined,
    );
    return result;
  }

  /** Settles when every task started so far has settled; never rejects. */
  idle(): Promise<void> {
    return this.tail;
  }
}
