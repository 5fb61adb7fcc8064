import type { ToastInput } from "../overlays";
import type { Translate } from "../text";

/** Named as the document's own editing actions. */
export type TextEditAction = "undo" | "redo" | "cut" | "copy" | "paste" | "selectAll";

/** The editing commands that act on a focused text field instead of the chart, with their field labels. */
export const TEXT_EDIT_COMMANDS: Readonly<
  Record<string, { readonly action: TextEditAction; readonly labelKey: string }>
> = {
  "edit.undo": { action: "undo", labelKey: "cmd.undo" },
  "edit.redo": { action: "redo", labelKey: "cmd.redo" },
  "edit.cut": { action: "cut", labelKey: "cmd.cut" },
  "edit.copy": { action: "copy", labelKey: "cmd.copy" },
  "edit.paste": { action: "paste", labelKey: "cmd.paste" },
  "edit.selectAll": { action: "selectAll", labelKey: "cmd.selectAll" },
};

export interface TextEditDeps {
  readonly t: Translate;
  readonly overlays: { showToast(request: ToastInput): unknown };
}

const isPlainField = (element: HTMLElement): element is HTMLInputElement | HTMLTextAreaElement =>
  element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement;

/**
 * Performs a text-editing action on a field the menu was opened from: the
 * field gets the focus back, then the document performs the action; paste
 * falls back to reading the clipboard. What cannot act says so in a toast.
 */
export async function runTextEdit(deps: TextEditDeps, element: HTMLElement, action: TextEditAction): Promise<void> {
  if (!element.isConnected) return;
  const failed = () => void deps.overlays.showToast({ message: deps.t("menu.textEditFailed") });
  try {
    element.focus();
    if (action === "selectAll" && isPlainField(element)) {
      element.select();
      return;
    }
    if (document.execCommand(action)) return;
    if (action === "paste" && navigator.clipboard?.readText) {
      const text = await navigator.clipboard.readText();
      if (!element.isConnected || document.activeElement !== element) return;
      if (document.execCommand("insertText", false, text)) return;
    }
    failed();
  } catch {
    failed();
  }
}
