/** What Tab visits inside a dialog. */
const FOCUSABLE = 'a[href], button:not([disabled]), input, select, textarea, [tabindex]:not([tabindex="-1"])';

/** The focusable descendants that are rendered, or hold the focus. */
export function focusableIn(container: HTMLElement): HTMLElement[] {
  const active = container.ownerDocument.activeElement;
  return [...container.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (el) => el === active || el.getClientRects().length > 0,
  );
}

/**
 * Keeps Tab and Shift+Tab inside the container: from the last to the first,
 * from the first (or the container itself) to the last. Answers whether it
 * moved the focus (or held it, with nothing to visit).
 */
export function trapTab(container: HTMLElement, backwards: boolean): boolean {
  const items = focusableIn(container);
  if (items.length === 0) return true;
  const active = container.ownerDocument.activeElement;
  const first = items[0];
  const last = items[items.length - 1];
  if (backwards && (active === first || active === container)) {
    last.focus();
    return true;
  }
  if (!backwards && active === last) {
    first.focus();
    return true;
  }
  return false;
}

const canTakeFocus = (el: HTMLElement) => el.isConnected && !el.matches(":disabled") && el.getClientRects().length > 0;

/** The control a dialog's content starts with: the first in its body, else in its footer. */
function firstControl(dialog: HTMLElement): HTMLElement | null {
  for (const part of [".vq-dialog__body", ".vq-dialog__footer"]) {
    const area = dialog.querySelector<HTMLElement>(part);
    const found = area ? focusableIn(area)[0] : undefined;
    if (found) return found;
  }
  return null;
}

/** The dialog holds the top of the stack: no other dialog's backdrop lies after its own. */
function isTopDialog(dialog: HTMLElement): boolean {
  const scrims = dialog.ownerDocument.querySelectorAll(".vq-dialog-scrim");
  return scrims.length === 0 || scrims[scrims.length - 1].contains(dialog);
}

/**
 * Never lets an open dialog lose the keyboard. When the focus falls to the
 * page (its control was disabled while a system file dialog was up, or the
 * dialog swapped its content), it goes back to the control that had it once
 * that can take it again, the dialog itself holding it meanwhile so that
 * Escape and Tab still work; a control that is gone hands over to the
 * dialog's first control. Answers the function that stops the watch.
 */
export function keepFocusIn(dialog: HTMLElement): () => void {
  const doc = dialog.ownerDocument;
  const win = doc.defaultView;
  let last: HTMLElement | null = null;
  // The dialog holds the focus for a control that cannot take it yet.
  let waiting = false;
  let timer: ReturnType<typeof setTimeout> | null = null;

  const mend = () => {
    timer = null;
    if (!dialog.isConnected || !isTopDialog(dialog)) return;
    const active = doc.activeElement as HTMLElement | null;
    const lost =
      active === null ||
      active === doc.body ||
      !active.isConnected ||
      (dialog.contains(active) && active.matches(":disabled"));
    if (!lost && !(waiting && active === dialog)) return;
    waiting = false;
    if (last && canTakeFocus(last)) {
      last.focus();
    } else if (last?.isConnected) {
      waiting = true;
      dialog.focus();
    } else {
      last = null;
      (firstControl(dialog) ?? dialog).focus();
    }
  };
  const soon = () => {
    if (timer === null) timer = setTimeout(mend, 0);
  };
  const onFocusIn = (event: FocusEvent) => {
    const target = event.target as HTMLElement;
    if (target !== dialog) last = target;
  };
  // A click on the dialog's own surface gives it the focus on purpose.
  const onPointerDown = () => {
    last = null;
    waiting = false;
  };
  const observer = new MutationObserver(soon);
  observer.observe(dialog, {
    subtree: true,
    childList: true,
    attributes: true,
    attributeFilter: ["disabled", "hidden"],
  });
  dialog.addEventListener("focusin", onFocusIn);
  dialog.addEventListener("focusout", soon);
  dialog.addEventListener("pointerdown", onPointerDown);
  win?.addEventListener("focus", soon);
  return () => {
    observer.disconnect();
    dialog.removeEventListener("focusin", onFocusIn);
    dialog.removeEventListener("focusout", soon);
    dialog.removeEventListener("pointerdown", onPointerDown);
    win?.removeEventListener("focus", soon);
    if (timer !== null) clearTimeout(timer);
  };
}
