import { StoreDownloadError, storeDownloadReason, type StoreAssetsGroup } from "../../base/services/store-download";
import type { FilesGroup } from "../../base/services/types";
import { checkAgainstTicket, readPack, type ContentReaders, type GraphicsPack } from "./checks";
import { itemOf, KeptTickets, MOST_KEPT_TICKETS, namesItem, readTicket, type StoreItem } from "./ticket";

/** The signed-in account as downloads see it; the same while both fields are unchanged. */
export interface SignedInIdentity {
  readonly id: string;
  readonly token: string;
}

export interface StoreDownloadsDeps {
  readonly assets: StoreAssetsGroup;
  /** The signed-in account with a verified address and a token, or null. */
  readonly identity: () => SignedInIdentity | null;
  /** The item's download ticket from the service; throws a `StoreDownloadError`. */
  readonly requestTicket: (item: StoreItem, bearer: string) => Promise<string>;
  readonly kept: KeptTickets;
  readonly readers: ContentReaders;
  /** The documents manager's opening of a store chart as a new tab. */
  readonly openStoreNative: (bytes: Uint8Array, canInsert: () => boolean) => Promise<string | null>;
  readonly files: Partial<Pick<FilesGroup, "pickExportLocation" | "writeExport">> | null;
  readonly log: { warn(event: string, fields: Record<string, string>): void };
}

export interface DownloadOptions {
  readonly signal?: AbortSignal;
  readonly progress?: (received: number, total: number) => void;
}

const fail = (reason: ConstructorParameters<typeof StoreDownloadError>[0], cause?: unknown): never => {
  throw new StoreDownloadError(reason, { cause });
};

/**
 * The store download client: one download at a time, each checked a second
 * time here, by size and digest and then by content, before the native side
 * makes it the cached copy; and cached copies read back, checked again, and
 * handed on: a chart to the documents manager, a graphics pack to its
 * reader, a PDF to a file the user picks. Every failure is a
 * `StoreDownloadError`, logged once as "store.download.failed".
 */
export class StoreDownloads {
  private downloading = false;

  constructor(private readonly deps: StoreDownloadsDeps) {}

  download(item: StoreItem, options: DownloadOptions = {}): Promise<void> {
    return this.guarded("download", () => this.fetch(item, options));
  }

  async downloadAndOpen(item: StoreItem, options: DownloadOptions = {}): Promise<string | null> {
    await this.download(item, options);
    return options.signal?.aborted ? null : this.open(item);
  }

  open(item: StoreItem): Promise<string> {
    return this.guarded("open", async () => {
      if (item.role !== "native_pattern") fail("integrity");
      const { bytes, identity } = await this.readCached(item);
      let tab: string | null;
      try {
        tab = await this.deps.openStoreNative(bytes, () => this.same(identity));
      } catch (error) {
        return fail("open", error);
      }
      this.check(identity);
      return tab ?? fail("open");
    });
  }

  readGraphicPack(item: StoreItem): Promise<GraphicsPack> {
    return this.guarded("open", async () => {
      if (item.role !== "graphic_pack") fail("integrity");
      const { bytes } = await this.readCached(item);
      return (await readPack(bytes, item.listingId, this.deps.readers)) ?? fail("integrity");
    });
  }

  savePdf(item: StoreItem, title: string, suggestedName: string): Promise<boolean> {
    return this.guarded("open", async () => {
      if (item.role !== "pdf") fail("integrity");
      const { bytes, identity } = await this.readCached(item);
      const pick = this.deps.files?.pickExportLocation;
      const write = this.deps.files?.writeExport;
      if (!pick || !write) return fail("open");
      let path: string | null;
      try {
        path = await pick({ kind: "pdf", title, suggestedName, filterName: "PDF" });
      } catch (error) {
        return fail("open", error);
      }
      this.check(identity);
      if (path === null) return false;
      try {
        await write(path, bytes);
      } catch (error) {
        return fail("storage", error);
      }
      return true;
    });
  }

  /** The items whose cached copies are present and sound; empty when nobody is signed in. */
  async downloaded(): Promise<StoreItem[]> {
    const identity = this.deps.identity();
    if (!identity) return [];
    const entries = (await this.deps.kept.all()).slice(0, MOST_KEPT_TICKETS);
    const sound: StoreItem[] = [];
    for (const entry of entries) {
      try {
        await this.readDocument(entry.document, identity);
        sound.push(itemOf(entry.item));
      } catch {
        // Missing or damaged: not listed.
      }
      if (!this.same(identity)) return [];
    }
    return sound;
  }

  private async fetch(item: StoreItem, { signal, progress }: DownloadOptions): Promise<void> {
    if (this.downloading) fail("busy");
    this.downloading = true;
    try {
      const identity = this.signedIn();
      const document = await this.deps.requestTicket(item, identity.token);
      const ticket = readTicket(document);
      if (!ticket || !namesItem(ticket, item)) return fail("integrity");
      try {
        this.check(identity);
        if (signal?.aborted) fail("cancelled");
        const bytes = await this.deps.assets.download(document, identity.token, { signal, onProgress: progress });
        await checkAgainstTicket(bytes, ticket, this.deps.readers);
        this.check(identity);
        if (signal?.aborted) fail("cancelled");
        await this.deps.assets.promote(document);
        this.check(identity);
        await this.deps.kept.keep(item, document);
      } catch (error) {
        // A native failure has removed its pending copy already; this is then harmless.
        await this.deps.assets.discard(document).catch(() => undefined);
        throw error;
      }
    } finally {
      this.downloading = false;
    }
  }

  private async readCached(item: StoreItem): Promise<{ bytes: Uint8Array; identity: SignedInIdentity }> {
    const identity = this.signedIn();
    const document = (await this.deps.kept.find(item)) ?? fail("missing");
    return { bytes: await this.readDocument(document, identity), identity };
  }

  private async readDocument(document: string, identity: SignedInIdentity): Promise<Uint8Array> {
    const ticket = readTicket(document) ?? fail("missing");
    const bytes = (await this.deps.assets.cached(document)) ?? fail("missing");
    await checkAgainstTicket(bytes, ticket, this.deps.readers);
    this.check(identity);
    return bytes;
  }

  private signedIn(): SignedInIdentity {
    return this.deps.identity() ?? fail("sign_in");
  }

  private same(identity: SignedInIdentity): boolean {
    const now = this.deps.identity();
    return now !== null && now.id === identity.id && now.token === identity.token;
  }

  private check(identity: SignedInIdentity): void {
    if (!this.same(identity)) fail("identity_changed");
  }

  private async guarded<T>(operation: "download" | "open", run: () => Promise<T>): Promise<T> {
    try {
      return await run();
    } catch (error) {
      const reason = storeDownloadReason(error);
      this.deps.log.warn("store.download.failed", { operation, reason });
      throw error instanceof StoreDownloadError ? error : new StoreDownloadError(reason, { cause: error });
    }
  }
}
