import { useEffect, useState } from "react";
import { recentThumbnailFor, thumbnailDataUrl, type RecentEntry, type RecoveryCandidate } from "../../app/persistence";

export type ReadThumbnail = (candidate: RecoveryCandidate) => Promise<Uint8Array | null>;

/**
 * The item's picture as a data URL: its own recovery thumbnail once read,
 * else the recent chart's of its path (when opened soon after the session
 * ended), else null (the view draws a grid icon). A read that fails counts
 * as no thumbnail; one that lands after the item left is dropped.
 */
export function useCandidateThumbnail(
  candidate: RecoveryCandidate,
  read: ReadThumbnail,
  recents: readonly RecentEntry[],
): string | null {
  const [own, setOwn] = useState<{ readonly of: RecoveryCandidate; readonly url: string | null } | null>(null);
  useEffect(() => {
    let current = true;
    read(candidate)
      .catch(() => null)
      .then((png) => {
        if (current) setOwn({ of: candidate, url: png && png.length > 0 ? thumbnailDataUrl(png) : null });
      });
    return () => {
      current = false;
    };
  }, [candidate, read]);
  const url = own?.of === candidate ? own.url : null;
  return url ?? recentThumbnailFor(candidate, recents);
}
