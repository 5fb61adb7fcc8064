// A fake listening service and timers on the reader rig's clock, for the voice-command listener's tests.
import type { ListenCommand, ListenFailure, ListenOutcome, ListenSession } from "./listener";

interface Pending {
  readonly commands: readonly ListenCommand[];
  readonly onEvent: (outcome: ListenOutcome) => void;
  resolve(session: ListenSession): void;
  reject(error: unknown): void;
}

/** Starts wait until the test answers them; every session records its stops and flushes. */
export class FakeListen {
  readonly starts: Pending[] = [];
  readonly sessions: { stops: number; flushes: number; finishFlush: () => void }[] = [];
  readonly panes: string[] = [];
  withFlush = false;

  start = (_lang: string, commands: readonly ListenCommand[], onEvent: (outcome: ListenOutcome) => void) =>
    new Promise<ListenSession>((resolve, reject) => this.starts.push({ commands, onEvent, resolve, reject }));

  openSettings = (pane: string) => void this.panes.push(pane);

  /** Answers the latest start with a session. */
  open(): void {
    const record = { stops: 0, flushes: 0, finishFlush: () => undefined as void };
    this.sessions.push(record);
    const flush = () =>
      new Promise<void>((resolve) => {
        record.flushes++;
        record.finishFlush = resolve;
      });
    this.latest().resolve({
      ...(this.withFlush ? { flush } : {}),
      stop: async () => void record.stops++,
    });
  }

  refuse(error: ListenFailure | unknown): void {
    this.latest().reject(error);
  }

  /** Sends an outcome to the latest start's callback. */
  send(outcome: ListenOutcome): void {
    this.latest().onEvent(outcome);
  }

  heard(id: string, confidence: "high" | "medium" | "low" = "high", phrase = id): void {
    this.send({ type: "heard", id, phrase, confidence });
  }

  private latest(): Pending {
    const last = this.starts.at(-1);
    if (!last) throw new Error("nothing was started");
    return last;
  }
}

/** Timers that run when the test moves the clock on. */
export function fakeTimers(clock: { now: number }) {
  let timers: { at: number; run: () => void; id: number }[] = [];
  let ids = 0;
  return {
    setTimer(run: () => void, ms: number): unknown {
      const id = ++ids;
      timers.push({ at: clock.now + ms, run, id });
      return id;
    },
    clearTimer(id: unknown): void {
      timers = timers.filter((timer) => timer.id !== id);
    },
    /** Moves the clock on, running every timer that falls due in order. */
    advance(ms: number): void {
      const end = clock.now + ms;
      for (;;) {
        const due = timers.filter((timer) => timer.at <= end).sort((a, b) => a.at - b.at)[0];
        if (!due) break;
        timers = timers.filter((timer) => timer !== due);
        clock.now = due.at;
        due.run();
      }
      clock.now = end;
    },
    pending: () => timers.length,
  };
}
