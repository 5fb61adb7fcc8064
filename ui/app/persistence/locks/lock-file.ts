import type { LeaseOwner } from "../../../base/services/types";
import { asRecord, parseJson } from "../json-file";

/** A lease left alone for longer than this may be taken over. */
export const STALE_MS = 30_000;
/** Leases are renewed at a third of the stale time. */
export const HEARTBEAT_MS = 10_000;
/** Claim files per stale record: the first try and tries 1 to 7. */
export const CLAIM_TRIES = 8;

export const LOCKS_FOLDER = "locks";

/** FNV-1a, 32 bits, over the text's UTF-16 code units (each whole unit XORed in). */
export function fnv1a32(text: string): number {
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return hash >>> 0;
}

/** The lock file's base name for a path key: 8 lower-case hexadecimal digits. */
export function lockFileName(pathKey: string): string {
  return fnv1a32(pathKey).toString(16).padStart(8, "0");
}

export function lockStoreName(pathKey: string): string {
  return `${LOCKS_FOLDER}/${lockFileName(pathKey)}.json`;
}

export interface LockRecord {
  readonly instanceId: string;
  readonly heartbeatAt: number;
  /** The process of the instance, when it could tell: a lock of one that has ended is free at once. */
  readonly owner?: LeaseOwner;
}

export function lockText(instanceId: string, heartbeatAt: number, owner: LeaseOwner | null = null): string {
  return JSON.stringify(owner ? { instanceId, heartbeatAt, owner } : { instanceId, heartbeatAt });
}

function readOwner(value: unknown): LeaseOwner | undefined {
  const record = asRecord(value);
  const pid = record?.pid;
  const start = record?.start;
  const boot = record?.boot;
  const whole = (n: unknown, least: number): n is number => Number.isSafeInteger(n) && (n as number) >= least;
  return whole(pid, 1) && whole(start, 0) && typeof boot === "string" ? { pid, start, boot } : undefined;
}

/** The record, or null when the text is not a readable lock; an owner of another shape is left out. */
export function readLock(text: string | null): LockRecord | null {
  const record = asRecord(parseJson(text));
  const instanceId = record?.instanceId;
  const heartbeatAt = record?.heartbeatAt;
  if (typeof instanceId !== "string" || typeof heartbeatAt !== "number") return null;
  const owner = readOwner(record?.owner);
  return owner ? { instanceId, heartbeatAt, owner } : { instanceId, heartbeatAt };
}

export function sameLock(a: LockRecord | null, b: LockRecord | null): boolean {
  if (a === null || b === null) return a === b;
  return a.instanceId === b.instanceId && a.heartbeatAt === b.heartbeatAt;
}

/**
 * The claim file of one try at taking over the stale record `found` (null
 * when it was unreadable). Every instance that finds the same record
 * computes the same names, which is what makes the claims exclusive. The
 * owner part is cut to 100 characters so that a lock holding a very long
 * instance id still gives a usable file name.
 */
export function claimStoreName(lockName: string, found: LockRecord | null, attempt: number): string {
  const owner = `${found?.instanceId ?? "none"}-${found?.heartbeatAt ?? 0}`
    .replace(/[^A-Za-z0-9_-]/g, "_")
    .slice(0, 100);
  return attempt === 0 ? `${lockName}.claim-${owner}` : `${lockName}.claim-${owner}.${attempt}`;
}

export function claimText(instanceId: string, at: number): string {
  return JSON.stringify({ instanceId, at });
}

/** The claim's time, or null when its text is not a readable claim. */
export function readClaimTime(text: string | null): number | null {
  const at = asRecord(parseJson(text))?.at;
  return typeof at === "number" ? at : null;
}
