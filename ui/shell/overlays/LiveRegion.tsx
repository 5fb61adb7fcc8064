import { useSyncExternalStore } from "react";
import type { OverlayStore } from "./store";

/** The screen readers' announcements; keyed by id, so the same text twice is read twice. */
export function LiveRegion({ store }: { readonly store: OverlayStore }) {
  const { announcement } = useSyncExternalStore(store.subscribe, store.getSnapshot);
  return (
    <div role="status" aria-live="polite" className="vq-visually-hidden">
      {announcement && <span key={announcement.id}>{announcement.text}</span>}
    </div>
  );
}
