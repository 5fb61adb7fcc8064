import type { LeaseOwner, ProcessesGroup } from "../../../base/services/types";
import { systemClock, type Clock, type PersistenceStorage, type TimerHandle } from "../storage";
import {
  CLAIM_TRIES,
  HEARTBEAT_MS,
  STALE_MS,
  claimStoreName,
  claimText,
  lockStoreName,
  lockText,
  readClaimTime,
  readLock,
  sameLock,
  type LockRecord,
} from "./lock-file";

export type LeaseAnswer = "acquired" | "held" | "unavailable";
export type VerifyAnswer = "ok" | "lost" | "unknown";

interface LeaseWaiter {
  readonly wanted: () => readonly string[];
  readonly freed: (pathKey: string) => void;
}

export interface DocumentLocksOptions {
  readonly storage: PersistenceStorage;
  readonly instanceId: string;
  /** Path keys that differ only in letter case name one file (Windows). */
  readonly ignoreCase: boolean;
  readonly clock?: Clock;
  /** Where given, each lock names this instance's process, and a lock whose process has ended is free at once. */
  readonly processes?: ProcessesGroup;
}

/**
 * One lease per open chart file among all running instances, kept as lock
 * files under `locks/` in scope local and renewed every 10 seconds. The
 * instance holding a file's lease may edit and save it. A lease left behind
 * by an instance that stopped is free at once when its lock names a process
 * of this computer that has ended, and otherwise (an instance on another
 * computer sharing the folder, or one that could not tell its process) goes
 * stale after 30 seconds; either way it is taken over under an exclusive
 * claim file, so two instances never both take it. Leases this instance
 * waits for (`waitForLeases`) are tried again at every heartbeat.
 *
 * Storage failures never reach callers: acquiring answers "unavailable",
 * verifying "unknown", heartbeats and releases ignore them.
 */
export class DocumentLocks {
  private readonly storage: PersistenceStorage;
  private readonly instanceId: string;
  private readonly ignoreCase: boolean;
  private readonly clock: Clock;
  private readonly processes: ProcessesGroup | null;
  private owner: Promise<LeaseOwner | null> | null = null;
  /** Held leases: lock store name → path key as the caller gave it. */
  private readonly held = new Map<string, string>();
  private readonly listeners = new Set<(pathKey: string) => void>();
  private readonly waiters = new Set<LeaseWaiter>();
  /** Lock files seen unreadable: store name → when first seen so. */
  private readonly unreadableSince = new Map<string, number>();
  private timer: TimerHandle | null = null;
  private beat: Promise<void> | null = null;

  constructor(options: DocumentLocksOptions) {
    this.storage = options.storage;
    this.instanceId = options.instanceId;
    this.ignoreCase = options.ignoreCase;
    this.clock = options.clock ?? systemClock;
    this.processes = options.processes ?? null;
  }

  async acquireLease(pathKey: string): Promise<LeaseAnswer> {
    const name = this.lockName(pathKey);
    let answer: LeaseAnswer;
    try {
      answer = await this.tryAcquire(name);
    } catch {
      return "unavailable";
    }
    if (answer === "acquired") {
      this.held.set(name, pathKey);
      this.startHeartbeat();
    } else if (this.waiters.size > 0) {
      this.startHeartbeat(); // a lease held elsewhere may be waited for
    }
    return answer;
  }

  async acquire(pathKey: string): Promise<boolean> {
    return (await this.acquireLease(pathKey)) === "acquired";
  }

  /** Whether this instance still holds the lease; "unknown" when storage failed (the lease is kept). */
  async verify(pathKey: string): Promise<VerifyAnswer> {
    const name = this.lockName(pathKey);
    if (!this.held.has(name)) return "lost";
    let ours: boolean;
    try {
      ours = await this.refresh(name);
    } catch {
      return "unknown";
    }
    if (ours) return "ok";
    this.lose(name);
    return "lost";
  }

  async release(pathKey: string): Promise<void> {
    const name = this.lockName(pathKey);
    this.held.delete(name);
    // A beat under way may be re-creating this very lock; let it end first.
    await this.beat;
    await this.removeIfOurs(name);
  }

  async releaseAll(): Promise<void> {
    this.stopHeartbeat();
    const names = [...this.held.keys()];
    this.held.clear();
    await this.beat;
    for (const name of names) await this.removeIfOurs(name);
  }

  /** The listener gets the path key of each lease another instance took. */
  onLost(listener: (pathKey: string) => void): () => void {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  }

  /**
   * Waits for leases held elsewhere: at every heartbeat each path key that
   * `wanted` gives then and this instance does not hold is tried again, and
   * one that is taken is held and given to `freed`.
   */
  waitForLeases(wanted: () => readonly string[], freed: (pathKey: string) => void): () => void {
    const waiter: LeaseWaiter = { wanted, freed };
    this.waiters.add(waiter);
    this.startHeartbeat();
    return () => void this.waiters.delete(waiter);
  }

  /** Held path keys, for diagnostics and tests. */
  heldKeys(): string[] {
    return [...this.held.values()];
  }

  private lockName(pathKey: string): string {
    return lockStoreName(this.ignoreCase ? pathKey.toLowerCase() : pathKey);
  }

  private async ownText(): Promise<string> {
    this.owner ??= (this.processes?.self() ?? Promise.resolve(null)).catch(() => null);
    return lockText(this.instanceId, this.clock.now(), await this.owner);
  }

  /** Whether nothing renews the lock any more: its heartbeat is old, or its process has ended here. */
  private async isStale(found: LockRecord, now: number): Promise<boolean> {
    if (now - found.heartbeatAt > STALE_MS) return true;
    if (!found.owner || !this.processes) return false;
    try {
      return (await this.processes.running(found.owner)) === false;
    } catch {
      return false; // cannot be told: the heartbeat decides
    }
  }

  private async tryAcquire(name: string): Promise<LeaseAnswer> {
    for (let attempt = 0; attempt < 3; attempt++) {
      if (await this.storage.createExclusive("local", name, await this.ownText())) return "acquired";
      const text = await this.storage.readText("local", name);
      if (text === null) continue;
      const found = readLock(text);
      const now = this.clock.now();
      if (found === null) {
        const since = this.unreadableSince.get(name) ?? now;
        this.unreadableSince.set(name, since);
        return now - since <= STALE_MS ? "held" : this.takeOver(name, null);
      }
      this.unreadableSince.delete(name);
      if (found.instanceId === this.instanceId) {
        await this.storage.writeText("local", name, await this.ownText());
        return "acquired";
      }
      return (await this.isStale(found, now)) ? this.takeOver(name, found) : "held";
    }
    return "held";
  }

  /** Takes over the stale record `found` (null: unreadable) under a claim file. */
  private async takeOver(name: string, found: LockRecord | null): Promise<LeaseAnswer> {
    let claim: string | null = null;
    for (let attempt = 0; attempt < CLAIM_TRIES && claim === null; attempt++) {
      const candidate = claimStoreName(name, found, attempt);
      if (await this.storage.createExclusive("local", candidate, claimText(this.instanceId, this.clock.now()))) {
        claim = candidate;
      } else if (this.clock.now() - (await this.claimTime(candidate)) <= STALE_MS) {
        return "held";
      }
    }
    if (claim === null) return "held";
    try {
      const again = readLock(await this.storage.readText("local", name));
      if (!sameLock(again, found)) return "held";
      await this.storage.writeText("local", name, await this.ownText());
      return "acquired";
    } finally {
      await this.storage.remove("local", claim);
    }
  }

  /**
   * When an existing claim was made. A claim being created is empty for a
   * moment (the native writer makes the file first, then fills it), so an
   * unreadable claim counts from its modification time; taking it for an
   * old one would let two instances take the same lock.
   */
  private async claimTime(name: string): Promise<number> {
    let text: string | null = null;
    try {
      text = await this.storage.readText("local", name);
    } catch {
      // unreadable: judged by its time below
    }
    return readClaimTime(text) ?? (await this.storage.modifiedAt("local", name)) ?? 0;
  }

  /** Renews the lock when it is ours; true when it is (still, or again) ours. */
  private async refresh(name: string): Promise<boolean> {
    const text = await this.storage.readText("local", name);
    if (text === null) {
      if (await this.storage.createExclusive("local", name, await this.ownText())) return true;
      return readLock(await this.storage.readText("local", name))?.instanceId === this.instanceId;
    }
    if (readLock(text)?.instanceId !== this.instanceId) return false;
    await this.storage.writeText("local", name, await this.ownText());
    return true;
  }

  private async removeIfOurs(name: string): Promise<void> {
    try {
      if (readLock(await this.storage.readText("local", name))?.instanceId === this.instanceId) {
        await this.storage.remove("local", name);
      }
    } catch {
      // left to go stale
    }
  }

  private lose(name: string): void {
    const pathKey = this.held.get(name);
    if (pathKey === undefined) return;
    this.held.delete(name);
    for (const listener of [...this.listeners]) listener(pathKey);
  }

  private startHeartbeat(): void {
    if (this.timer !== null) return;
    const tick = () => {
      this.timer = this.clock.setTimeout(tick, HEARTBEAT_MS);
      if (this.beat === null) this.beat = this.runBeat().finally(() => (this.beat = null));
    };
    this.timer = this.clock.setTimeout(tick, HEARTBEAT_MS);
  }

  private stopHeartbeat(): void {
    if (this.timer !== null) this.clock.clearTimeout(this.timer);
    this.timer = null;
  }

  private async runBeat(): Promise<void> {
    for (const [name, pathKey] of [...this.held]) {
      if (this.held.get(name) !== pathKey) continue;
      try {
        const ours = await this.refresh(name);
        if (this.held.get(name) !== pathKey) continue;
        if (!ours) this.lose(name);
      } catch {
        // kept; the next beat tries again
      }
    }
    for (const waiter of [...this.waiters]) {
      for (const pathKey of waiter.wanted()) await this.takeFreed(waiter, pathKey);
    }
  }

  private async takeFreed(waiter: LeaseWaiter, pathKey: string): Promise<void> {
    const name = this.lockName(pathKey);
    // After `releaseAll` (the timer is gone) nothing is taken any more.
    if (this.held.has(name) || this.timer === null) return;
    try {
      if ((await this.tryAcquire(name)) !== "acquired") return;
    } catch {
      return; // the next beat tries again
    }
    const stillWanted = this.timer !== null && this.waiters.has(waiter) && waiter.wanted().includes(pathKey);
    if (this.held.has(name)) return;
    if (!stillWanted) return this.removeIfOurs(name);
    this.held.set(name, pathKey);
    waiter.freed(pathKey);
  }
}
