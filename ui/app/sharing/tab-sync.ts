import { systemClock, type Clock, type TimerHandle } from "../persistence/storage";
import type { ShareManager } from "./manager";

/** What the background fetch runs for: the active tab's chart and the interval; null when nothing runs. */
export interface ShareSyncTarget {
  readonly id: string;
  readonly seconds: number;
}

/**
 * Fetches the notes of the active tab's test at once and then every
 * max(10, seconds) seconds; a new target (another chart, another interval,
 * or none) restarts it. Problems are dropped: the next round tries again.
 */
export class ShareTabSync {
  private key: string | null = null;
  private timer: TimerHandle | null = null;

  constructor(
    private readonly manager: Pick<ShareManager, "refreshNotes">,
    private readonly clock: Clock = systemClock,
  ) {}

  set(target: ShareSyncTarget | null): void {
    const key = target ? `${target.id}\n${target.seconds}` : null;
    if (key === this.key) return;
    this.stop();
    this.key = key;
    if (!target) return;
    const every = Math.max(10, target.seconds) * 1000;
    const round = () => {
      this.timer = this.clock.setTimeout(round, every);
      void this.manager.refreshNotes(target.id);
    };
    round();
  }

  stop(): void {
    if (this.timer !== null) this.clock.clearTimeout(this.timer);
    this.timer = null;
    this.key = null;
  }
}
