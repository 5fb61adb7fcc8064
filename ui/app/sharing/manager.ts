import {
  shareFailed,
  shareOk,
  shareRowHashes,
  type ProgressBody,
  type NewLinkReply,
  type NoteChange,
  type ShareApiClient,
  type ShareProblem,
  type ShareResult,
  type ShareSnapshot,
  type TesterNote,
} from "../../sharing";
import type { PersistenceStorage } from "../persistence/storage";
import type { ProgressStore, ProgressSubject, ProgressUnit } from "../progress";
import { archiveEndedTest } from "./archive";
import {
  doneRowsOf,
  isEmptyProgressBody,
  progressChangesSince,
  progressFromShare,
  progressWithin,
  sameProgress,
  shareRowTotal,
} from "./follow";
import {
  readShares,
  SHARES_FILE,
  type ShareFollowRecord,
  type ShareRecord,
  type ShareTestRecord,
  type StoredShareLink,
} from "./records";

/** The remote `share` settings this manager and its dialog read. */
export interface ShareSettings {
  readonly enabled: boolean;
  readonly testerLinks: boolean;
  readonly phoneFollow: boolean;
  readonly maxLinksPerPattern: number;
  readonly testerLinkDays: { readonly default: number; readonly max: number };
  readonly syncSeconds: number;
}

/** A problem of this computer rather than of the service: a local file could not be written. */
export type ShareManagerProblem = ShareProblem | "storage";
export type ShareManagerResult<T> =
  | { readonly ok: true; readonly value: T }
  | { readonly ok: false; readonly problem: ShareManagerProblem };

export interface ShareManagerDeps {
  readonly client: Pick<
    ShareApiClient,
    "put" | "detail" | "end" | "createLink" | "revoke" | "notes" | "updateNote" | "progress" | "pushProgress"
  >;
  readonly storage: Pick<PersistenceStorage, "readText" | "writeText" | "keepAside">;
  /** The charts' work progress, which a follow keeps in step with the service's. */
  readonly progress: Pick<ProgressStore, "get" | "set">;
  readonly settings: () => ShareSettings;
  readonly signedIn: () => boolean;
  readonly log: { info(event: string, fields?: Readonly<Record<string, number>>): void };
  readonly now?: () => number;
}

/** A change of a record: a field given as undefined is removed. */
type RecordChange = { readonly [K in keyof ShareRecord]?: ShareRecord[K] | undefined };

const NOT_FOUND = shareFailed("notFound");

const byCreated = (a: TesterNote, b: TesterNote) =>
  a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0;

function storedLink(reply: NewLinkReply): StoredShareLink {
  const { id, label, expiresAt, revokedAt, firstUsedAt } = reply.link;
  return { id, label, url: reply.url, expiresAt, revokedAt, firstUsedAt };
}

/**
 * The one owner of the local sharing records (`shares.json`) and the test
 * operations on the service. Every change goes through `patch`; an
 * operation that waits for the service applies its change to the record as
 * it is when the reply arrives, and changes nothing when the record (or its
 * shared pattern) has gone meanwhile. Link URLs are capabilities: nothing
 * here logs them.
 */
export class ShareManager {
  private shares = new Map<string, ShareRecord>();
  private loaded = false;
  private version = 0;
  private readonly listeners = new Set<() => void>();
  private writes: Promise<void> = Promise.resolve();
  private readonly checking = new Set<string>();
  private readonly loading: Promise<void>;
  private readonly now: () => number;

  constructor(private readonly deps: ShareManagerDeps) {
    this.now = deps.now ?? Date.now;
    this.loading = this.load();
  }

  async load(): Promise<void> {
    let text: string | null = null;
    try {
      text = await this.deps.storage.readText("local", SHARES_FILE);
    } catch {
      // Unreadable: no records; the first change writes the file anew.
    }
    // Changes made while the file was read win over what it held.
    this.shares = new Map([...readShares(text), ...this.shares]);
    this.loaded = true;
    this.notify();
  }

  isLoaded(): boolean {
    return this.loaded;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  getVersion(): number {
    return this.version;
  }

  enabled(): boolean {
    return this.deps.settings().enabled && this.deps.signedIn();
  }

  config(): ShareSettings {
    return this.deps.settings();
  }

  test(id: string): ShareTestRecord | null {
    return this.shares.get(id)?.test ?? null;
  }

  follow(id: string): ShareFollowRecord | null {
    return this.shares.get(id)?.follow ?? null;
  }

  isChecking(id: string): boolean {
    return this.checking.has(id);
  }

  /** Resolves when the writes queued so far are done. */
  flush(): Promise<void> {
    return this.writes;
  }

  async startTest(
    id: string,
    snapshot: ShareSnapshot,
    testerNames: readonly string[],
    days: number,
  ): Promise<ShareManagerResult<ShareTestRecord>> {
    await this.loading;
    const put = await this.deps.client.put({ clientPatternId: id, purpose: "test", snapshot });
    if (!put.ok) return put;
    const patternId = put.value.pattern.id;
    const wasShared = this.test(id)?.patternId === patternId;
    const made: StoredShareLink[] = [];
    for (const label of testerNames) {
      const link = await this.deps.client.createLink(patternId, { label, days });
      if (!link.ok) {
        // Nothing of a failed start stays live on the service: its links go,
        // and so does a shared pattern this start made.
        await Promise.all(made.map((stored) => this.deps.client.revoke(stored.id)));
        if (!wasShared) await this.deps.client.end(patternId);
        return link;
      }
      made.push(storedLink(link.value));
    }
    const earlier = this.test(id);
    const test: ShareTestRecord = {
      patternId,
      title: snapshot.title,
      version: put.value.pattern.version,
      links: [...(earlier?.links.filter((link) => link.revokedAt === null) ?? []), ...made],
      notes: earlier?.notes ?? [],
      notesSince: null,
      seen: earlier?.seen ?? [],
      rowHashes: shareRowHashes(snapshot),
    };
    this.patch(id, { test });
    this.deps.log.info("share.test.started", { testers: testerNames.length, rows: snapshot.rows.length });
    return shareOk(test);
  }

  async addTester(id: string, label: string, days: number): Promise<ShareManagerResult<StoredShareLink>> {
    await this.loading;
    const test = this.test(id);
    if (!test) return NOT_FOUND;
    const reply = await this.deps.client.createLink(test.patternId, { label, days });
    if (!reply.ok) return reply;
    const link = storedLink(reply.value);
    this.changeShare(id, "test", test.patternId, (current) => ({ links: [...current.links, link] }));
    return shareOk(link);
  }

  async removeTester(id: string, linkId: string): Promise<ShareManagerResult<true>> {
    await this.loading;
    const test = this.test(id);
    if (!test) return NOT_FOUND;
    const reply = await this.deps.client.revoke(linkId);
    if (!reply.ok && reply.problem !== "notFound") return reply;
    const at = new Date(this.now()).toISOString();
    this.changeShare(id, "test", test.patternId, (current) => ({
      links: current.links.map((link) =>
        link.id === linkId && link.revokedAt === null ? { ...link, revokedAt: at } : link,
      ),
    }));
    return shareOk(true);
  }

  async sendUpdate(id: string, snapshot: ShareSnapshot): Promise<ShareManagerResult<number>> {
    await this.loading;
    const test = this.test(id);
    if (!test) return NOT_FOUND;
    const reply = await this.deps.client.put({ clientPatternId: id, purpose: "test", snapshot });
    if (!reply.ok) return reply;
    const version = reply.value.pattern.version;
    this.changeShare(id, "test", test.patternId, () => ({
      version,
      title: snapshot.title,
      rowHashes: shareRowHashes(snapshot),
    }));
    return shareOk(version);
  }

  /**
   * Ends the chart's test. Its notes are kept in `ended-tests.json` before
   * the service is told: when they cannot be written the test goes on.
   */
  async endTest(id: string): Promise<ShareManagerResult<readonly TesterNote[]>> {
    await this.loading;
    if (!this.test(id)) return shareOk([]);
    await this.refreshNotes(id);
    const test = this.test(id);
    if (!test) return shareOk([]);
    if (!(await archiveEndedTest(this.deps.storage, id, test.notes))) return { ok: false, problem: "storage" };
    const reply = await this.deps.client.end(test.patternId);
    if (!reply.ok && reply.problem !== "notFound") return reply;
    if (this.test(id)?.patternId === test.patternId) this.patch(id, { test: undefined });
    return shareOk(test.notes);
  }

  /**
   * Reads the links' state from the service (opened, revoked, expiry) into
   * the stored links; value: the number of links in the reply.
   */
  async refreshLinks(id: string): Promise<ShareManagerResult<number>> {
    await this.loading;
    const test = this.test(id);
    if (!test) return shareOk(0);
    const reply = await this.deps.client.detail(test.patternId);
    if (!reply.ok) {
      if (reply.problem === "notFound") this.revokeAll(id, test.patternId);
      return reply;
    }
    const known = new Map(reply.value.links.map((link) => [link.id, link]));
    this.changeShare(id, "test", test.patternId, (current) => ({
      links: current.links.map((link) => {
        const state = known.get(link.id);
        if (!state) return link;
        const { expiresAt, firstUsedAt } = state;
        return { ...link, expiresAt, firstUsedAt, revokedAt: link.revokedAt ?? state.revokedAt };
      }),
    }));
    return shareOk(reply.value.links.length);
  }

  async refreshNotes(id: string): Promise<ShareManagerResult<number>> {
    await this.loading;
    const test = this.test(id);
    if (!test) return shareOk(0);
    const first = test.notesSince === null;
    if (first) this.setChecking(id, true);
    let reply: ShareResult<{ notes: TesterNote[]; serverTime: string }>;
    try {
      reply = await this.deps.client.notes(test.patternId, test.notesSince);
    } finally {
      if (first) this.setChecking(id, false);
    }
    if (!reply.ok) {
      if (reply.problem === "notFound") this.revokeAll(id, test.patternId);
      return reply;
    }
    const { notes, serverTime } = reply.value;
    this.changeShare(id, "test", test.patternId, (current) => {
      const merged = new Map(current.notes.map((note) => [note.id, note]));
      for (const note of notes) merged.set(note.id, note);
      return { notes: [...merged.values()].sort(byCreated), notesSince: serverTime };
    });
    return shareOk(notes.length);
  }

  markSeen(id: string): void {
    const test = this.test(id);
    if (!test) return;
    const seen = test.notes.map((note) => note.id);
    if (seen.length === test.seen.length && seen.every((noteId, i) => noteId === test.seen[i])) return;
    this.patch(id, { test: { ...test, seen } });
  }

  newCount(id: string): number {
    const test = this.test(id);
    if (!test) return 0;
    const seen = new Set(test.seen);
    return test.notes.filter((note) => note.status === "open" && !seen.has(note.id)).length;
  }

  reply(id: string, noteId: string, body: string) {
    return this.updateNote(id, noteId, { reply: body });
  }

  setResolved(id: string, noteId: string, resolved: boolean) {
    return this.updateNote(id, noteId, { status: resolved ? "resolved" : "open" });
  }

  async updateNote(id: string, noteId: string, change: NoteChange): Promise<ShareManagerResult<TesterNote>> {
    await this.loading;
    const test = this.test(id);
    if (!test) return NOT_FOUND;
    const reply = await this.deps.client.updateNote(noteId, change);
    if (!reply.ok) return reply;
    const { note } = reply.value;
    this.changeShare(id, "test", test.patternId, (current) => ({
      notes: current.notes.map((kept) => (kept.id === note.id ? note : kept)),
    }));
    return shareOk(note);
  }

  /** Whether the row a note was written on has changed since. */
  rowChanged(id: string, note: TesterNote): boolean {
    const test = this.test(id);
    if (!test || note.rowIndex === null || note.rowHash === null) return false;
    return test.rowHashes[note.rowIndex] !== note.rowHash;
  }

  /**
   * Shares the chart for following on a phone, or renews its follow: the
   * snapshot is put again and a stored link kept while it still works.
   */
  async startFollow(
    id: string,
    snapshot: ShareSnapshot,
    progressKey: ProgressSubject,
  ): Promise<ShareManagerResult<StoredShareLink>> {
    await this.loading;
    const put = await this.deps.client.put({ clientPatternId: id, purpose: "follow", snapshot });
    if (!put.ok) return put;
    const { id: patternId, version } = put.value.pattern;
    const earlier = this.follow(id);
    const same = earlier?.patternId === patternId;
    let link = same && this.linkWorks(earlier.link) ? earlier.link : null;
    if (!link) {
      const reply = await this.deps.client.createLink(patternId, {});
      if (!reply.ok) return reply;
      link = storedLink(reply.value);
    }
    // The base goes with its shared pattern: a new one starts from the local progress.
    const current = this.follow(id);
    const base = current?.patternId === patternId ? current.base : null;
    this.patch(id, { follow: { patternId, link, version, base } });
    this.deps.log.info("share.follow.started", { rows: snapshot.rows.length });
    await this.syncFollow(id, progressKey, snapshot.title, shareRowTotal(snapshot), snapshot.unit);
    return shareOk(link);
  }

  async stopFollow(id: string): Promise<ShareManagerResult<true>> {
    await this.loading;
    const follow = this.follow(id);
    if (!follow) return shareOk(true);
    const reply = await this.deps.client.end(follow.patternId);
    if (!reply.ok && reply.problem !== "notFound") return reply;
    if (this.follow(id)?.patternId === follow.patternId) this.patch(id, { follow: undefined });
    return shareOk(true);
  }

  /** Re-sends the followed chart after edits; value: the rows the service reports changed. */
  async updateFollowSnapshot(
    id: string,
    snapshot: ShareSnapshot,
    progressKey: ProgressSubject,
  ): Promise<ShareManagerResult<readonly number[]>> {
    await this.loading;
    const follow = this.follow(id);
    if (!follow) return shareOk([]);
    const reply = await this.deps.client.put({ clientPatternId: id, purpose: "follow", snapshot });
    if (!reply.ok) return reply;
    const { version } = reply.value.pattern;
    this.changeShare(id, "follow", reply.value.pattern.id, () => ({ version }));
    await this.syncFollow(id, progressKey, snapshot.title, shareRowTotal(snapshot), snapshot.unit);
    return shareOk(reply.value.changedRows);
  }

  /** Whether the phone has opened the follow link; asks the service until it has. */
  async refreshFollowLink(id: string): Promise<boolean> {
    await this.loading;
    const follow = this.follow(id);
    if (!follow) return false;
    if (follow.link.firstUsedAt !== null) return true;
    const reply = await this.deps.client.detail(follow.patternId);
    if (!reply.ok) return false;
    const state = reply.value.links.find((link) => link.id === follow.link.id);
    if (!state?.firstUsedAt) return false;
    const { firstUsedAt } = state;
    this.changeShare(id, "follow", follow.patternId, (current) =>
      current.link.id === state.id ? { link: { ...current.link, firstUsedAt } } : {},
    );
    return true;
  }

  /**
   * Exchanges the chart's progress with the service: local changes since the
   * base are pushed (never a PDF's pages), the reply becomes the local
   * progress and the new base. Value: the rows the phone marked done.
   */
  async syncFollow(
    id: string,
    progressKey: ProgressSubject,
    name: string,
    total: number,
    unit: ProgressUnit,
  ): Promise<ShareManagerResult<readonly number[]>> {
    await this.loading;
    const follow = this.follow(id);
    if (!follow) return shareOk([]);
    const local = this.deps.progress.get(progressKey);
    const base = follow.base ? progressFromShare(follow.base) : null;
    const body: ProgressBody = local && local.unit !== "pages" ? progressChangesSince(base, local) : { marks: [] };
    const reply = isEmptyProgressBody(body)
      ? await this.deps.client.progress(follow.patternId)
      : await this.deps.client.pushProgress(follow.patternId, body);
    if (!reply.ok) return reply;
    // A row marked here while the reply was on its way would be lost under it:
    // this exchange changes nothing, and the next one (due after any local
    // change) pushes that row from the same base.
    const now = this.deps.progress.get(progressKey);
    if (now !== local) return shareOk([]);
    const { progress } = reply.value;
    const before = new Set(base?.done ?? []);
    const pushed = new Set(body.marks.filter(([, at]) => at > 0).map(([index]) => index));
    const elsewhere = doneRowsOf(progress).filter((index) => !before.has(index) && !pushed.has(index));
    const fresh = progressWithin(progress, total, unit);
    // Pages are never exchanged, in either direction: the service's rows do not replace them.
    if (!now || (now.unit !== "pages" && !sameProgress(now, fresh))) this.deps.progress.set(progressKey, fresh, name);
    this.changeShare(id, "follow", follow.patternId, () => ({ base: progress }));
    return shareOk(elsewhere);
  }

  private linkWorks(link: StoredShareLink): boolean {
    return link.revokedAt === null && (link.expiresAt === null || Date.parse(link.expiresAt) > this.now());
  }

  /** The service no longer knows the shared pattern: every link counts as revoked from now. */
  private revokeAll(id: string, patternId: string): void {
    const at = new Date(this.now()).toISOString();
    this.changeShare(id, "test", patternId, (current) => ({
      links: current.links.map((link) => (link.revokedAt === null ? { ...link, revokedAt: at } : link)),
    }));
  }

  /**
   * Applies a change to the chart's test or follow as it is when the reply
   * arrives, only while it still belongs to that shared pattern.
   */
  private changeShare<K extends "test" | "follow">(
    id: string,
    kind: K,
    patternId: string,
    change: (current: NonNullable<ShareRecord[K]>) => Partial<NonNullable<ShareRecord[K]>>,
  ): void {
    const current = this.shares.get(id)?.[kind];
    if (!current || current.patternId !== patternId) return;
    this.patch(id, { [kind]: { ...current, ...change(current as NonNullable<ShareRecord[K]>) } });
  }

  /** The one way records change: merged, listeners told, the whole file queued for writing. */
  private patch(id: string, change: RecordChange): void {
    const merged: Record<string, unknown> = { ...this.shares.get(id) };
    for (const [field, value] of Object.entries(change)) {
      if (value === undefined) delete merged[field];
      else merged[field] = value;
    }
    const record = merged as ShareRecord;
    if (record.test || record.follow) this.shares.set(id, record);
    else this.shares.delete(id);
    this.notify();
    const text = JSON.stringify(Object.fromEntries(this.shares));
    // A failed write is left for the next change, which writes everything again.
    this.writes = this.writes.then(() => this.deps.storage.writeText("local", SHARES_FILE, text)).catch(() => {});
  }

  private setChecking(id: string, on: boolean): void {
    if (on) this.checking.add(id);
    else this.checking.delete(id);
    this.notify();
  }

  private notify(): void {
    this.version++;
    for (const listener of [...this.listeners]) listener();
  }
}
