/** The first focusable descendant of a region, in document order. */
const REGION_FOCUS_TARGET =
  '[tabindex="0"], button:not([disabled]), input, select, textarea, a[href], [tabindex]:not([tabindex="-1"])';

export const hasLayoutBox = (element: Element): boolean => element.getClientRects().length > 0;

/**
 * Moves the focus to the next (+1) or previous (−1) element marked
 * `data-region` that is rendered, wrapping around; from outside every region
 * +1 goes to the first. A region without a focusable descendant takes the
 * focus itself.
 */
export function moveFocusToRegion(step: 1 | -1, doc: Document = document): void {
  const regions = [...doc.querySelectorAll<HTMLElement>("[data-region]")].filter(hasLayoutBox);
  if (regions.length === 0) return;
  const focused = doc.activeElement;
  const index = regions.findIndex((region) => focused !== null && region.contains(focused));
  const region = regions[(index + step + regions.length) % regions.length];
  const inner = region.querySelector<HTMLElement>(REGION_FOCUS_TARGET);
  if (inner) {
    inner.focus();
    return;
  }
  if (!region.hasAttribute("tabindex")) region.tabIndex = -1;
  region.focus();
}
