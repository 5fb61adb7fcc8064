// A share service in memory for the manager's and the dialog's tests: it
// keeps shared patterns, links and notes, answers as the client would, and
// fails the calls a test names; the stand-in service's share desk as the
// service channel; and a small two-colour chart to share.
import type { ShareDesk } from "../../../src/service/testing/share.mjs";
import { mergeProgress } from "../../../src/service/testing/share_progress.mjs";
import { ApiOfflineError } from "../../base/services/errors";
import type { ApiGroup } from "../../base/services/types";
import { createPattern, type PaletteKey, type Pattern } from "../../document";
import {
  shareFailed,
  shareOk,
  type NewLinkBody,
  type NoteChange,
  type ProgressBody,
  type PutBody,
  type ShareApiClient,
  type ShareLink,
  type ShareProblem,
  type SharedPattern,
  type ShareProgress,
  type TesterNote,
} from "../../sharing";
import type { ShareManagerDeps, ShareSettings } from "./manager";

type Operation =
  | "put"
  | "detail"
  | "end"
  | "createLink"
  | "revoke"
  | "notes"
  | "updateNote"
  | "progress"
  | "pushProgress";

export const DEFAULT_SHARE_SETTINGS: ShareSettings = {
  enabled: true,
  testerLinks: true,
  phoneFollow: true,
  maxLinksPerPattern: 30,
  testerLinkDays: { default: 60, max: 180 },
  syncSeconds: 30,
};

const uuid = (n: number) => `00000000-0000-4000-8000-${n.toString(16).padStart(12, "0")}`;

export class FakeShareClient implements Pick<ShareApiClient, Operation> {
  readonly patterns = new Map<string, SharedPattern>();
  readonly links = new Map<string, ShareLink>();
  readonly notesOf = new Map<string, TesterNote[]>();
  readonly progressOf = new Map<string, ShareProgress>();
  readonly calls: { readonly op: Operation; readonly arg: unknown }[] = [];
  /** Problems to answer, by operation, one per call, in order. */
  readonly failures: Partial<Record<Operation, (ShareProblem | null)[]>> = {};
  /** Calls held until a test releases them. */
  private readonly held: Partial<Record<Operation, Promise<void>>> = {};
  private counter = 0;
  serverTime = "2026-12-17T00:00:00.000Z";

  /** Holds the next calls of `op` until the returned function is called. */
  hold(op: Operation): () => void {
    let release!: () => void;
    this.held[op] = new Promise<void>((done) => {
      release = () => done();
    });
    return () => {
      delete this.held[op];
      release();
    };
  }

  /** A note a tester left on a shared pattern. */
  addNote(patternId: string, change: Partial<TesterNote> = {}): TesterNote {
    const n = ++this.counter;
    const note: TesterNote = {
      id: uuid(n),
      linkId: [...this.links.keys()][0] ?? uuid(0),
      linkLabel: null,
      version: 1,
      rowIndex: null,
      rowN: null,
      rowHash: null,
      cell: null,
      kind: "other",
      body: `note ${n}`,
      testerName: null,
      status: "open",
      replies: [],
      createdAt: `2026-12-17T00:00:${String(n % 60).padStart(2, "0")}.000Z`,
      updatedAt: "2026-12-17T00:00:00.000Z",
      ...change,
    };
    this.notesOf.set(patternId, [...(this.notesOf.get(patternId) ?? []), note]);
    return note;
  }

  /** The shared pattern's progress, empty until something is marked. */
  progressFor(patternId: string): ShareProgress {
    return this.progressOf.get(patternId) ?? { unit: "rows", total: 0, marks: [], current: null, currentAt: 0, rev: 0 };
  }

  /** Marks as the phone would, merged as the stand-in service merges them. */
  mark(patternId: string, marks: readonly (readonly [number, number])[], current?: ProgressBody["current"]) {
    const progress = this.progressFor(patternId);
    this.progressOf.set(patternId, mergeProgress(progress, { marks, current }));
  }

  private async enter(op: Operation, arg: unknown): Promise<ShareProblem | null> {
    this.calls.push({ op, arg });
    await this.held[op];
    return this.failures[op]?.shift() ?? null;
  }

  async put(body: PutBody) {
    const problem = await this.enter("put", body);
    if (problem) return shareFailed(problem);
    const existing = [...this.patterns.values()].find(
      (p) => p.clientPatternId === body.clientPatternId && p.status === "active",
    );
    const pattern: SharedPattern = {
      id: existing?.id ?? uuid(++this.counter),
      purpose: body.purpose,
      clientPatternId: body.clientPatternId,
      title: body.snapshot.title,
      version: (existing?.version ?? 0) + 1,
      status: "active",
      openNotes: 0,
      updatedAt: this.serverTime,
    };
    this.patterns.set(pattern.id, pattern);
    if (!existing) {
      const { unit, rows } = body.snapshot;
      this.progressOf.set(pattern.id, { unit, total: rows.length, marks: [], current: null, currentAt: 0, rev: 0 });
    }
    return shareOk({ pattern, changedRows: [] });
  }

  async detail(id: string) {
    const problem = await this.enter("detail", id);
    if (problem) return shareFailed(problem);
    const pattern = this.patterns.get(id);
    if (!pattern || pattern.status === "ended") return shareFailed("notFound");
    return shareOk({ pattern, links: [...this.links.values()] });
  }

  async end(id: string) {
    const problem = await this.enter("end", id);
    if (problem) return shareFailed(problem);
    const pattern = this.patterns.get(id);
    if (!pattern || pattern.status === "ended") return shareFailed("notFound");
    this.patterns.set(id, { ...pattern, status: "ended" });
    return shareOk({ ok: true as const });
  }

  async createLink(id: string, body: NewLinkBody) {
    const problem = await this.enter("createLink", { id, ...body });
    if (problem) return shareFailed(problem);
    const n = ++this.counter;
    const link: ShareLink = {
      id: uuid(n),
      purpose: "test",
      label: body.label ?? null,
      expiresAt: "2027-02-15T23:59:59.000Z",
      revokedAt: null,
      firstUsedAt: null,
      lastUsedAt: null,
      createdAt: this.serverTime,
    };
    this.links.set(link.id, link);
    const token = `vqs1_${String(n).padStart(43, "A")}`;
    return shareOk({ link, token, url: `https://marrowlace.orlendale.com/t/${token}` });
  }

  async revoke(linkId: string) {
    const problem = await this.enter("revoke", linkId);
    if (problem) return shareFailed(problem);
    const link = this.links.get(linkId);
    if (!link) return shareFailed("notFound");
    this.links.set(linkId, { ...link, revokedAt: this.serverTime });
    return shareOk({ ok: true as const });
  }

  async notes(id: string, since: string | null) {
    const problem = await this.enter("notes", { id, since });
    if (problem) return shareFailed(problem);
    return shareOk({ notes: [...(this.notesOf.get(id) ?? [])], serverTime: this.serverTime });
  }

  async progress(id: string) {
    const problem = await this.enter("progress", id);
    if (problem) return shareFailed(problem);
    return shareOk({ progress: this.progressFor(id), version: this.patterns.get(id)?.version ?? 0 });
  }

  async pushProgress(id: string, body: ProgressBody) {
    const problem = await this.enter("pushProgress", { id, ...body });
    if (problem) return shareFailed(problem);
    this.mark(id, body.marks, body.current);
    return shareOk({ progress: this.progressFor(id), version: this.patterns.get(id)?.version ?? 0 });
  }

  async updateNote(noteId: string, change: NoteChange) {
    const problem = await this.enter("updateNote", { noteId, ...change });
    if (problem) return shareFailed(problem);
    for (const [patternId, notes] of this.notesOf) {
      const at = notes.findIndex((note) => note.id === noteId);
      if (at < 0) continue;
      const note: TesterNote = {
        ...notes[at],
        ...(change.status ? { status: change.status } : {}),
        replies: change.reply ? [...notes[at].replies, { body: change.reply, at: this.serverTime }] : notes[at].replies,
      };
      this.notesOf.set(
        patternId,
        notes.map((kept, i) => (i === at ? note : kept)),
      );
      return shareOk({ note });
    }
    return shareFailed("notFound");
  }
}

/** The manager's services over the fake client and the given storage. */
export function shareDepsFor(
  client: FakeShareClient,
  storage: ShareManagerDeps["storage"],
  changes: Partial<ShareManagerDeps> = {},
): ShareManagerDeps {
  return {
    client,
    storage,
    progress: { get: () => null, set: () => true },
    settings: () => DEFAULT_SHARE_SETTINGS,
    signedIn: () => true,
    log: { info: () => {} },
    ...changes,
  };
}

/** A graphghan chart of two colours with the given cells, row by row. */
export function twoColourChart(id: string, cols: number, rows: number, cells: readonly number[], green = 10): Pattern {
  const palette = [1, 2].map((key) => ({
    key: key as PaletteKey,
    name: `Colour ${key}`,
    abbrev: String(key),
    rgb: { r: key * 90, g: green, b: green },
    symbolId: "",
    order: key,
  }));
  const pattern = createPattern({ craft: "graphghan", cols, rows, id, palette });
  pattern.cells.set(cells);
  return pattern;
}

/**
 * The stand-in service's share desk, in-process, as the service channel: a
 * bearer `isDesigner` accepts is the designer's account, any other a
 * tester's link token; `offline` makes every call fail as unreachable.
 */
export function deskChannel(
  desk: ShareDesk,
  { isDesigner = () => true, offline = false }: { isDesigner?: (bearer: string) => boolean; offline?: boolean } = {},
): ApiGroup {
  return {
    available: true,
    async request({ method, path, body, bearer }) {
      if (offline) throw new ApiOfflineError("unreachable");
      const account = bearer && isDesigner(bearer) ? { id: "account-1" } : undefined;
      const headers = { authorization: bearer ? `Bearer ${bearer}` : undefined };
      const answer = desk.answer(method, path, headers, Buffer.from(body ?? ""), account);
      return { status: answer?.status ?? 404, body: answer?.body ?? "", etag: null, retryAfter: null };
    },
  };
}
