// Adding rows and columns on chosen sides: the dialog's side of the
// controller. While the dialog is open the margins it would add are drawn
// around the chart and the view zooms out to show them; cancelling puts
// the view back where it was.
import { resizeCanvas, type CanvasDeltas } from "../../document";
import type { MarginPreview } from "../../render";
import type { EditorCore } from "../core/core";
import { runAction } from "../gateway/run";
import { zoomFit } from "../core/view";
import { clearKey } from "../tools/colors";
import { fillOutside, MAX_LINES } from "./size";

export type Margins = Required<CanvasDeltas>;

/** Every count a whole number of at least 0, one above 0, and the new size within the limits. */
export function marginsAllowed(core: EditorCore, m: Margins): boolean {
  const counts = [m.top, m.bottom, m.left, m.right];
  if (!counts.every((n) => Number.isSafeInteger(n) && n >= 0) || !counts.some((n) => n > 0)) return false;
  const g = core.pattern.grid;
  return g.cols + m.left + m.right <= MAX_LINES && g.rows + m.top + m.bottom <= MAX_LINES;
}

/** Opens the dialog (once), remembering the view. */
export function requestAddRowsColumns(core: EditorCore): void {
  if (core.ui.addRowsColumnsOpen) return;
  const viewport = core.renderer?.getViewport();
  if (viewport) core.view.beforeAddEdges = viewport;
  core.store.set({ addRowsColumnsOpen: true, marginPreview: null });
}

/** Shows `margins` around the chart (none clears them) and, while the dialog is open, zooms them into view. */
export function previewMargins(core: EditorCore, margins: MarginPreview | null): void {
  core.store.set({ marginPreview: margins });
  core.renderer?.setMarginPreview(margins);
  if (margins && core.ui.addRowsColumnsOpen) core.renderer?.zoomToMarginPreview(margins);
  core.markStatusDirty();
  core.markViewDirty();
}

function close(core: EditorCore): void {
  core.store.set({ addRowsColumnsOpen: false });
  previewMargins(core, null);
}

/** Closes the dialog, clears the preview and returns to the view it opened over. */
export function cancelAddRowsColumns(core: EditorCore): void {
  if (!core.ui.addRowsColumnsOpen) return;
  close(core);
  const viewport = core.view.beforeAddEdges;
  core.view.beforeAddEdges = null;
  if (viewport) core.renderer?.setViewport(viewport);
}

/** Adds the margins as one undo step (new cells take the clear colour); false when they are refused. */
export function confirmAddRowsColumns(core: EditorCore, margins: Margins): boolean {
  if (!marginsAllowed(core, margins)) return false;
  close(core);
  core.view.beforeAddEdges = null;
  const done = runAction(
    core,
    core.t("history.addRowsColumns"),
    "resizeCanvas",
    () => {
      const old = core.pattern.grid;
      const clear = clearKey(core);
      core.doc.execute(resizeCanvas(margins));
      if (clear !== 0)
        fillOutside(core, clear, { col: margins.left, row: margins.top, cols: old.cols, rows: old.rows });
    },
    { settleFloatAfter: true },
  );
  if (done) zoomFit(core);
  return done;
}
