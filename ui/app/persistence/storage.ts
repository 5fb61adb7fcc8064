import type { StorageGroup } from "../../base/services/types";

/**
 * The part of `services.storage` the stores use, always in scope "local".
 * Reads answer null for a missing file and reject on anything else;
 * `remove` ignores failures; `list` answers an empty list on failure;
 * `keepAside` moves an unreadable file out of the way before it is rewritten.
 */
export type PersistenceStorage = Pick<
  StorageGroup,
  | "readText"
  | "readBytes"
  | "writeText"
  | "writeBytes"
  | "createExclusive"
  | "remove"
  | "list"
  | "modifiedAt"
  | "keepAside"
>;

export type TimerHandle = ReturnType<typeof setTimeout>;

/** Time and timers, replaceable in tests. */
export interface Clock {
  now(): number;
  setTimeout(run: () => void, ms: number): TimerHandle;
  clearTimeout(handle: TimerHandle): void;
}

/** The platform's clock, looked up at each call so test timers can stand in for it. */
export const systemClock: Clock = {
  now: () => Date.now(),
  setTimeout: (run, ms) => setTimeout(run, ms),
  clearTimeout: (handle) => clearTimeout(handle),
};

export const delay = (clock: Clock, ms: number): Promise<void> =>
  new Promise((done) => {
    clock.setTimeout(done, ms);
  });

/** 30 days: how long revert copies, recovery sessions and orphaned snapshots are kept. */
export const KEEP_MS = 2_592_000_000;
