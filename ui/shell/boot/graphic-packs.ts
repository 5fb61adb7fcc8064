import { StoreDownloadError } from "../../base/services/store-download";
import type { Services } from "../../base/services/types";
import type { PackLibrary } from "../../clipart";

/**
 * The user's graphics packs when the program offers any. A program that
 * offers none (the product until the store lists packs) gets no library,
 * so the clip-art dialog shows no "My packs". The packs offered are on this
 * computer already; there is nothing to download from here.
 */
export async function offeredPackLibrary(services: Pick<Services, "graphicPacks">): Promise<PackLibrary | undefined> {
  const group = services.graphicPacks;
  if (!group) return undefined;
  const offered = await group.offered().catch(() => []);
  if (offered.length === 0) return undefined;
  // The clip-art library loads with the start only when there are packs for it.
  const { PackLibrary } = await import("../../clipart");
  return new PackLibrary({
    list: () => group.offered(),
    read: (id) => group.read(id),
    download: () => Promise.reject(new StoreDownloadError("unavailable")),
  });
}
