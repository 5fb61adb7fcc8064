import { fileExtension } from "../../../document/index";
import { isStoredFileName } from "../file-names";
import { KEEP_MS } from "../storage";
import type { RecoveryFolder } from "./recovery-folder";
import {
  ALIVE_MS,
  filesOf,
  isSessionFileName,
  keptDoc,
  type RecoveryCandidate,
  type RecoveryDoc,
  type SessionRecord,
} from "./session-file";

/** What the finder knows of this run. */
export interface OwnSession {
  readonly file: string;
  readonly docs: Iterable<RecoveryDoc>;
}

const rawDocs = (record: SessionRecord) =>
  record.docs.filter((d): d is RecoveryDoc => typeof d === "object" && d !== null);

const toCandidate = (doc: RecoveryDoc, file: string, record: SessionRecord): RecoveryCandidate => ({
  ...doc,
  sessionFile: file,
  endedAt: record.heartbeatAt,
  announced: record.announcedAt !== undefined,
});

const changedAt = (c: RecoveryCandidate) => (typeof c.lastChangeAt === "number" ? c.lastChangeAt : 0);

/** The order of the waiting list: newest change first. */
export const newestFirst = (a: RecoveryCandidate, b: RecoveryCandidate) => changedAt(b) - changedAt(a);

/** What a look through the folder found. */
export interface FoundCandidates {
  /** Docs of sessions that stopped, newest change first. */
  readonly candidates: RecoveryCandidate[];
  /**
   * When the earliest session passed over as possibly running would count
   * as stopped, had it no newer heartbeat by then; null when none was.
   */
  readonly staleAt: number | null;
}

/**
 * Reads the other sessions' files and answers the docs of sessions that
 * stopped 35 seconds to 30 days ago, newest change first. On the way it
 * deletes unreadable and expired sessions, drops docs that cannot be
 * restored from their session files, and removes files that no session
 * names any more (and orphaned snapshots older than 30 days).
 */
export async function findCandidates(folder: RecoveryFolder, own: OwnSession, now: number): Promise<FoundCandidates> {
  const listed = await folder.list();
  // One listing serves both, and the session files are read together: a
  // read changes nothing, and each is a round trip to the host that the
  // start screen waits for.
  const others = listed.filter((file) => isSessionFileName(file) && file !== own.file);
  const [sessions, ownRead] = await Promise.all([
    Promise.all(others.map((file) => folder.readSessionFile(file))),
    folder.readSessionFile(own.file),
  ]);

  const candidates: RecoveryCandidate[] = [];
  const dropped: string[] = [];
  let staleAt: number | null = null;
  /** The docs each session file names once this pass is done. */
  const remaining: RecoveryDoc[] = [...own.docs, ...(ownRead.record?.docs ?? [])];
  for (const { file, record } of sessions) {
    if (record === null) {
      await folder.remove(file);
      continue;
    }
    const docs = rawDocs(record);
    const age = now - record.heartbeatAt;
    if (age < ALIVE_MS) {
      staleAt = Math.min(staleAt ?? Infinity, record.heartbeatAt + ALIVE_MS);
      remaining.push(...docs);
      continue;
    }
    if (age > KEEP_MS) {
      await folder.remove(file);
      for (const d of docs) dropped.push(...filesOf(d));
      continue;
    }
    const kept = docs.map((d) => keptDoc(d, record.v)).filter((d): d is RecoveryDoc => d !== null);
    const keptIds = new Set(kept.map((d) => d.docId));
    const left = docs.filter((d) => !keptIds.has(d.docId as string));
    if (kept.length === 0) await folder.remove(file);
    else if (kept.length !== record.docs.length)
      await folder.writeSession(file, { ...record, docs: kept }).catch(() => undefined);
    for (const d of left) dropped.push(...filesOf(d));
    remaining.push(...kept);
    candidates.push(...kept.map((d) => toCandidate(d, file, record)));
  }

  const inUse = new Set(remaining.flatMap(filesOf));
  await folder.removeUnnamed(dropped, inUse);
  for (const name of listed) {
    if (!name.endsWith(`.${fileExtension}`) || !isStoredFileName(name) || inUse.has(name)) continue;
    const modified = await folder.modifiedAt(name);
    if (modified !== null && now - modified > KEEP_MS) await folder.remove(name);
  }
  return { candidates: candidates.sort(newestFirst), staleAt };
}

const sameCandidate =
  (a: Pick<RecoveryCandidate, "sessionFile" | "docId">) => (b: Pick<RecoveryCandidate, "sessionFile" | "docId">) =>
    a.sessionFile === b.sessionFile && a.docId === b.docId;

/** One text per candidate (a session file's name never holds "/"). */
export const candidateKey = (c: Pick<RecoveryCandidate, "sessionFile" | "docId">) => `${c.sessionFile}/${c.docId}`;

export function includesCandidate(
  list: readonly RecoveryCandidate[],
  c: Pick<RecoveryCandidate, "sessionFile" | "docId">,
): boolean {
  return list.some(sameCandidate(c));
}

/** Adds `announcedAt` to each named session file that has none. */
export async function announceSessions(folder: RecoveryFolder, files: Iterable<string>, now: number): Promise<void> {
  for (const file of new Set(files)) {
    const { record } = await folder.readSessionFile(file);
    if (record === null || record.announcedAt !== undefined) continue;
    await folder.writeSession(file, { ...record, announcedAt: now }).catch(() => undefined);
  }
}

/**
 * Takes resolved candidates out of their session files (deleting a file
 * that is unreadable or left empty) and removes their files when nothing
 * else names them.
 */
export async function resolveInSessions(
  folder: RecoveryFolder,
  resolved: readonly RecoveryCandidate[],
  own: OwnSession,
): Promise<void> {
  for (const file of new Set(resolved.map((c) => c.sessionFile))) {
    if (file === own.file) continue;
    const { record } = await folder.readSessionFile(file);
    if (record === null) {
      await folder.remove(file);
      continue;
    }
    const kept = rawDocs(record)
      .filter((d) => !includesCandidate(resolved, { sessionFile: file, docId: d.docId }))
      .map((d) => keptDoc(d, record.v))
      .filter((d): d is RecoveryDoc => d !== null);
    if (kept.length === 0) await folder.remove(file);
    else await folder.writeSession(file, { ...record, docs: kept }).catch(() => undefined);
  }
  await folder.removeUnnamed(resolved.flatMap(filesOf), await folder.namesInUse(own.docs, own.file));
}
