import type { ShareSnapshot } from "../../sharing";
import { systemClock, type Clock, type TimerHandle } from "../persistence/storage";
import { subjectId, type ProgressSubject } from "../progress";
import { shareRowTotal } from "./follow";
import type { ShareManager } from "./manager";

/** After the last change of the progress, the exchange waits this long. */
export const PROGRESS_SETTLE_MS = 800;
/** After the last edit of the chart, the snapshot is sent again this much later. */
export const EDIT_SETTLE_MS = 4_000;

/** The chart document as the follow watches it. */
export interface FollowedDocument {
  readonly revision: number;
  readonly inTransaction: boolean;
  subscribe(listener: () => void): () => void;
}

/** The active tab's followed chart; null when nothing runs. */
export interface FollowSyncTarget {
  readonly id: string;
  readonly seconds: number;
  readonly progressKey: ProgressSubject;
  /** The tab's name, under which the progress is stored. */
  readonly name: string;
  readonly document: FollowedDocument;
  /** The chart's snapshot, or null when it cannot be built as it is. */
  readonly snapshot: () => ShareSnapshot | null;
}

export interface FollowSyncEvents {
  /** Rows were marked done on the phone; `n` is the last one's number. */
  markedDone(n: number): void;
  /** An edit changed rows the phone had; `n` is the first one's number. */
  changed(n: number): void;
}

type FollowManager = Pick<ShareManager, "syncFollow" | "updateFollowSnapshot">;

const rowNumber = (snapshot: ShareSnapshot, index: number): number => snapshot.rows[index]?.n ?? index + 1;

const sameTarget = (a: FollowSyncTarget | null, b: FollowSyncTarget | null): boolean =>
  a === b ||
  (a !== null &&
    b !== null &&
    a.id === b.id &&
    a.seconds === b.seconds &&
    a.name === b.name &&
    a.document === b.document &&
    subjectId(a.progressKey) === subjectId(b.progressKey));

/**
 * Keeps the active tab's followed chart in step with the phone: progress is
 * exchanged at once, every max(10, seconds) seconds and soon after a local
 * change; the snapshot is sent again a while after the last edit, never
 * inside an open transaction. Problems are dropped: the next round tries
 * again. A new target restarts everything.
 */
export class ShareFollowSync {
  private target: FollowSyncTarget | null = null;
  private readonly timers = new Map<"round" | "progress" | "edit", TimerHandle>();
  private stops: (() => void)[] = [];

  constructor(
    private readonly manager: FollowManager,
    private readonly progress: { subscribe(listener: () => void): () => void },
    private readonly events: FollowSyncEvents,
    private readonly clock: Clock = systemClock,
  ) {}

  set(target: FollowSyncTarget | null): void {
    if (sameTarget(target, this.target)) return;
    this.stop();
    this.target = target;
    if (!target) return;
    const every = Math.max(10, target.seconds) * 1000;
    const round = () => {
      this.after("round", every, round);
      void this.exchange(target);
    };
    let revision = target.document.revision;
    this.stops = [
      this.progress.subscribe(() => this.after("progress", PROGRESS_SETTLE_MS, () => void this.exchange(target))),
      target.document.subscribe(() => {
        if (target.document.revision === revision) return;
        this.after("edit", EDIT_SETTLE_MS, () => {
          // Inside a transaction the chart is half changed: the next change starts a new wait.
          if (target.document.inTransaction) return;
          revision = target.document.revision;
          void this.resend(target);
        });
      }),
    ];
    round();
  }

  stop(): void {
    for (const handle of this.timers.values()) this.clock.clearTimeout(handle);
    this.timers.clear();
    this.stops.forEach((stop) => stop());
    this.stops = [];
    this.target = null;
  }

  /** (Re)starts one of the waits. */
  private after(name: "round" | "progress" | "edit", ms: number, run: () => void): void {
    const running = this.timers.get(name);
    if (running !== undefined) this.clock.clearTimeout(running);
    this.timers.set(
      name,
      this.clock.setTimeout(() => {
        this.timers.delete(name);
        run();
      }, ms),
    );
  }

  private async exchange(target: FollowSyncTarget): Promise<void> {
    const snapshot = target.snapshot();
    if (!snapshot) return;
    const result = await this.manager.syncFollow(
      target.id,
      target.progressKey,
      target.name,
      shareRowTotal(snapshot),
      snapshot.unit,
    );
    if (!result.ok || result.value.length === 0 || this.target !== target) return;
    this.events.markedDone(rowNumber(snapshot, result.value[result.value.length - 1]));
  }

  private async resend(target: FollowSyncTarget): Promise<void> {
    const snapshot = target.snapshot();
    if (!snapshot) return;
    const result = await this.manager.updateFollowSnapshot(target.id, snapshot, target.progressKey);
    if (!result.ok || result.value.length === 0 || this.target !== target) return;
    this.events.changed(rowNumber(snapshot, result.value[0]));
  }
}
