/**
 * Listeners in subscription order, each at most once. The array is replaced,
 * never changed in place, when one is added or removed, so a notification
 * walks `current` as it stood when the notification began, without a copy
 * per notification: listeners added or removed meanwhile do not change who
 * is called in it.
 */
export class ListenerList<L> {
  private list: readonly L[] = [];

  get current(): readonly L[] {
    return this.list;
  }

  get size(): number {
    return this.list.length;
  }

  /** Adds the listener unless it is in already; answers its remover. */
  add(listener: L): () => void {
    if (!this.list.includes(listener)) this.list = [...this.list, listener];
    return () => this.delete(listener);
  }

  delete(listener: L): void {
    if (this.list.includes(listener)) this.list = this.list.filter((l) => l !== listener);
  }
}
