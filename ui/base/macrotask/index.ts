/**
 * Resolves on the next macrotask, so that messages and events waiting on
 * this thread are handled first: through a message channel (timers are
 * clamped after a few nestings), else a zero-delay timer.
 */
export function nextMacrotask(): Promise<void> {
  if (typeof MessageChannel === "function") {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        resolve();
      };
      channel.port2.postMessage(null);
    });
  }
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/**
 * Resolves on the next macrotask of this thread by whichever comes first, a
 * message channel's message or a zero-delay timer. For worker threads: in
 * the web view a channel's message to a worker can wait while the page's
 * thread is busy (a whole first render), where the worker's own timer, at
 * worst clamped to a few milliseconds, does not.
 */
export function nextMacrotaskOrTimer(): Promise<void> {
  if (typeof MessageChannel !== "function") return nextMacrotask();
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    const done = () => {
      clearTimeout(timer);
      channel.port1.close();
      resolve();
    };
    const timer = setTimeout(done, 0);
    channel.port1.onmessage = done;
    channel.port2.postMessage(null);
  });
}

export interface TimeSliceOptions {
  /** Work between two yields to the event loop, in milliseconds (default 12). */
  readonly sliceMs?: number;
  /** Resolves once the events waiting on this thread were handled (default `nextMacrotask`). */
  readonly yieldToEvents?: () => Promise<void>;
  /** A high-resolution clock in milliseconds. */
  readonly now?: () => number;
}

/** Cuts long work into slices: the thread handles its events between them. */
export class TimeSlices {
  private readonly sliceMs: number;
  private readonly now: () => number;
  private sliceStart = 0;
  /** Yields to the event loop at once. */
  readonly yieldToEvents: () => Promise<void>;

  constructor(options: TimeSliceOptions = {}) {
    this.sliceMs = options.sliceMs ?? 12;
    this.yieldToEvents = options.yieldToEvents ?? nextMacrotask;
    this.now = options.now ?? (() => performance.now());
  }

  /** Starts a slice. */
  begin(): void {
    this.sliceStart = this.now();
  }

  /** Yields to the event loop when the slice has run its length, then starts the next. */
  async pause(): Promise<void> {
    if (this.now() - this.sliceStart < this.sliceMs) return;
    await this.yieldToEvents();
    this.begin();
  }
}
