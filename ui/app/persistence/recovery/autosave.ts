import { delay, systemClock, type Clock, type TimerHandle } from "../storage";

export interface AutosaveOptions {
  /** A transaction is open: the snapshot waits. */
  isBusy(): boolean;
  /** A snapshot is needed. */
  isDirty(): boolean;
  /** Writes the snapshot; answers whether it succeeded (a throw is a failure). */
  save(): Promise<boolean>;
  readonly debounceMs?: number;
  readonly maxIntervalMs?: number;
  readonly busyPollMs?: number;
  readonly retryMs?: number;
  /** Starts paused (a read-only chart). */
  readonly paused?: boolean;
  readonly clock?: Clock;
}

/**
 * Decides when a tab's recovery snapshot is rewritten: 2 seconds after
 * edits stop, but at the latest 30 seconds after the first unsaved edit;
 * never while a transaction is open (checked every 200 ms); 15 seconds
 * after a failed write. One save runs at a time.
 */
export class AutosaveScheduler {
  private readonly options: AutosaveOptions;
  private readonly clock: Clock;
  private readonly debounceMs: number;
  private readonly maxIntervalMs: number;
  private readonly busyPollMs: number;
  private readonly retryMs: number;
  private timer: TimerHandle | null = null;
  private firstDirtyAt: number | null = null;
  private running: Promise<boolean> | null = null;
  private again = false;
  private disposed = false;
  private paused: boolean;
  private lastFailedAt: number | null = null;

  constructor(options: AutosaveOptions) {
    this.options = options;
    this.clock = options.clock ?? systemClock;
    this.debounceMs = options.debounceMs ?? 2_000;
    this.maxIntervalMs = options.maxIntervalMs ?? 30_000;
    this.busyPollMs = options.busyPollMs ?? 200;
    this.retryMs = options.retryMs ?? 15_000;
    this.paused = options.paused ?? false;
  }

  get isPaused(): boolean {
    return this.paused;
  }

  get isSaving(): boolean {
    return this.running !== null;
  }

  /** When the last save failed, or null after a success. */
  get failedAt(): number | null {
    return this.lastFailedAt;
  }

  notifyEdit(): void {
    if (this.disposed || this.paused) return;
    const now = this.clock.now();
    this.firstDirtyAt ??= now;
    if (this.running) {
      this.again = true;
      return;
    }
    const at = Math.max(now, Math.min(now + this.debounceMs, this.firstDirtyAt + this.maxIntervalMs));
    this.schedule(at - now);
  }

  /** Saves now if needed; answers whether nothing is left dirty. */
  async flush(timeoutMs = 5_000): Promise<boolean> {
    if (this.disposed) return !this.options.isDirty();
    this.stopTimer();
    if (this.running) await this.running;
    const deadline = this.clock.now() + timeoutMs;
    while (this.options.isBusy() && this.clock.now() < deadline) await delay(this.clock, this.busyPollMs);
    if (this.options.isBusy() || !this.options.isDirty()) return !this.options.isDirty();
    return this.runSave();
  }

  pause(): void {
    this.paused = true;
    this.stopTimer();
  }

  resume(): void {
    this.paused = false;
    if (this.options.isDirty()) this.notifyEdit();
  }

  dispose(): void {
    this.disposed = true;
    this.stopTimer();
  }

  private fire(): void {
    this.timer = null;
    if (this.disposed || this.paused) return;
    if (this.options.isBusy()) return this.schedule(this.busyPollMs);
    if (!this.options.isDirty()) {
      this.firstDirtyAt = null;
      return;
    }
    void this.runSave();
  }

  private runSave(): Promise<boolean> {
    if (this.running) return this.running;
    this.again = false;
    const startedAt = this.clock.now();
    const run = async (): Promise<boolean> => {
      let ok: boolean;
      try {
        // Called from a then-callback, so even a save that throws at once
        // settles after `running` is set.
        ok = await Promise.resolve().then(() => this.options.save());
      } catch {
        ok = false;
      }
      this.running = null;
      if (!this.disposed) {
        if (ok) {
          this.lastFailedAt = null;
          this.firstDirtyAt = this.options.isDirty() ? startedAt : null;
        } else {
          this.lastFailedAt = this.clock.now();
        }
      }
      if (!this.disposed && !this.paused) {
        if (!ok) this.schedule(this.retryMs);
        else if (this.again || this.options.isDirty()) this.notifyEdit();
      }
      return ok;
    };
    this.running = run();
    return this.running;
  }

  private schedule(ms: number): void {
    this.stopTimer();
    this.timer = this.clock.setTimeout(() => this.fire(), ms);
  }

  private stopTimer(): void {
    if (this.timer !== null) this.clock.clearTimeout(this.timer);
    this.timer = null;
  }
}
