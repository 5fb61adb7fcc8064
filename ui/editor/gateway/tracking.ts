import type { CellPoint } from "../../render";
import type { EditorController } from "../controller/controller";

/** Run when the progress tracker opens: live work is settled so nothing edits under the lock. */
export function settleForTracking(ctl: EditorController): void {
  ctl.cancelSession();
  ctl.finishDraft();
  ctl.commitFloat();
  ctl.trackHintShown = false;
  ctl.renderer?.setHover(null);
}

/** A tap on a cell while the tracker locks the chart: it goes to the tracker, with the lock's notice once. */
export function trackTap(ctl: EditorController, cell: CellPoint): void {
  ctl.store.set({ cursor: cell });
  ctl.onTrackTap?.(cell);
  const tool = ctl.ui.tool;
  if (tool === "pick" || tool === "select" || ctl.trackHintShown) return;
  ctl.trackHintShown = true;
  ctl.toast(ctl.t("toast.trackingLocked"));
}
