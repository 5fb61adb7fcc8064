import { ExternalStore } from "../../base/stores/external-store";

/** The chart tabs whose microphone is open, each with the stop of its voice-command listener. */
export class ListeningStore extends ExternalStore<ReadonlyMap<string, () => void>> {
  constructor() {
    super(new Map());
  }

  /** Keeps the tab's stop while its microphone is open; null forgets it. */
  set(tabId: string, stop: (() => void) | null): void {
    const current = this.getSnapshot();
    if (stop === null && !current.has(tabId)) return;
    const next = new Map(current);
    if (stop) next.set(tabId, stop);
    else next.delete(tabId);
    this.setState(next);
  }

  /** Closes every open microphone. */
  stopAll(): void {
    for (const stop of [...this.getSnapshot().values()]) stop();
  }
}
