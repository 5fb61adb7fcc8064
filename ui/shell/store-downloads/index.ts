import type { StoreAssetsGroup } from "../../base/services/store-download";
import type { Services } from "../../base/services/types";
import type { ServiceCallClient } from "../service-calls";
import type { ContentReaders } from "./checks";
import { StoreDownloads, type SignedInIdentity, type StoreDownloadsDeps } from "./client";
import { KeptTickets } from "./ticket";
import { ticketRequester } from "./ticket-request";

export { StoreDownloads } from "./client";
export type { DownloadOptions, SignedInIdentity, StoreDownloadsDeps } from "./client";
export type { ContentReaders, GraphicsPack } from "./checks";
export { KeptTickets, readTicket } from "./ticket";
export type { StoreItem, TicketFields } from "./ticket";
export { STORE_DOWNLOAD_TEXT_EN } from "./text.en";
export {
  StoreDownloadError,
  storeDownloadMessageKey,
  storeDownloadReason,
  type StoreDownloadReason,
} from "../../base/services/store-download";

export interface StoreDownloadsParts {
  readonly services: Services;
  readonly calls: ServiceCallClient;
  readonly identity: () => SignedInIdentity | null;
  readonly deserialize: ContentReaders["deserialize"];
  /** The graphics-pack reader; a build without one refuses every pack as unreadable. */
  readonly parseGraphicsPack: ContentReaders["parseGraphicsPack"];
  readonly openStoreNative: StoreDownloadsDeps["openStoreNative"];
  readonly log: StoreDownloadsDeps["log"];
}

/**
 * The client; none where the services have no store commands (the browser
 * preview). The native bridge's chunk loads with the first store call, not
 * at start.
 */
export function createStoreDownloads(parts: StoreDownloadsParts): StoreDownloads | undefined {
  const loadAssets = parts.services.storeAssets;
  if (!loadAssets) return undefined;
  return new StoreDownloads({
    assets: lazyAssets(loadAssets),
    identity: parts.identity,
    requestTicket: ticketRequester(parts.calls),
    kept: new KeptTickets(parts.services.storage),
    readers: {
      deserialize: parts.deserialize,
      parseGraphicsPack: parts.parseGraphicsPack,
      // Its own chunk, loaded with the first PDF checked.
      validatePdf: async (bytes) => (await import("./pdf-check")).validateStorePdf(bytes),
    },
    openStoreNative: parts.openStoreNative,
    files: parts.services.files,
    log: parts.log,
  });
}

/** The store commands, their bridge loaded once on first use (again after a failed load). */
function lazyAssets(load: () => Promise<StoreAssetsGroup>): StoreAssetsGroup {
  let loading: Promise<StoreAssetsGroup> | null = null;
  const assets = (): Promise<StoreAssetsGroup> =>
    (loading ??= load().catch((error: unknown) => {
      loading = null;
      throw error;
    }));
  return {
    download: async (document, bearer, options) => (await assets()).download(document, bearer, options),
    cached: async (document) => (await assets()).cached(document),
    promote: async (document) => (await assets()).promote(document),
    discard: async (document) => (await assets()).discard(document),
  };
}
