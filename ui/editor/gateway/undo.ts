import { updateFontLab } from "../../lettering";
import type { EditorCore } from "../core/core";
import { canEdit, trackingLocked } from "./editability";
import { showToast } from "./notices";

function refuseWhileLocked(core: EditorCore): void {
  if (trackingLocked(core) && !core.props.readOnly && !core.doc.readOnly)
    showToast(core, core.t("toast.trackingLocked"));
}

function deletedFloatMatches(core: EditorCore): boolean {
  return core.live.deletedFloat !== null && core.live.deletedFloat.revision === core.doc.revision;
}

/** While the font maker is open, undo and redo step its own history instead of the chart's. */
function fontLabStep(core: EditorCore, op: "undo" | "redo"): boolean {
  const lab = core.ui.fontLab;
  if (!lab) return false;
  core.store.set({ fontLab: updateFontLab(lab, { op }) });
  return true;
}

/**
 * Undo, first match wins: the font maker's history while it is open, the progress step while tracking, nothing while
 * editing is blocked, then the running stroke, the floating block, the text
 * box, the block deleted last, and only then the document's history.
 */
export function routeUndo(core: EditorCore): void {
  if (fontLabStep(core, "undo")) return;
  if (trackingLocked(core) && core.live.progressHistory) {
    core.live.progressHistory.undo();
    return;
  }
  if (!canEdit(core)) {
    refuseWhileLocked(core);
    return;
  }
  if (core.live.session) {
    core.cancelSession();
    return;
  }
  const float = core.live.float;
  if (float) {
    if (float.kind !== "piece" || !float.undoStep?.()) core.cancelFloat();
    return;
  }
  const steps = core.live.draft?.kind === "text" ? core.live.draft.textSteps : undefined;
  if (steps?.canUndo) {
    steps.undo();
    return;
  }
  if (deletedFloatMatches(core)) {
    const deleted = core.live.deletedFloat!;
    core.live.deletedFloat = null;
    deleted.restore();
    return;
  }
  core.doc.undo();
}

export function routeRedo(core: EditorCore): void {
  if (fontLabStep(core, "redo")) return;
  if (trackingLocked(core) && core.live.progressHistory) {
    core.live.progressHistory.redo();
    return;
  }
  if (!canEdit(core)) {
    refuseWhileLocked(core);
    return;
  }
  if (core.live.session) return;
  const steps = core.live.draft?.kind === "text" ? core.live.draft.textSteps : undefined;
  if (steps?.canRedo) {
    steps.redo();
    return;
  }
  if (!core.live.float) core.doc.redo();
}

export function canUndo(core: EditorCore): boolean {
  if (core.ui.fontLab) return core.ui.fontLab.past.length > 0;
  if (trackingLocked(core)) return core.live.progressHistory?.canUndo ?? false;
  const steps = core.live.draft?.kind === "text" ? core.live.draft.textSteps : undefined;
  return (
    canEdit(core) &&
    (core.doc.canUndo || core.live.float !== null || deletedFloatMatches(core) || (steps?.canUndo ?? false))
  );
}

export function canRedo(core: EditorCore): boolean {
  if (core.ui.fontLab) return core.ui.fontLab.future.length > 0;
  if (trackingLocked(core)) return core.live.progressHistory?.canRedo ?? false;
  const steps = core.live.draft?.kind === "text" ? core.live.draft.textSteps : undefined;
  return canEdit(core) && ((core.doc.canRedo && core.live.float === null) || (steps?.canRedo ?? false));
}

/** Moves the history to a position; a floating block is cancelled first. */
export function goToHistory(core: EditorCore, position: number): boolean {
  if (!canEdit(core)) return false;
  core.cancelFloat();
  return core.doc.goTo(position);
}

/** A toast whose action undoes. */
export function undoToast(core: EditorCore, message: string): void {
  showToast(core, message, { label: core.t("toast.undo"), run: () => routeUndo(core) });
}
