import { fileExtension } from "../../../document/index";
import { WriteChain } from "../../../base/stores";
import { PersistenceError } from "../errors";
import { isStoredFileName } from "../file-names";
import { delay, systemClock, type Clock, type PersistenceStorage, type TimerHandle } from "../storage";
import {
  announceSessions,
  candidateKey,
  findCandidates,
  includesCandidate,
  newestFirst,
  resolveInSessions,
} from "./candidates";
import { RecoveryFolder } from "./recovery-folder";
import {
  SESSION_HEARTBEAT_MS,
  SESSION_VERSION,
  filesOf,
  readSession,
  sessionFileName,
  type RecoveryCandidate,
  type RecoveryDoc,
  type RecoveryDocFields,
} from "./session-file";

export interface RecoveryStoreOptions {
  readonly storage: PersistenceStorage;
  /** This run's id: it names the session file. */
  readonly instanceId: string;
  readonly clock?: Clock;
}

export interface SnapshotWriteOptions {
  /** Asked before each retry; false stops retrying (a real save is queued). */
  readonly keepTrying?: () => boolean;
}

/** Waits before the second and third snapshot write attempts. */
export const SNAPSHOT_RETRY_MS: readonly number[] = [250, 1_000];

type Restore = () => Promise<void>;

const noop = () => undefined;

/**
 * This run's recovery session (a journal of its open charts, refreshed
 * every 10 seconds, with a snapshot and thumbnail per chart with unsaved
 * work) and the sessions of earlier runs that stopped without ending
 * cleanly. All files lie in `recovery/` of scope local.
 *
 * Session writes, thumbnail writes and edits of other sessions' files each
 * run in their own chain, so a later write never overtakes an earlier one.
 * A file is removed only when no session in the folder names it any more.
 */
export class RecoveryStore {
  private readonly folder: RecoveryFolder;
  private readonly instanceId: string;
  private readonly sessionFile: string;
  private readonly clock: Clock;
  private docs = new Map<string, RecoveryDoc>();
  private timer: TimerHandle | null = null;
  private ended = false;
  private readonly sessionWrites = new WriteChain();
  private queuedWrite: Promise<void> | null = null;
  private thumbs = new Map<string, Uint8Array>();
  private readonly thumbWrites = new WriteChain();
  private readonly edits = new WriteChain();
  private lastGood = new Map<string, number>();
  private pending: readonly RecoveryCandidate[] = [];
  private staleAt: number | null = null;
  /**
   * Candidates a restore took in this run, by `candidateKey`, each with its
   * waiting-list entry (null when it was not waiting). They are never
   * offered again, whatever list is set later; their records stay in their
   * session files until they are resolved.
   */
  private readonly taken = new Map<string, RecoveryCandidate | null>();
  private readonly listeners = new Set<() => void>();

  constructor(options: RecoveryStoreOptions) {
    this.folder = new RecoveryFolder(options.storage);
    this.instanceId = options.instanceId;
    this.sessionFile = sessionFileName(options.instanceId);
    if (!isStoredFileName(this.sessionFile))
      throw new PersistenceError("BAD_NAME", `"${options.instanceId}" cannot name a recovery session`);
    this.clock = options.clock ?? systemClock;
  }

  /** Writes the session now and then every 10 seconds; failures are ignored. */
  start(): void {
    if (this.timer !== null) return;
    const beat = () => {
      this.timer = this.clock.setTimeout(beat, SESSION_HEARTBEAT_MS);
      this.flush().catch(noop);
    };
    beat();
  }

  /** Merges the fields into the doc with that id (created when new) and rewrites the session when it changed. */
  upsert(fields: RecoveryDocFields): void {
    const before = this.docs.get(fields.docId);
    const next = { ...before, ...fields } as RecoveryDoc;
    this.docs.set(fields.docId, next);
    if (JSON.stringify(before) !== JSON.stringify(next)) this.flush().catch(noop);
  }

  /** Forgets the doc, rewrites the session and removes the doc's files. */
  async remove(docId: string): Promise<void> {
    const doc = this.docs.get(docId);
    this.docs.delete(docId);
    this.lastGood.delete(docId);
    this.thumbs.delete(docId);
    await this.flush().catch(noop);
    if (doc) await this.removeFilesOf([doc]);
  }

  /**
   * Rewrites the session; a failure reaches the callers of that write only.
   * A write that is queued but not started yet is shared: it takes the docs
   * as they are when it starts, so a burst of changes gives one write.
   */
  flush(): Promise<void> {
    this.queuedWrite ??= this.sessionWrites.run(async () => {
      this.queuedWrite = null;
      if (this.ended) return;
      await this.folder.writeSession(this.sessionFile, {
        v: SESSION_VERSION,
        instanceId: this.instanceId,
        heartbeatAt: this.clock.now(),
        docs: [...this.docs.values()],
      });
    });
    return this.queuedWrite;
  }

  /** Keeps the doc's thumbnail next to its snapshot; the same bytes object twice is written once. */
  setThumbnail(docId: string, png: Uint8Array | null | undefined): Promise<void> {
    if (!png || png.length === 0 || this.ended || this.thumbs.get(docId) === png || !this.docs.has(docId))
      return Promise.resolve();
    const file = `${docId}.png`;
    if (!isStoredFileName(file)) return Promise.resolve();
    this.thumbs.set(docId, png);
    return this.thumbWrites.run(async () => {
      if (this.ended || this.thumbs.get(docId) !== png) return;
      const doc = this.docs.get(docId);
      if (doc && doc.thumb !== file) {
        this.docs.set(docId, { ...doc, thumb: file });
        await this.flush().catch(noop);
      }
      try {
        await this.folder.writeBytes(file, png);
      } catch {
        if (this.thumbs.get(docId) === png) this.thumbs.delete(docId);
        return;
      }
      if (!this.docs.has(docId) || this.ended) await this.folder.remove(file);
    });
  }

  /**
   * Writes the doc's snapshot, trying again after 250 ms and 1,000 ms;
   * throws the last failure. Then records it in the session.
   */
  async writeSnapshot(docId: string, bytes: Uint8Array, options: SnapshotWriteOptions = {}): Promise<void> {
    const file = `${docId}.${fileExtension}`;
    if (!isStoredFileName(file)) throw new PersistenceError("BAD_NAME", `"${docId}" cannot name a recovery snapshot`);
    await this.retrying(() => this.folder.writeBytes(file, bytes), options);
    const doc = this.docs.get(docId);
    if (!doc || this.ended) {
      // The doc went (or the session ended) while the bytes were on their way.
      await this.removeFilesOf([{ snapshot: file }]);
      return;
    }
    const now = this.clock.now();
    this.docs.set(docId, { ...doc, snapshot: file, lastChangeAt: now });
    await this.retrying(() => this.flush(), options);
    this.lastGood.set(docId, now);
  }

  async clearSnapshot(docId: string): Promise<void> {
    const doc = this.docs.get(docId);
    if (doc?.snapshot === undefined) return;
    const { snapshot, ...rest } = doc;
    this.lastGood.delete(docId);
    this.docs.set(docId, rest as RecoveryDoc);
    await this.flush().catch(noop);
    await this.removeFilesOf([{ snapshot }]);
  }

  /** When this run last wrote the doc's snapshot successfully, or null. */
  lastGoodAt(docId: string): number | null {
    return this.lastGood.get(docId) ?? null;
  }

  async readOwnSnapshot(docId: string): Promise<Uint8Array | null> {
    const snapshot = this.docs.get(docId)?.snapshot;
    return isStoredFileName(snapshot) ? this.folder.readBytes(snapshot) : null;
  }

  /** This run's record of a doc, for the manager and tests. */
  docOf(docId: string): RecoveryDoc | null {
    return this.docs.get(docId) ?? null;
  }

  /**
   * Captures the docs and the retained candidates (records and file bytes)
   * before a close or quit; the answer puts everything back when that is
   * cancelled.
   */
  async park(docIds: readonly string[], retained: readonly RecoveryCandidate[]): Promise<Restore> {
    await this.flush().catch(noop);
    await this.thumbWrites.idle();
    await this.edits.idle();
    const docs = docIds.map((id) => this.docs.get(id)).filter((d): d is RecoveryDoc => d !== undefined);
    const lastGood = new Map(
      docIds.flatMap((id) => (this.lastGood.has(id) ? [[id, this.lastGood.get(id)!] as const] : [])),
    );
    const thumbs = new Map(docIds.flatMap((id) => (this.thumbs.has(id) ? [[id, this.thumbs.get(id)!] as const] : [])));
    const timerRan = this.timer !== null;
    const pending = this.pending;
    const sessionTexts = new Map<string, string | null>();
    for (const c of retained)
      if (!sessionTexts.has(c.sessionFile)) sessionTexts.set(c.sessionFile, await this.folder.readText(c.sessionFile));
    const files = new Map<string, Uint8Array>();
    for (const name of [...docs, ...retained].flatMap(filesOf)) {
      const bytes = files.has(name) ? null : await this.folder.readBytes(name);
      if (bytes) files.set(name, bytes);
    }

    return async () => {
      this.ended = false;
      for (const [name, bytes] of files) await this.folder.writeBytes(name, bytes).catch(noop);
      for (const doc of docs) this.docs.set(doc.docId, doc);
      for (const [id, at] of lastGood) this.lastGood.set(id, at);
      for (const [id, png] of thumbs) this.thumbs.set(id, png);
      await this.edits.run(() => this.putBack(retained, sessionTexts)).catch(noop);
      this.setPending(pending);
      await this.flush().catch(noop);
      if (timerRan) this.start();
    };
  }

  /** Ends the session for good: nothing of this run is offered at the next start. */
  async endCleanly(): Promise<void> {
    this.stopTimer();
    this.ended = true;
    await this.thumbWrites.idle();
    await this.sessionWrites.idle();
    await this.folder.remove(this.sessionFile);
    const docs = [...this.docs.values()];
    this.docs = new Map();
    this.lastGood = new Map();
    this.thumbs = new Map();
    await this.removeFilesOf(docs);
  }

  /** Candidates of earlier runs, newest change first; they become the pending list. */
  async findCandidates(): Promise<RecoveryCandidate[]> {
    const found = await this.edits.run(() =>
      findCandidates(this.folder, { file: this.sessionFile, docs: this.docs.values() }, this.clock.now()),
    );
    this.staleAt = found.staleAt;
    this.setPending(found.candidates);
    return [...this.pending];
  }

  /**
   * When a session the last `findCandidates` passed over (its heartbeat too
   * recent to tell a running instance from a dead one) would count as
   * stopped: the time to look again, so the work of an instance that died
   * just before this one started is still offered. Null when none was.
   */
  nextLookAt(): number | null {
    return this.staleAt;
  }

  /** Marks candidates as offered, in the pending list and in their session files. */
  markAnnounced(candidates: readonly RecoveryCandidate[]): Promise<void> {
    const fresh = candidates.filter((c) => !c.announced);
    this.setPending(this.pending.map((p) => (includesCandidate(fresh, p) ? { ...p, announced: true } : p)));
    const now = this.clock.now();
    return this.edits.run(() =>
      announceSessions(
        this.folder,
        fresh.map((c) => c.sessionFile),
        now,
      ),
    );
  }

  /** The candidates still waiting for a decision. */
  getPending(): readonly RecoveryCandidate[] {
    return this.pending;
  }

  /**
   * Takes a candidate out of the waiting list as its restore begins, so it
   * cannot be offered or restored a second time. Its records and files stay
   * (a crash during or after the restore loses nothing) until `resolve`.
   * False when a restore already took it.
   */
  take(candidate: RecoveryCandidate): boolean {
    const key = candidateKey(candidate);
    if (this.taken.has(key)) return false;
    this.taken.set(key, this.pending.find((p) => candidateKey(p) === key) ?? null);
    this.setPending(this.pending);
    return true;
  }

  /** A restore that failed: the candidate waits again, as it was. */
  giveBack(candidate: RecoveryCandidate): void {
    const key = candidateKey(candidate);
    if (!this.taken.has(key)) return;
    const waiting = this.taken.get(key);
    this.taken.delete(key);
    if (waiting) this.setPending([...this.pending, waiting].sort(newestFirst));
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  }

  /**
   * The candidate's snapshot; null when it has none or the file is gone.
   * A read that fails throws: the work is still there, only not now.
   */
  readSnapshot(candidate: RecoveryCandidate): Promise<Uint8Array | null> {
    return isStoredFileName(candidate.snapshot)
      ? this.folder.readBytesOrFail(candidate.snapshot)
      : Promise.resolve(null);
  }

  /** The candidate's thumbnail file, else the thumbnail inside its snapshot, else null. */
  async readThumbnail(candidate: RecoveryCandidate): Promise<Uint8Array | null> {
    const thumb = isStoredFileName(candidate.thumb) ? await this.folder.readBytes(candidate.thumb) : null;
    if (thumb) return thumb;
    const snapshot = await this.readSnapshot(candidate).catch(() => null);
    if (!snapshot) return null;
    // The archive's readers load with the first thumbnail the recovery list asks for, not with the start.
    const { readArchiveThumbnail } = await import("../../../document/archive/open");
    return readArchiveThumbnail(snapshot);
  }

  /** The user reopened or discarded these: their records and files go. */
  resolve(candidates: readonly RecoveryCandidate[]): Promise<void> {
    // Decided: a restore that took one of these has nothing to give back.
    for (const c of candidates) if (this.taken.has(candidateKey(c))) this.taken.set(candidateKey(c), null);
    this.setPending(this.pending.filter((p) => !includesCandidate(candidates, p)));
    return this.edits.run(() =>
      resolveInSessions(this.folder, candidates, { file: this.sessionFile, docs: this.docs.values() }),
    );
  }

  private async retrying(write: () => Promise<void>, options: SnapshotWriteOptions): Promise<void> {
    for (let attempt = 0; ; attempt++) {
      try {
        await write();
        return;
      } catch (failure) {
        const wait = SNAPSHOT_RETRY_MS[attempt];
        if (wait === undefined || this.ended || options.keepTrying?.() === false) throw failure;
        await delay(this.clock, wait);
        if (this.ended || options.keepTrying?.() === false) throw failure;
      }
    }
  }

  /** Removes the docs' files that no doc of this session and no session file names. */
  private async removeFilesOf(docs: readonly Pick<RecoveryDoc, "snapshot" | "thumb">[]): Promise<void> {
    const files = docs.flatMap(filesOf);
    if (files.length === 0) return;
    await this.folder.removeUnnamed(files, await this.folder.namesInUse(this.docs.values(), this.sessionFile));
  }

  /** Adds the retained candidates' records back into their session files where they are missing. */
  private async putBack(
    retained: readonly RecoveryCandidate[],
    texts: ReadonlyMap<string, string | null>,
  ): Promise<void> {
    for (const [file, captured] of texts) {
      const current = (await this.folder.readSessionFile(file)).record;
      const record = current ?? readSession(captured);
      if (record === null) continue;
      const missing = retained
        .filter((c) => c.sessionFile === file && !record.docs.some((d) => d?.docId === c.docId))
        .map(({ sessionFile: _s, endedAt: _e, announced: _a, ...doc }) => doc as RecoveryDoc);
      if (current === null || missing.length > 0)
        await this.folder.writeSession(file, { ...record, docs: [...record.docs, ...missing] });
    }
  }

  private setPending(list: readonly RecoveryCandidate[]): void {
    this.pending = this.taken.size === 0 ? list : list.filter((c) => !this.taken.has(candidateKey(c)));
    for (const listener of [...this.listeners]) listener();
  }

  private stopTimer(): void {
    if (this.timer !== null) this.clock.clearTimeout(this.timer);
    this.timer = null;
  }
}
