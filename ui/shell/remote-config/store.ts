import type { StorageGroup } from "../../base/services/types";
import { BUILT_IN_CONFIG, utcTime, type RemoteConfig, type RemoteMessage } from "./payload";
import { compareAppVersions } from "./versions";
import { selectRemoteConfig, type ConfigSource, type ServiceKeys, type VerifySignature } from "./verify";

/** The file of the last accepted document, in the local scope. */
export const CACHE_FILE = "remote-config.jws";
export const REFRESH_MS = 86_400_000;

export interface RemoteSnapshot {
  readonly config: RemoteConfig;
  readonly source: ConfigSource;
}

export interface RemoteConfigStoreOptions {
  readonly storage: Pick<StorageGroup, "readText" | "writeText">;
  readonly appVersion: string;
  /** The signed document's text, or null for no document (not modified, offline, a bad answer). */
  readonly fetch: () => Promise<string | null>;
  readonly keys: ServiceKeys;
  readonly verify: VerifySignature;
  /** Storage failures and exceptions of the fetch. */
  readonly report: (error: unknown) => void;
  readonly now?: () => number;
  readonly setInterval?: (run: () => void, ms: number) => unknown;
  readonly clearInterval?: (handle: unknown) => void;
}

/**
 * The remote settings every part reads (`core.remoteConfig`): the verified
 * document or the built-in settings. Snapshots are replaced whole; each
 * attempt publishes one and notifies the listeners, changed or not.
 */
export class RemoteConfigStore {
  private snapshot: RemoteSnapshot = { config: BUILT_IN_CONFIG, source: "defaults" };
  private cached: string | null = null;
  private running: Promise<void> | null = null;
  private lastFetchEnded: number | null = null;
  private timer: unknown = null;
  private readonly listeners = new Set<() => void>();
  private readonly now: () => number;

  constructor(private readonly options: RemoteConfigStoreOptions) {
    this.now = options.now ?? Date.now;
  }

  get config(): RemoteConfig {
    return this.snapshot.config;
  }

  readonly getSnapshot = (): RemoteSnapshot => this.snapshot;

  readonly subscribe = (listener: () => void): (() => void) => {
    // A wrapper per call, so one function subscribed twice runs twice and each removal removes one.
    const entry = () => listener();
    this.listeners.add(entry);
    return () => this.listeners.delete(entry);
  };

  /** Publishes the cached settings (waiting only for the cache read), then refreshes in the background once a day. */
  async start(): Promise<void> {
    try {
      this.cached = await this.options.storage.readText("local", CACHE_FILE);
    } catch (error) {
      this.options.report(error);
      this.cached = null;
    }
    const chosen = await this.choose(null);
    this.publish({ config: chosen.config, source: chosen.source });
    void this.refresh();
    if (this.timer === null) {
      this.timer = (this.options.setInterval ?? setInterval)(() => void this.refresh(), REFRESH_MS);
    }
  }

  /** One fetch and choice; a call while one runs joins it. */
  refresh(): Promise<void> {
    this.running ??= this.attempt().finally(() => {
      this.running = null;
    });
    return this.running;
  }

  /** The window gained focus: refresh when nothing was fetched yet or the last fetch ended a day ago or more. */
  onFocus(): void {
    if (this.lastFetchEnded === null || this.now() - this.lastFetchEnded >= REFRESH_MS) void this.refresh();
  }

  flag(id: string): boolean {
    return Object.hasOwn(this.config.flags.flags, id) && this.config.flags.flags[id] === true;
  }

  /** The messages whose showing window holds `now` (from inclusive, until exclusive), in document order. */
  messages(now: number): readonly RemoteMessage[] {
    return this.config.flags.messages.filter(
      (m) =>
        (m.showFrom === null || utcTime(m.showFrom)! <= now) && (m.showUntil === null || now < utcTime(m.showUntil)!),
    );
  }

  belowMinimumVersion(version = this.options.appVersion): boolean {
    const minimum = this.config.flags.minimumVersion;
    return minimum !== null && version !== "" && compareAppVersions(version, minimum) === -1;
  }

  dispose(): void {
    if (this.timer !== null) (this.options.clearInterval ?? clearInterval)(this.timer as never);
    this.timer = null;
  }

  private async attempt(): Promise<void> {
    let fetched: string | null = null;
    try {
      fetched = await this.options.fetch();
    } catch (error) {
      this.options.report(error);
    }
    this.lastFetchEnded = this.now();
    const chosen = await this.choose(fetched);
    if (chosen.cacheDocument !== null) {
      this.cached = chosen.cacheDocument;
      await this.options.storage.writeText("local", CACHE_FILE, chosen.cacheDocument).catch(this.options.report);
    }
    this.publish({ config: chosen.config, source: chosen.source });
  }

  private choose(fetched: string | null) {
    const { keys, verify } = this.options;
    return selectRemoteConfig({ cached: this.cached, fetched, keys, verify });
  }

  private publish(snapshot: RemoteSnapshot): void {
    this.snapshot = snapshot;
    for (const listener of [...this.listeners]) listener();
  }
}

/**
 * The fetch function over the service client's configuration call: the
 * document's text, or null for not modified and every failure. The entity tag
 * of the last answer with a document is sent with the next call; it lives in
 * memory only, so each run's first call is unconditional.
 */
export function configFetch(client: {
  config(etag?: string | null): Promise<
    | {
        readonly ok: true;
        readonly value: { readonly notModified: true } | { readonly document: string; readonly etag: string | null };
      }
    | { readonly ok: false }
  >;
}): () => Promise<string | null> {
  let etag: string | null = null;
  return async () => {
    const answer = await client.config(etag);
    if (!answer.ok || !("document" in answer.value)) return null;
    etag = answer.value.etag;
    return answer.value.document;
  };
}
