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
