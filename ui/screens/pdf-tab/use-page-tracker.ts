import { useEffect, useMemo, useReducer } from "react";
import type { PdfTab } from "../../app/manager";
import { pdfSubject, ProgressTracker } from "../../app/progress";
import type { AppCore } from "../../shell/core";

/**
 * The pages' progress of a ready PDF: made once per loaded document, kept in
 * the progress store under the file's path. A stored place past the first
 * page is named in a toast when the tracker is made.
 */
export function usePageTracker(
  core: Pick<AppCore, "progress" | "t" | "overlays">,
  tab: PdfTab,
  pages: number | null,
): ProgressTracker | null {
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const { t } = core;
  const tracker = useMemo(() => {
    if (pages === null) return null;
    return new ProgressTracker({
      store: core.progress,
      subject: pdfSubject(tab.path),
      unit: "pages",
      total: pages,
      name: tab.name,
      labels: {
        mark: t("progress.history.mark"),
        unmark: t("progress.history.unmark"),
        move: t("progress.history.move"),
        reset: t("progress.history.reset"),
      },
      canMark: () => true,
      onChange: () => redraw(),
    });
    // One tracker per loaded document; the tab's name does not remake it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [core.progress, tab.path, pages]);
  useEffect(() => {
    const at = tracker?.at ?? null;
    if (at !== null && at > 0) core.overlays.showToast({ message: t("reader.resumed", { page: at + 1 }) });
  }, [core.overlays, t, tracker]);
  return tracker;
}
