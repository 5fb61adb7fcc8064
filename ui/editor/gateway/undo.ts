import type { EditorController } from "../controller/controller";
import { canEdit, trackingLocked } from "./editability";

function refuseWhileLocked(ctl: EditorController): void {
  if (trackingLocked(ctl) && !ctl.props.readOnly && !ctl.doc.readOnly) ctl.toast(ctl.t("toast.trackingLocked"));
}

function deletedFloatMatches(ctl: EditorController): boolean {
  return ctl.deletedFloat !== null && ctl.deletedFloat.revision === ctl.doc.revision;
}

/**
 * Undo, first match wins: the progress step while tracking, nothing while
 * editing is blocked, then the running stroke, the floating block, the text
 * box, the block deleted last, and only then the document's history.
 */
export function routeUndo(ctl: EditorController): void {
  if (trackingLocked(ctl) && ctl.progressHistory) {
    ctl.progressHistory.undo();
    return;
  }
  if (!canEdit(ctl)) {
    refuseWhileLocked(ctl);
    return;
  }
  if (ctl.session) {
    ctl.cancelSession();
    return;
  }
  const float = ctl.float;
  if (float) {
    if (float.kind !== "piece" || !float.undoStep?.()) ctl.cancelFloat();
    return;
  }
  const steps = ctl.draft?.kind === "text" ? ctl.draft.textSteps : undefined;
  if (steps?.canUndo) {
    steps.undo();
    return;
  }
  if (deletedFloatMatches(ctl)) {
    const deleted = ctl.deletedFloat!;
    ctl.deletedFloat = null;
    deleted.restore();
    return;
  }
  ctl.doc.undo();
}

export function routeRedo(ctl: EditorController): void {
  if (trackingLocked(ctl) && ctl.progressHistory) {
    ctl.progressHistory.redo();
    return;
  }
  if (!canEdit(ctl)) {
    refuseWhileLocked(ctl);
    return;
  }
  if (ctl.session) return;
  const steps = ctl.draft?.kind === "text" ? ctl.draft.textSteps : undefined;
  if (steps?.canRedo) {
    steps.redo();
    return;
  }
  if (!ctl.float) ctl.doc.redo();
}

export function canUndo(ctl: EditorController): boolean {
  if (trackingLocked(ctl)) return ctl.progressHistory?.canUndo ?? false;
  const steps = ctl.draft?.kind === "text" ? ctl.draft.textSteps : undefined;
  return canEdit(ctl) && (ctl.doc.canUndo || ctl.float !== null || deletedFloatMatches(ctl) || (steps?.canUndo ?? false));
}

export function canRedo(ctl: EditorController): boolean {
  if (trackingLocked(ctl)) return ctl.progressHistory?.canRedo ?? false;
  const steps = ctl.draft?.kind === "text" ? ctl.draft.textSteps : undefined;
  return canEdit(ctl) && ((ctl.doc.canRedo && ctl.float === null) || (steps?.canRedo ?? false));
}

/** Moves the history to a position; a floating block is cancelled first. */
export function goToHistory(ctl: EditorController, position: number): boolean {
  if (!canEdit(ctl)) return false;
  ctl.cancelFloat();
  return ctl.doc.goTo(position);
}
