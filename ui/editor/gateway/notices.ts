import type { EditorController } from "../controller/controller";

const TOAST_MS = 5000;
const TOAST_WITH_ACTION_MS = 8000;

export interface ToastAction {
  readonly label: string;
  readonly run: () => void;
}

/**
 * Shows a passing message: through the host's toast service when it gives
 * one, else as the editor's own toast, which a timer closes.
 */
export function showToast(ctl: EditorController, message: string, action?: ToastAction, options: { durationMs?: number } = {}): void {
  const host = ctl.props.showToast;
  if (host) {
    host({ message, ...(action ? { action } : {}), ...(options.durationMs !== undefined ? { durationMs: options.durationMs } : {}) });
    return;
  }
  const id = ++ctl.toastSeq;
  ctl.store.set({ toast: { id, message, ...(action ? { action } : {}) } });
  ctl.timers.restart("toast", () => dismissToast(ctl, id), options.durationMs ?? (action ? TOAST_WITH_ACTION_MS : TOAST_MS));
}

/** Closes the editor's toast; with an id only while that toast is still shown. */
export function dismissToast(ctl: EditorController, id?: number): void {
  const shown = ctl.ui.toast;
  if (!shown || (id !== undefined && shown.id !== id)) return;
  ctl.timers.clear("toast");
  ctl.store.set({ toast: null });
}

/** A toast whose action undoes. */
export function undoToast(ctl: EditorController, message: string): void {
  showToast(ctl, message, { label: ctl.t("toast.undo"), run: () => ctl.undo() });
}
