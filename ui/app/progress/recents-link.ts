import { doneFraction } from "./record";
import type { ProgressStore } from "./store";

/** The recent-charts calls the link makes (the recents store fits). */
export interface RecentsProgressPort {
  list(): readonly { readonly path: string; readonly progress?: number }[];
  patch(path: string, fields: { readonly progress: number }): void;
}

/**
 * From now on, whenever the progress store changes, each chart entry's done
 * fraction goes into the recent-charts entry of the same path (only where it
 * differs, so unchanged entries cause no write). Answers the unlink.
 */
export function copyProgressToRecents(
  progress: Pick<ProgressStore, "list" | "subscribe">,
  recents: RecentsProgressPort,
): () => void {
  const copy = () => {
    const known = new Map(recents.list().map((entry) => [entry.path, entry.progress]));
    for (const entry of progress.list()) {
      if (entry.kind !== "chart" || !known.has(entry.key)) continue;
      const fraction = doneFraction(entry.record);
      if (known.get(entry.key) !== fraction) recents.patch(entry.key, { progress: fraction });
    }
  };
  return progress.subscribe(copy);
}
