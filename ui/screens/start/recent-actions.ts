import type { RecentEntry } from "../../app/persistence";
import type { AppCore } from "../../shell/core";

/** How long the toast that can undo a removal from the recent list stays. */
export const RECENTS_UNDO_MS = 8_000;

type RecentsCore = Pick<AppCore, "recents" | "documents" | "services" | "overlays" | "t">;

/**
 * Takes entries off the recent list. The file-access grants of their paths
 * are forgotten, except for charts open in a tab (the tab still saves
 * there); the toast's Undo puts the entries back and remembers their access
 * again. The files themselves are never touched.
 */
function forgetRecents(core: RecentsCore, removed: readonly RecentEntry[], message: string): void {
  if (removed.length === 0) return;
  const files = core.services.files;
  const paths = removed.map((e) => e.path);
  const closed = Promise.all(paths.map((path) => core.documents.isPathOpen(path))).then((open) =>
    paths.filter((_, i) => !open[i]),
  );
  void closed.then((forget) => files.forgetAccess(forget)).catch(() => undefined);
  core.overlays.showToast({
    message,
    durationMs: RECENTS_UNDO_MS,
    action: {
      label: core.t("toast.undo"),
      run: () => {
        core.recents.restore(removed);
        void closed.then((remember) => files.rememberAccess(remember)).catch(() => undefined);
      },
    },
  });
}

export function removeRecent(core: RecentsCore, entry: RecentEntry): void {
  const removed = core.recents.remove(entry.path);
  forgetRecents(core, removed ? [removed] : [], core.t("start.recent.removedToast", { name: entry.name }));
}

export function clearRecents(core: RecentsCore): void {
  forgetRecents(core, core.recents.clear(), core.t("start.recent.clearedToast"));
}
