import { useEffect, useRef, useState, type RefObject } from "react";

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

/**
 * Follows the strip's scroll state through scrolling, resizing and changes
 * of its tabs; `onResized` runs when the strip itself changes size.
 */
export function useStripScroll(strip: RefObject<HTMLElement | null>, onResized: () => void): StripScroll {
  const [state, setState] = useState<StripScroll>(FITS);
  const resizedRef = useRef(onResized);
  useEffect(() => {
    resizedRef.current = onResized;
  });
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
    const resized = () => {
      fitEndRoom(el);
      update();
    };
    // Without a resize observer (a test's document) the state follows scrolling and the tab list only.
    const sizes =
      typeof ResizeObserver === "undefined"
        ? null
        : new ResizeObserver((entries) => {
            resized();
            if (entries.some((entry) => entry.target === el)) resizedRef.current();
          });
    const watch = () => {
      sizes?.observe(el);
      for (const child of el.children) sizes?.observe(child);
    };
    const tabs = new MutationObserver(() => {
      watch();
      resized();
    });
    tabs.observe(el, { childList: true });
    watch();
    fitEndRoom(el);
    return () => {
      el.removeEventListener("scroll", update);
      sizes?.disconnect();
      tabs.disconnect();
    };
  }, [strip]);
  return state;
}

/** A tab's extent along the strip's content, measured from the content's start. */
interface Span {
  readonly start: number;
  readonly end: number;
}

/** The class of the empty room after the last tab; `fitEndRoom` sizes it. */
export const END_ROOM_CLASS = "vq-tab-bar__end";

/** Where the strip's content starts on screen, however far it is scrolled. */
const contentOrigin = (strip: HTMLElement) => strip.getBoundingClientRect().left + strip.clientLeft - strip.scrollLeft;

const isRtl = (strip: HTMLElement) => getComputedStyle(strip).direction === "rtl";

/** The spans of the strip's tabs, left to right; none in a right-to-left strip, where the plain scroll stands. */
function tabSpans(strip: HTMLElement): Span[] {
  if (isRtl(strip)) return [];
  const origin = contentOrigin(strip);
  return [...strip.children]
    .filter((child) => !child.classList.contains(END_ROOM_CLASS))
    .map((child) => {
      const box = child.getBoundingClientRect();
      return { start: box.left - origin, end: box.right - origin };
    });
}

/** The first tab start at or after `offset`, so a strip scrolled there shows no tab cut at its start edge. */
const wholeFrom = (spans: readonly Span[], offset: number): number =>
  spans.find((span) => span.start >= offset - 0.5)?.start ?? offset;

/**
 * Sizes the room after the last tab so that the strip, scrolled to its
 * end, starts with a whole tab: without it the browser stops the scroll
 * where the content ends, inside a tab beside the back button.
 */
export function fitEndRoom(strip: HTMLElement): void {
  const room = strip.querySelector<HTMLElement>(`:scope > .${END_ROOM_CLASS}`);
  if (!room) return;
  const spans = tabSpans(strip);
  // Where the room starts is where the content ends without it, gap included.
  const roomStart = room.getBoundingClientRect().left - contentOrigin(strip);
  const lastOffset = roomStart - strip.clientWidth;
  const width = spans.length > 0 && lastOffset > 1 ? wholeFrom(spans, lastOffset) - lastOffset : 0;
  room.style.inlineSize = `${Math.max(0, width)}px`;
}

/**
 * Scrolls the strip by most of its width, back (-1) or forward (1) in
 * reading order, stopping where a tab starts so none is cut beside the
 * back button.
 */
export function scrollStrip(strip: HTMLElement, direction: -1 | 1): void {
  const spans = tabSpans(strip);
  if (spans.length === 0) {
    const sign = isRtl(strip) ? -1 : 1;
    strip.scrollBy({ left: direction * sign * strip.clientWidth * 0.8, behavior: "smooth" });
    return;
  }
  const at = strip.scrollLeft;
  const aim = at + direction * strip.clientWidth * 0.8;
  const starts = spans.map((span) => span.start);
  // Forward: the tab under the aim starts the view, unless it starts before the view does (a tab wider than it).
  // Back: the first tab from the aim on, unless that is where the view already starts.
  const forward = starts.filter((start) => start <= aim && start > at + 0.5).at(-1);
  const back = starts.find((start) => start >= aim && start < at - 0.5);
  const target = direction > 0 ? (forward ?? aim) : aim <= 0 ? 0 : (back ?? aim);
  strip.scrollTo({ left: target, behavior: "smooth" });
}

/**
 * Scrolls the strip just enough to show the tab (its element inside the
 * strip) whole; going forward, on to the next tab start so that no tab is
 * cut at the start edge either.
 */
export function revealTab(strip: HTMLElement, tab: HTMLElement): void {
  const view = strip.getBoundingClientRect();
  const box = tab.getBoundingClientRect();
  const viewEnd = view.left + strip.clientLeft + strip.clientWidth;
  if (box.left < view.left) strip.scrollLeft -= view.left - box.left;
  else if (box.right > viewEnd) {
    const target = strip.scrollLeft + Math.min(box.right - viewEnd, box.left - view.left);
    if (tab.parentElement !== strip) strip.scrollLeft = target;
    else {
      fitEndRoom(strip);
      strip.scrollLeft = wholeFrom(tabSpans(strip), target);
    }
  }
}
