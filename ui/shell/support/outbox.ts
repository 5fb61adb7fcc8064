// Reports the user chose to send while the service could not be reached, one
// file each in the local scope, sent one at a time once it can. The file is
// the truth: it is read again just before its report is sent.
import type { ApiGroup, StorageGroup } from "../../base/services/types";
import type { ReportKind, SupportReportRequest } from "./report";
import { sendSupportReport } from "./send";

export const OUTBOX_FOLDER = "support-outbox";
export const OUTBOX_FLUSH_MS = 300_000;
const ID = /^[a-z0-9-]{8,64}$/;
const FILE = /^([a-z0-9-]{8,64})\.json$/;

export interface OutboxItem {
  readonly id: string;
  readonly queuedAt: string;
  readonly kind: ReportKind;
}

interface OutboxRecord extends OutboxItem {
  readonly v: 1;
  readonly request: SupportReportRequest;
  readonly linkAccountId?: string;
}

export type OutboxResult = { readonly kind: "sent"; readonly ticket?: string } | { readonly kind: "dropped" };

/** Where the outbox listens for coming online and gaining focus. */
export interface OutboxWindow {
  addEventListener(type: "online" | "focus", listener: () => void): void;
  removeEventListener(type: "online" | "focus", listener: () => void): void;
}

export interface SupportOutboxOptions {
  readonly storage: Pick<StorageGroup, "readText" | "writeText" | "list" | "remove">;
  readonly api: Pick<ApiGroup, "available" | "request">;
  readonly log: {
    info(event: string, fields?: Readonly<Record<string, string>>): void;
    warn(event: string, fields?: Readonly<Record<string, string>>): void;
  };
  /** Whether the remote settings switch online sending on now. */
  readonly enabled: () => boolean;
  readonly onResult: (result: OutboxResult) => void;
  readonly window?: OutboxWindow;
  readonly now?: () => number;
  readonly newId?: () => string;
  readonly setInterval?: (run: () => void, ms: number) => unknown;
  readonly clearInterval?: (handle: unknown) => void;
}

const fileOf = (id: string) => `${OUTBOX_FOLDER}/${id}.json`;

/** The record a file holds for the id of its name, or null when it is none. */
function recordOf(text: string | null, id: string): OutboxRecord | null {
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    if (value === null || typeof value !== "object") return null;
    const record = value as Partial<OutboxRecord>;
    const request = record.request as Partial<SupportReportRequest> | undefined;
    if (record.v !== 1 || record.id !== id || typeof request?.description !== "string") return null;
    if (typeof record.queuedAt !== "string") return null;
    return record as OutboxRecord;
  } catch {
    return null;
  }
}

export class SupportOutbox {
  private items: OutboxItem[] = [];
  private loading: Promise<void> | null = null;
  private flushing: Promise<void> | null = null;
  private sending: string | null = null;
  private readonly cancelWaits = new Set<string>();
  private readonly sentWhileWaiting = new Set<string>();
  private readonly listeners = new Set<() => void>();
  private timer: unknown = null;
  private readonly now: () => number;
  private readonly newId: () => string;

  constructor(private readonly options: SupportOutboxOptions) {
    this.now = options.now ?? Date.now;
    this.newId = options.newId ?? (() => crypto.randomUUID().toLowerCase());
  }

  list(): readonly OutboxItem[] {
    return this.items;
  }

  subscribe(listener: () => void): () => void {
    const entry = () => listener();
    this.listeners.add(entry);
    return () => this.listeners.delete(entry);
  }

  load(): Promise<void> {
    this.loading ??= this.readFolder();
    return this.loading;
  }

  async enqueue(request: SupportReportRequest, options: { readonly linkAccountId?: string } = {}): Promise<string> {
    await this.load();
    const id = this.newId();
    if (!ID.test(id)) throw new Error(`not an outbox id: ${id}`);
    const queuedAt = new Date(this.now()).toISOString();
    const record: OutboxRecord = {
      v: 1,
      id,
      queuedAt,
      kind: request.kind,
      request,
      ...(options.linkAccountId !== undefined ? { linkAccountId: options.linkAccountId } : {}),
    };
    await this.options.storage.writeText("local", fileOf(id), JSON.stringify(record));
    this.items = [...this.items, { id, queuedAt, kind: request.kind }];
    this.options.log.info("report.queued", { kind: request.kind });
    this.changed();
    this.ensureTimer();
    return id;
  }

  async cancel(id: string): Promise<"sent" | "cancelled"> {
    await this.load();
    if (this.sending === id) {
      this.cancelWaits.add(id);
      await this.flushing;
      this.cancelWaits.delete(id);
      if (this.sentWhileWaiting.delete(id)) return "sent";
    }
    await this.removeItem(id);
    this.options.log.info("report.queue.cancelled");
    return "cancelled";
  }

  flush(): Promise<void> {
    this.flushing ??= this.flushOnce().finally(() => (this.flushing = null));
    return this.flushing;
  }

  start(): () => void {
    void this.load().then(() => this.flush());
    const flush = () => void this.flush();
    this.options.window?.addEventListener("online", flush);
    this.options.window?.addEventListener("focus", flush);
    this.ensureTimer();
    return () => {
      this.options.window?.removeEventListener("online", flush);
      this.options.window?.removeEventListener("focus", flush);
      if (this.timer !== null) (this.options.clearInterval ?? clearInterval)(this.timer as never);
      this.timer = null;
    };
  }

  private ensureTimer(): void {
    if (this.timer !== null) return;
    const set = this.options.setInterval ?? ((run: () => void, ms: number) => setInterval(run, ms));
    this.timer = set(() => {
      if (this.items.length > 0) void this.flush();
    }, OUTBOX_FLUSH_MS);
  }

  private changed(): void {
    for (const listener of [...this.listeners]) listener();
  }

  private async forget(name: string): Promise<void> {
    await this.options.storage.remove("local", name).catch(() => undefined);
  }

  private async removeItem(id: string): Promise<void> {
    await this.forget(fileOf(id));
    const before = this.items.length;
    this.items = this.items.filter((item) => item.id !== id);
    if (this.items.length !== before) this.changed();
  }

  private async readFolder(): Promise<void> {
    const { storage } = this.options;
    const names = await storage.list("local", OUTBOX_FOLDER).catch(() => [] as string[]);
    const found: OutboxItem[] = [];
    for (const name of names) {
      const id = FILE.exec(name)?.[1];
      if (id === undefined) {
        await this.forget(`${OUTBOX_FOLDER}/${name}`);
        continue;
      }
      const record = recordOf(await storage.readText("local", fileOf(id)).catch(() => null), id);
      if (record === null) {
        await this.forget(fileOf(id));
        continue;
      }
      found.push({ id, queuedAt: record.queuedAt, kind: record.kind });
    }
    found.sort((a, b) => (a.queuedAt < b.queuedAt ? -1 : a.queuedAt > b.queuedAt ? 1 : 0));
    // Items queued while the folder was read stay after the ones found.
    this.items = [...found, ...this.items.filter((item) => !found.some((f) => f.id === item.id))];
    if (found.length > 0) this.changed();
  }

  private async flushOnce(): Promise<void> {
    await this.load();
    const { api, storage, log } = this.options;
    if (!this.options.enabled() || !api.available) return;
    for (const item of [...this.items]) {
      if (!this.items.some((waiting) => waiting.id === item.id)) continue;
      const record = recordOf(await storage.readText("local", fileOf(item.id)).catch(() => null), item.id);
      if (record === null) {
        await this.removeItem(item.id);
        continue;
      }
      this.sending = item.id;
      const result = await sendSupportReport(api, record.request).finally(() => (this.sending = null));
      const waited = this.cancelWaits.has(item.id);
      if (result.ok) {
        await this.removeItem(item.id);
        log.info("report.queue.sent", { kind: record.kind });
        if (waited) this.sentWhileWaiting.add(item.id);
        else this.options.onResult(result.ticket ? { kind: "sent", ticket: result.ticket } : { kind: "sent" });
        continue;
      }
      if (waited) continue;
      if (result.reason === "offline" || result.reason === "failed" || result.reason === "off") return;
      await this.removeItem(item.id);
      log.warn("report.queue.dropped", { reason: result.reason });
      this.options.onResult({ kind: "dropped" });
    }
  }
}
