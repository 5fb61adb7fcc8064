import { describe, expect, it } from "vitest";
import {
  StoreDownloadError,
  storeDownloadMessageKey,
  storeDownloadReason,
  type StoreAssetsGroup,
} from "../../base/services/store-download";
import type { ChartOrGarmentReadResult } from "../../document/garment/index";
import { faultyStorage } from "../stores/testing/storage";
import { StoreDownloads, type SignedInIdentity } from "./client";
import { KeptTickets, type StoreItem } from "./ticket";

const ITEM: StoreItem = { listingId: "L1", version: 3, shapeId: "round", sizeId: "m", role: "native_pattern" };
const ADA: SignedInIdentity = { id: "ada", token: "tok-1" };

async function sha256(bytes: Uint8Array): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes as Uint8Array<ArrayBuffer>));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

function base64url(text: string): string {
  return btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

async function ticketFor(item: StoreItem, bytes: Uint8Array, change: Record<string, unknown> = {}): Promise<string> {
  return base64url(
    JSON.stringify({
      ...item,
      sha256: await sha256(bytes),
      byteCount: bytes.length,
      mediaType: "application/octet-stream",
      fileSchema: 1,
      ...change,
    }),
  );
}

/** A chart as the serializer reads it; only the fields the checks look at. */
function chartRead(change: Partial<Record<string, unknown>> = {}): ChartOrGarmentReadResult {
  return {
    readOnly: false,
    hasDroppedEntries: false,
    skippedSections: [],
    fileFormatVersion: 1,
    garment: null,
    ...change,
  } as unknown as ChartOrGarmentReadResult;
}

/**
 * A client over a fake bridge: the service issues `ticket` for every item,
 * the native download answers `served` (or throws it), and promote keeps the
 * bytes as the cached copy.
 */
async function harness(options: { bytes?: Uint8Array; ticket?: string; item?: StoreItem } = {}) {
  const item = options.item ?? ITEM;
  const bytes = options.bytes ?? new TextEncoder().encode("chart archive");
  const state = {
    identity: ADA as SignedInIdentity | null,
    ticket: options.ticket ?? (await ticketFor(item, bytes)),
    served: bytes as Uint8Array | string,
    /** Null: the serializer cannot read the bytes. */
    read: chartRead() as ChartOrGarmentReadResult | null,
    pack: { packId: "L1" },
    pdfRefused: false,
    picked: "/charts/out.pdf" as string | null,
    written: [] as [string, Uint8Array][],
    opened: [] as Uint8Array[],
    calls: [] as string[],
    cached: new Map<string, Uint8Array>(),
    pending: new Map<string, Uint8Array>(),
    warnings: [] as Record<string, string>[],
    /** Runs inside the native download, before it answers. */
    during: () => {},
  };
  const assets: StoreAssetsGroup = {
    async download(document, bearer, { signal, onProgress } = {}) {
      state.calls.push(`download ${bearer}`);
      if (signal?.aborted) throw new StoreDownloadError("cancelled");
      state.during();
      if (typeof state.served === "string") throw state.served;
      onProgress?.(state.served.length, state.served.length);
      state.pending.set(document, state.served);
      return state.served;
    },
    async cached(document) {
      state.calls.push("cached");
      return state.cached.get(document) ?? null;
    },
    async promote(document) {
      state.calls.push("promote");
      state.cached.set(document, state.pending.get(document)!);
    },
    async discard(document) {
      state.calls.push("discard");
      state.pending.delete(document);
    },
  };
  const storage = faultyStorage();
  const client = new StoreDownloads({
    assets,
    identity: () => state.identity,
    requestTicket: async (_item, bearer) => {
      state.calls.push(`ticket ${bearer}`);
      return state.ticket;
    },
    kept: new KeptTickets(storage.storage),
    readers: {
      deserialize: async () => {
        if (state.read === null) throw new Error("damaged");
        return state.read;
      },
      parseGraphicsPack: async () => state.pack,
      validatePdf: async () => {
        if (state.pdfRefused) throw new Error("This PDF contains unsupported active content.");
      },
    },
    openStoreNative: async (opened, canInsert) => {
      state.opened.push(opened);
      return canInsert() ? "tab-1" : null;
    },
    files: {
      pickExportLocation: async () => state.picked,
      writeExport: async (path, written) => void state.written.push([path, written]),
    },
    log: { warn: (event, fields) => state.warnings.push({ event, ...fields }) },
  });
  return { client, state, item, bytes, storage };
}

const reasonOf = (promise: Promise<unknown>) =>
  promise.then(
    () => "resolved",
    (error: unknown) => (error instanceof StoreDownloadError ? error.reason : `not a StoreDownloadError: ${error}`),
  );

describe("the store download client", () => {
  it("downloads, checks, promotes and keeps the ticket, then opens the cached copy offline", async () => {
    const h = await harness();
    const progress: number[] = [];
    await h.client.download(h.item, { progress: (received) => progress.push(received) });
    expect(h.state.calls).toEqual(["ticket tok-1", "download tok-1", "promote"]);
    expect(progress).toEqual([h.bytes.length]);
    // The service is gone: the kept ticket and the cached copy still open.
    h.state.ticket = "";
    expect(await h.client.open(h.item)).toBe("tab-1");
    expect(h.state.opened).toEqual([h.bytes]);
    expect(await h.client.downloaded()).toEqual([h.item]);
    expect(h.state.warnings).toEqual([]);
  });

  it("fails each broken download with its reason, logs it once and discards the pending copy", async () => {
    const bytes = new TextEncoder().encode("chart archive");
    const cases: {
      what: string;
      arrange: (h: Awaited<ReturnType<typeof harness>>) => Promise<void> | void;
      reason: string;
    }[] = [
      { what: "a native rejection", arrange: (h) => void (h.state.served = "store_download:paused"), reason: "paused" },
      {
        what: "an unknown rejection",
        arrange: (h) => void (h.state.served = "store_download:weird"),
        reason: "unknown",
      },
      {
        what: "other bytes",
        arrange: (h) => void (h.state.served = new TextEncoder().encode("chart archivX")),
        reason: "integrity",
      },
      {
        what: "an empty file announced as empty",
        arrange: async (h) => {
          h.state.served = new Uint8Array();
          h.state.ticket = await ticketFor(ITEM, new Uint8Array());
        },
        reason: "integrity",
      },
      {
        what: "an incomplete chart",
        arrange: (h) => void (h.state.read = chartRead({ hasDroppedEntries: true })),
        reason: "content",
      },
      {
        what: "a view-only chart",
        arrange: (h) => void (h.state.read = chartRead({ readOnly: true })),
        reason: "content",
      },
      {
        what: "a garment with a damaged piece",
        arrange: (h) => void (h.state.read = chartRead({ garment: { pieces: [{ status: "damaged" }] } })),
        reason: "content",
      },
      {
        what: "another file format version",
        arrange: (h) => void (h.state.read = chartRead({ fileFormatVersion: 2 })),
        reason: "integrity",
      },
      {
        what: "a garment piece of another version",
        arrange: (h) =>
          void (h.state.read = chartRead({
            garment: { pieces: [{ status: "ok", readOnly: false, fileFormatVersion: 2 }] },
          })),
        reason: "integrity",
      },
      {
        what: "a chart that cannot be read",
        arrange: (h) => void (h.state.read = null),
        reason: "content",
      },
      {
        what: "signing out meanwhile",
        arrange: (h) => void (h.state.during = () => (h.state.identity = null)),
        reason: "identity_changed",
      },
      {
        what: "another account meanwhile",
        arrange: (h) => void (h.state.during = () => (h.state.identity = { id: "bob", token: "tok-2" })),
        reason: "identity_changed",
      },
      {
        what: "a new token meanwhile",
        arrange: (h) => void (h.state.during = () => (h.state.identity = { ...ADA, token: "tok-3" })),
        reason: "identity_changed",
      },
    ];
    for (const c of cases) {
      const h = await harness({ bytes });
      await c.arrange(h);
      expect(await reasonOf(h.client.download(h.item)), c.what).toBe(c.reason);
      expect(h.state.calls.at(-1), c.what).toBe("discard");
      expect(h.state.calls, c.what).not.toContain("promote");
      expect(h.state.warnings, c.what).toEqual([
        { event: "store.download.failed", operation: "download", reason: c.reason },
      ]);
      expect(h.state.cached.size, c.what).toBe(0);
    }
  });

  it("checks graphics packs and PDF files by their content", async () => {
    const pack = await harness({ item: { ...ITEM, listingId: "L1", role: "graphic_pack" } });
    pack.state.pack = { packId: "L2" };
    expect(await reasonOf(pack.client.download(pack.item))).toBe("content");
    pack.state.pack = { packId: "L1" };
    await pack.client.download(pack.item);
    expect(await pack.client.readGraphicPack(pack.item)).toEqual({ packId: "L1" });

    const pdf = await harness({ item: { ...ITEM, role: "pdf" } });
    pdf.state.pdfRefused = true;
    expect(await reasonOf(pdf.client.download(pdf.item))).toBe("content");
    pdf.state.pdfRefused = false;
    await pdf.client.download(pdf.item);
    // A PDF is no chart to open; a cancelled dialog writes nothing.
    expect(await reasonOf(pdf.client.open(pdf.item))).toBe("integrity");
    pdf.state.picked = null;
    expect(await pdf.client.savePdf(pdf.item, "Save", "Rose.pdf")).toBe(false);
    expect(pdf.state.written).toEqual([]);
    pdf.state.picked = "/charts/Rose.pdf";
    expect(await pdf.client.savePdf(pdf.item, "Save", "Rose.pdf")).toBe(true);
    expect(pdf.state.written).toEqual([["/charts/Rose.pdf", pdf.bytes]]);

    const schema = await harness({ item: { ...ITEM, role: "pdf" } });
    schema.state.ticket = await ticketFor(schema.item, schema.bytes, { fileSchema: 2 });
    expect(await reasonOf(schema.client.download(schema.item))).toBe("integrity");
  });

  it("refuses a second download while one runs, and an aborted one before the native download", async () => {
    const h = await harness();
    let second: Promise<string> | null = null;
    h.state.during = () => void (second = reasonOf(h.client.download(h.item)));
    await h.client.download(h.item);
    expect(await second).toBe("busy");
    expect(h.state.calls.filter((c) => c.startsWith("download"))).toHaveLength(1);
    expect(h.state.cached.size).toBe(1);

    const aborted = await harness();
    const controller = new AbortController();
    controller.abort();
    expect(await reasonOf(aborted.client.download(aborted.item, { signal: controller.signal }))).toBe("cancelled");
    expect(aborted.state.calls).toEqual(["ticket tok-1", "discard"]);
    expect(
      await aborted.client.downloadAndOpen(aborted.item, { signal: controller.signal }).catch(storeDownloadReason),
    ).toBe("cancelled");

    // Aborted after the native download answered: caught before promotion.
    const late = await harness();
    const lateController = new AbortController();
    late.state.during = () => lateController.abort();
    expect(await reasonOf(late.client.download(late.item, { signal: lateController.signal }))).toBe("cancelled");
    expect(late.state.calls).toEqual(["ticket tok-1", "download tok-1", "discard"]);
  });

  it("reads back only what was downloaded, for a signed-in account, and only when it is sound", async () => {
    const h = await harness();
    expect(await reasonOf(h.client.open(h.item))).toBe("missing");
    h.state.identity = null;
    expect(await reasonOf(h.client.download(h.item))).toBe("sign_in");
    expect(h.state.calls).toEqual([]);
    expect(await h.client.downloaded()).toEqual([]);
    h.state.identity = ADA;
    await h.client.download(h.item);
    // The cached copy is damaged on disk: no longer listed, and not opened.
    h.state.cached.set(h.state.ticket, new TextEncoder().encode("chart archivX"));
    expect(await h.client.downloaded()).toEqual([]);
    expect(await reasonOf(h.client.open(h.item))).toBe("integrity");
    // Gone from disk: download it again.
    h.state.cached.clear();
    expect(await reasonOf(h.client.open(h.item))).toBe("missing");
    // A ticket for another item is not taken.
    const other = await harness();
    other.state.ticket = await ticketFor({ ...ITEM, version: 4 }, other.bytes);
    expect(await reasonOf(other.client.download(other.item))).toBe("integrity");
    // A local store that cannot be written is storage, and the copy is discarded.
    const full = await harness();
    full.storage.failWrites();
    expect(await reasonOf(full.client.download(full.item))).toBe("storage");
  });
});

describe("store download reasons", () => {
  it("reads codes from errors and texts and names their messages", () => {
    const cases: [unknown, string, string][] = [
      [new StoreDownloadError("busy"), "busy", "downloadBusy"],
      ["store_download:paused", "paused", "downloadPaused"],
      [new Error("store_download:rate_limited"), "rate_limited", "downloadRateLimited"],
      ["store_download:identity_changed", "identity_changed", "signIn"],
      ["store_download:sign_in", "sign_in", "signIn"],
      ["store_download:content", "content", "downloadOpen"],
      ["store_download:later", "unknown", "failed"],
      ["paused", "unknown", "failed"],
      [{ kind: "offline" }, "unknown", "failed"],
      [null, "unknown", "failed"],
    ];
    for (const [error, reason, key] of cases) {
      expect(storeDownloadReason(error)).toBe(reason);
      expect(storeDownloadMessageKey(error)).toBe(key);
    }
  });
});
