/**
 * Store downloads' failures as the interface tells them apart: the native
 * store commands reject with the bare text "store_download:" and a code, and
 * every operation of the store download client throws a `StoreDownloadError`
 * with one of the same codes (and a few of the client's own).
 */
export const STORE_DOWNLOAD_REASONS = [
  "sign_in",
  "identity_changed",
  "network",
  "paused",
  "busy",
  "rate_limited",
  "unavailable",
  "integrity",
  "content",
  "open",
  "missing",
  "storage",
  "cancelled",
  "unknown",
] as const;

export type StoreDownloadReason = (typeof STORE_DOWNLOAD_REASONS)[number];

const PREFIX = "store_download:";

export class StoreDownloadError extends Error {
  override readonly name = "StoreDownloadError";
  constructor(
    readonly reason: StoreDownloadReason,
    options?: { cause?: unknown },
  ) {
    super(PREFIX + reason, options);
  }
}

function isReason(text: string): text is StoreDownloadReason {
  return (STORE_DOWNLOAD_REASONS as readonly string[]).includes(text);
}

/**
 * The reason of any error: a `StoreDownloadError`'s own; for a text, or an
 * `Error` whose message is that text, "store_download:" and a known code;
 * "unknown" for anything else.
 */
export function storeDownloadReason(error: unknown): StoreDownloadReason {
  if (error instanceof StoreDownloadError) return error.reason;
  const text = typeof error === "string" ? error : error instanceof Error ? error.message : null;
  if (text === null || !text.startsWith(PREFIX)) return "unknown";
  const code = text.slice(PREFIX.length);
  return isReason(code) ? code : "unknown";
}

/** The key, under "store.v2.action.", of the text a caller shows for a reason. */
const MESSAGE_KEYS: Readonly<Record<StoreDownloadReason, string>> = {
  sign_in: "signIn",
  identity_changed: "signIn",
  network: "downloadNetwork",
  paused: "downloadPaused",
  busy: "downloadBusy",
  rate_limited: "downloadRateLimited",
  unavailable: "downloadUnavailable",
  integrity: "downloadVerify",
  content: "downloadOpen",
  open: "downloadOpen",
  missing: "downloadMissing",
  storage: "downloadStorage",
  cancelled: "cancelled",
  unknown: "failed",
};

export function storeDownloadMessageKey(error: unknown): string {
  return MESSAGE_KEYS[storeDownloadReason(error)];
}

/**
 * The native store commands (`store_asset_*`). `download` sends the account's
 * access token as the bearer of the stream request; the ticket never holds it.
 * A native rejection reaches the caller unchanged, as the bare text.
 */
export interface StoreAssetsGroup {
  /**
   * Downloads and verifies the file of `document` and keeps its pending copy;
   * an aborted `signal` cancels it at its next chunk. Throws a
   * `StoreDownloadError` "cancelled" at once when the signal is already aborted.
   */
  download(
    document: string,
    bearer: string,
    options?: {
      readonly signal?: AbortSignal;
      readonly onProgress?: (received: number, total: number) => void;
    },
  ): Promise<Uint8Array>;
  /** The verified cached copy, or null when there is none. */
  cached(document: string): Promise<Uint8Array | null>;
  /** The pending copy, verified again, becomes the cached copy. */
  promote(document: string): Promise<void>;
  /** Deletes the pending copy, if any. */
  discard(document: string): Promise<void>;
}
