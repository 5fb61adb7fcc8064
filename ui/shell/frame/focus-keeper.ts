/** What blocks a canvas focus request: a visible modal dialog or open popup menu (menubars aside). */
const BLOCKERS = '[aria-modal="true"], [data-vq-menu]:not([role="menubar"])';

/** Visible unless it or an ancestor is hidden, inert or not displayed, or its visibility is hidden or collapse. */
export function isVisible(element: Element): boolean {
  const view = element.ownerDocument.defaultView;
  if (!view) return false;
  const style = view.getComputedStyle(element);
  if (style.visibility === "hidden" || style.visibility === "collapse") return false;
  for (let at: Element | null = element; at; at = at.parentElement) {
    if (at.hasAttribute("hidden") || at.hasAttribute("inert")) return false;
    if (view.getComputedStyle(at).display === "none") return false;
  }
  return true;
}

/**
 * One check of a focus request: "wait" while something modal is showing or
 * the view has no focusable canvas yet, else the canvas gets the focus and
 * the answer is "done".
 */
export function tryFocusCanvas(document: Document, tabId: string): "wait" | "done" {
  if ([...document.querySelectorAll(BLOCKERS)].some(isVisible)) return "wait";
  const view = document.getElementById(`view-${tabId}`);
  if (!view || !isVisible(view)) return "wait";
  const canvas = view.querySelector<HTMLElement>('canvas[tabindex="0"]');
  if (!canvas) return "wait";
  canvas.focus({ preventScroll: true });
  return "done";
}

export const WATCHED_ATTRIBUTES = ["hidden", "inert", "style", "class", "role", "aria-modal", "data-vq-menu"];
