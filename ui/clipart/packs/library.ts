// The user's graphics packs: the list the pack source offers, each pack
// read once per version and kept, and a failure remembered per pack.
import { storeDownloadReason, type StoreDownloadReason } from "../../base/services/store-download";
import { readGraphicPack, type GraphicPack } from "./reader";

export interface PackListEntry {
  readonly id: string;
  /** The listing's name. */
  readonly name: string;
  /** The version to use. */
  readonly version: number;
  /** Whether that version is on this computer. */
  readonly downloaded: boolean;
}

/** Where packs come from: their list, a downloaded pack's bytes, and downloading one. */
export interface PackSource {
  list(): Promise<readonly PackListEntry[]>;
  read(id: string, version: number): Promise<Uint8Array | string>;
  download(id: string): Promise<void>;
}

export type PackLibraryStatus = "idle" | "loading" | "ready";

export interface PackLibrarySnapshot {
  readonly packs: readonly PackListEntry[];
  readonly status: PackLibraryStatus;
  /** The failure kind of each pack whose last reading or download failed. */
  readonly failures: Readonly<Record<string, StoreDownloadReason>>;
}

export class PackLibrary {
  private snapshot: PackLibrarySnapshot = { packs: [], status: "idle", failures: {} };
  private readonly listeners = new Set<() => void>();
  private readonly packs = new Map<string, Promise<GraphicPack | null>>();

  constructor(private readonly source: PackSource) {}

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getSnapshot = (): PackLibrarySnapshot => this.snapshot;

  private set(change: Partial<PackLibrarySnapshot>): void {
    this.snapshot = { ...this.snapshot, ...change };
    for (const listener of this.listeners) listener();
  }

  private fail(id: string, error: unknown): void {
    this.set({ failures: { ...this.snapshot.failures, [id]: storeDownloadReason(error) } });
  }

  private clearFailure(id: string): void {
    if (!(id in this.snapshot.failures)) return;
    const failures = { ...this.snapshot.failures };
    delete failures[id];
    this.set({ failures });
  }

  /** Asks the source for the list again; a list that cannot be had reads as no packs. */
  async refresh(): Promise<void> {
    this.set({ status: "loading" });
    let packs: readonly PackListEntry[] = [];
    try {
      packs = await this.source.list();
    } catch {
      packs = [];
    }
    this.set({ packs, status: "ready" });
  }

  /**
   * The pack as read from its downloaded version, the same promise for the
   * same pack and version; null when it is not listed, not downloaded, or
   * cannot be read (the failure remembered: a pack that is no graphics pack
   * fails as content that could not be opened).
   */
  load(id: string): Promise<GraphicPack | null> {
    const entry = this.snapshot.packs.find((p) => p.id === id);
    if (!entry?.downloaded) return Promise.resolve(null);
    const key = `${id}@${entry.version}`;
    let pack = this.packs.get(key);
    if (!pack) {
      pack = this.source.read(id, entry.version).then(
        (bytes) => {
          const read = readGraphicPack(bytes);
          if (read.ok && read.pack.packId === id) {
            this.clearFailure(id);
            return read.pack;
          }
          this.packs.delete(key);
          this.set({ failures: { ...this.snapshot.failures, [id]: "content" } });
          return null;
        },
        (error: unknown) => {
          this.packs.delete(key);
          this.fail(id, error);
          return null;
        },
      );
      this.packs.set(key, pack);
    }
    return pack;
  }

  /** Downloads the pack, then lists again; a failure is remembered for the pack. */
  async download(id: string): Promise<void> {
    this.clearFailure(id);
    try {
      await this.source.download(id);
    } catch (error) {
      this.fail(id, error);
      return;
    }
    await this.refresh();
  }
}
