// Files handed to the start tab: an intake puts one, the start screen takes it.

/** A slot for one item: putting replaces it, taking empties it. */
export class PendingSlot<T> {
  private item: T | undefined;

  put(item: T): void {
    this.item = item;
  }

  take(): T | undefined {
    const item = this.item;
    this.item = undefined;
    return item;
  }
}

export interface ReadFile {
  readonly name: string;
  readonly bytes: Uint8Array;
}

export interface ChartPhotoItem extends ReadFile {
  readonly kind: "photo" | "pdf";
}

/** A picture or design to turn into a chart. */
export const pendingPhoto = new PendingSlot<ReadFile>();
/** A photo or PDF of a printed chart to read. */
export const pendingChartPhoto = new PendingSlot<ChartPhotoItem>();
