import type { FontAnswer } from "../../base/services/types";
import { ExternalStore } from "../../base/stores";
import {
  removeDownloadedFamily,
  type DownloadedFontIndex,
  type DownloadedFontRecord,
  type DownloadedFontStorage,
} from "./downloaded-index";
import { SharedFetches } from "./shared-fetches";

const MAX_SHARED_FETCHES = 40;

/** What both font lists that download families are given. */
export interface DownloadingStoreOptions {
  readonly fonts: { readonly available: boolean; get(path: string, ifNoneMatch?: string | null): Promise<FontAnswer> };
  readonly storage: DownloadedFontStorage;
  readonly index: DownloadedFontIndex;
  /** The remote setting that turns the list on. */
  readonly enabled: () => boolean;
  readonly onError: (error: unknown) => void;
  readonly now?: () => number;
}

/**
 * The part the web-font list and the signed catalogue share: the list's
 * state with its listeners, one fetch per file at a time, and the records of
 * the shared downloaded index.
 */
export abstract class DownloadingFontStore<State, Options extends DownloadingStoreOptions> {
  protected readonly store: ExternalStore<State>;
  protected readonly fetches = new SharedFetches<Uint8Array>(MAX_SHARED_FETCHES);
  protected readonly now: () => number;
  protected records: readonly DownloadedFontRecord[] = [];
  private readonly listeners = new Set<() => void>();
  private refreshing: Promise<void> | undefined;
  /** Raised whenever the state or the downloaded families change. */
  revision = 0;

  protected constructor(
    protected readonly options: Options,
    initial: State,
  ) {
    this.store = new ExternalStore(initial);
    this.now = options.now ?? Date.now;
    this.store.subscribe(() => this.notify());
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    const own = () => listener();
    this.listeners.add(own);
    return () => void this.listeners.delete(own);
  };

  readonly getState = (): State => this.store.getSnapshot();

  /** Fetches the list now; calls while one runs share it. */
  refresh(): Promise<void> {
    this.refreshing ??= this.fetchNow().finally(() => {
      this.refreshing = undefined;
    });
    return this.refreshing;
  }

  /** One fetch of the service's list, applied to the state. */
  protected abstract fetchNow(): Promise<void>;

  protected get on(): boolean {
    return this.options.enabled() && this.options.fonts.available;
  }

  /** Deletes the family's files (failures ignored) and its record. */
  async remove(familyId: string): Promise<void> {
    const records = await removeDownloadedFamily(this.options.storage, this.options.index, familyId);
    if (!records) return;
    this.records = records;
    this.notify();
  }

  protected notify(): void {
    this.revision++;
    for (const listener of [...this.listeners]) listener();
  }
}
