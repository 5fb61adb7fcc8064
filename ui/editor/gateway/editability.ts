import type { Craft } from "../../base/vocabulary";
import type { EditorCore } from "../core/core";
import { showToast } from "./notices";

/** Crafts not worked row by row: the progress tracker does not lock them. */
const UNLOCKED_WHILE_TRACKING: ReadonlySet<Craft> = new Set<Craft>([
  "crossStitch",
  "diamondPainting",
  "mosaicOverlay",
  "mosaicInset",
]);

/** Neither the host nor the document is read-only. */
export function accessCanEdit(core: EditorCore): boolean {
  return !core.props.readOnly && !core.doc.readOnly;
}

/** The progress tracker is open on a chart worked row by row. */
export function trackingLocked(core: EditorCore): boolean {
  return core.ui.progressOpen && !UNLOCKED_WHILE_TRACKING.has(core.pattern.craft);
}

export function canEdit(core: EditorCore): boolean {
  return accessCanEdit(core) && !trackingLocked(core);
}

/** Shown beside disabled commands: the tracking lock when only it blocks, else read-only. */
export function editBlockedReasonKey(core: EditorCore): string {
  return accessCanEdit(core) && trackingLocked(core) ? "cp.disabled.tracking" : "cp.disabled.readOnly";
}

/** True when the edit must not happen; the reason is shown as a toast. */
export function blockedEdit(core: EditorCore, allowWhileTracking = false): boolean {
  if (allowWhileTracking ? accessCanEdit(core) : canEdit(core)) return false;
  const t = core.t;
  if (accessCanEdit(core)) showToast(core, t("toast.trackingLocked"));
  else showToast(core, core.props.readOnlyMessage ?? t("toast.readOnlyEdit"));
  return true;
}
