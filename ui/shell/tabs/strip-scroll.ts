import { useEffect, useState, type RefObject } from "react";

/** Where the tab strip stands: whether its tabs overflow it, and whether it is scrolled to either end. */
export interface StripScroll {
  readonly overflowing: boolean;
  readonly atStart: boolean;
  readonly atEnd: boolean;
}

const FITS: StripScroll = { overflowing: false, atStart: true, atEnd: true };

/** Reads the strip's scroll state; a pixel of slack keeps fractional sizes from showing a scroll that is not there. */
export function stripScroll(strip: HTMLElement): StripScroll {
  const overflowing = strip.scrollWidth > strip.clientWidth + 1;
  if (!overflowing) return FITS;
  const offset = Math.abs(strip.scrollLeft);
  return { overflowing, atStart: offset <= 1, atEnd: offset + strip.clientWidth >= strip.scrollWidth - 1 };
}

/** Follows the strip's scroll state through scrolling, resizing and changes of its tabs. */
export function useStripScroll(strip: RefObject<HTMLElement | null>): StripScroll {
  const [state, setState] = useState<StripScroll>(FITS);
  useEffect(() => {
    const el = strip.current;
    if (!el) return;
    const update = () =>
      setState((was) => {
        const now = stripScroll(el);
        return now.overflowing === was.overflowing && now.atStart === was.atStart && now.atEnd === was.atEnd
          ? was
          : now;
      });
    update();
    el.addEventListener("scroll", update, { passive: true });
    // Without a resize observer (a test's document) the state follows scrolling and the tab list only.
    const sizes = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(update);
    const watch = () => {
      sizes?.observe(el);
      for (const child of el.children) sizes?.observe(child);
    };
    const tabs = new MutationObserver(() => {
      watch();
      update();
    });
    tabs.observe(el, { childList: true });
    watch();
    return () => {
      el.removeEventListener("scroll", update);
      sizes?.disconnect();
      tabs.disconnect();
    };
  }, [strip]);
  return state;
}

/** Scrolls the strip by most of its width, back (-1) or forward (1) in reading order. */
export function scrollStrip(strip: HTMLElement, direction: -1 | 1): void {
  const sign = getComputedStyle(strip).direction === "rtl" ? -1 : 1;
  strip.scrollBy({ left: direction * sign * strip.clientWidth * 0.8, behavior: "smooth" });
}

/** Scrolls the strip just enough to show the tab (its element inside the strip) whole. */
export function revealTab(strip: HTMLElement, tab: HTMLElement): void {
  const view = strip.getBoundingClientRect();
  const box = tab.getBoundingClientRect();
  const viewEnd = view.left + strip.clientLeft + strip.clientWidth;
  if (box.left < view.left) strip.scrollLeft -= view.left - box.left;
  else if (box.right > viewEnd) strip.scrollLeft += Math.min(box.right - viewEnd, box.left - view.left);
}
