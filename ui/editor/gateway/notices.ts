import type { EditorCore } from "../core/core";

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
export function showToast(
  core: EditorCore,
  message: string,
  action?: ToastAction,
  options: { durationMs?: number } = {},
): void {
  const host = core.props.showToast;
  if (host) {
    host({
      message,
      ...(action ? { action } : {}),
      ...(options.durationMs !== undefined ? { durationMs: options.durationMs } : {}),
    });
    return;
  }
  const id = ++core.view.toastSeq;
  core.store.set({ toast: { id, message, ...(action ? { action } : {}) } });
  core.timers.restart(
    "toast",
    () => dismissToast(core, id),
    options.durationMs ?? (action ? TOAST_WITH_ACTION_MS : TOAST_MS),
  );
}

/** Closes the editor's toast; with an id only while that toast is still shown. */
export function dismissToast(core: EditorCore, id?: number): void {
  const shown = core.ui.toast;
  if (!shown || (id !== undefined && shown.id !== id)) return;
  core.timers.clear("toast");
  core.store.set({ toast: null });
}
