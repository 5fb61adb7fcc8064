import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { showToast } from "./notices";

/** Run when the progress tracker opens: live work is settled so nothing edits under the lock. */
export function settleForTracking(core: EditorCore): void {
  core.cancelSession();
  core.finishDraft();
  core.commitFloat();
  core.live.trackHintShown = false;
  core.renderer?.setHover(null);
}

/** A tap on a cell while the tracker locks the chart: it goes to the tracker, with the lock's notice once. */
export function trackTap(core: EditorCore, cell: CellPoint): void {
  core.store.set({ cursor: cell });
  core.live.onTrackTap?.(cell);
  const tool = core.ui.tool;
  if (tool === "pick" || tool === "select" || core.live.trackHintShown) return;
  core.live.trackHintShown = true;
  showToast(core, core.t("toast.trackingLocked"));
}
