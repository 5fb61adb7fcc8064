import type { Craft } from "../../document";
import type { EditorController } from "../controller/controller";

/** Crafts not worked row by row: the progress tracker does not lock them. */
const UNLOCKED_WHILE_TRACKING: ReadonlySet<Craft> = new Set<Craft>(["crossStitch", "diamondPainting", "mosaicOverlay", "mosaicInset"]);

/** Neither the host nor the document is read-only. */
export function accessCanEdit(ctl: EditorController): boolean {
  return !ctl.props.readOnly && !ctl.doc.readOnly;
}

/** The progress tracker is open on a chart worked row by row. */
export function trackingLocked(ctl: EditorController): boolean {
  return ctl.ui.progressOpen && !UNLOCKED_WHILE_TRACKING.has(ctl.pattern.craft);
}

export function canEdit(ctl: EditorController): boolean {
  return accessCanEdit(ctl) && !trackingLocked(ctl);
}

/** Shown beside disabled commands: the tracking lock when only it blocks, else read-only. */
export function editBlockedReasonKey(ctl: EditorController): string {
  return accessCanEdit(ctl) && trackingLocked(ctl) ? "cp.disabled.tracking" : "cp.disabled.readOnly";
}

/** True when the edit must not happen; the reason is shown as a toast. */
export function blockedEdit(ctl: EditorController, allowWhileTracking = false): boolean {
  if (allowWhileTracking ? accessCanEdit(ctl) : canEdit(ctl)) return false;
  const t = ctl.t;
  if (accessCanEdit(ctl)) ctl.toast(t("toast.trackingLocked"));
  else ctl.toast(ctl.props.readOnlyMessage ?? t("toast.readOnlyEdit"));
  return true;
}
