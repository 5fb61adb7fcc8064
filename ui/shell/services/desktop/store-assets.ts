import { StoreDownloadError, type StoreAssetsGroup } from "../../../base/services/store-download";
import { asBytes, type CommandTransport } from "../../../base/services/transport";

const PROGRESS_EVENT = "store-download-progress";

interface ProgressPayload {
  readonly received?: unknown;
  readonly total?: unknown;
}

/** A fresh token per download, so a cancel can only ever reach its own download. */
function cancelToken(): number {
  return crypto.getRandomValues(new Uint32Array(1))[0]!;
}

/**
 * The bridge over the native store commands, loaded as its own chunk when
 * boot makes the store download client. Each download carries its own cancel
 * token: an abort sends `store_asset_cancel` with it, so a cancel that
 * arrives before the native download has started still ends that download
 * and never a later one.
 */
export function createDesktopStoreAssets(transport: CommandTransport): StoreAssetsGroup {
  return {
    async download(document, bearer, { signal, onProgress } = {}) {
      if (signal?.aborted) throw new StoreDownloadError("cancelled");
      const cancel = cancelToken();
      const onAbort = () => void transport.invoke("store_asset_cancel", { cancel }).catch(() => undefined);
      signal?.addEventListener("abort", onAbort, { once: true });
      let stopListening: (() => void) | null = null;
      try {
        if (onProgress) {
          stopListening = await transport.listen(PROGRESS_EVENT, (payload) => {
            const { received, total } = (payload ?? {}) as ProgressPayload;
            // Every download's progress reaches the listener: one runs at a time.
            if (typeof received === "number" && typeof total === "number") onProgress(received, total);
          });
        }
        const answer = await transport.invoke("store_asset_download", { document, bearer, cancel });
        return asBytes(answer, "store_asset_download");
      } finally {
        signal?.removeEventListener("abort", onAbort);
        stopListening?.();
      }
    },
    async cached(document) {
      const answer = await transport.invoke("store_asset_cached", { document });
      return answer === null ? null : asBytes(answer, "store_asset_cached");
    },
    async promote(document) {
      await transport.invoke("store_asset_promote", { document });
    },
    async discard(document) {
      await transport.invoke("store_asset_discard", { document });
    },
  };
}
