import { ExternalStore } from "../../base/stores";
import type { TooltipApi, TooltipContent } from "../components";

export const TOOLTIP_DELAY_MS = 500;
/** A tooltip that appears this soon after the last one went shows at once. */
export const TOOLTIP_WARM_MS = 300;
export const TOUCH_PRESS_MS = 500;
export const TOUCH_SLOP_PX = 10;
/** How often the shown tooltip's control is looked at. */
export const TOOLTIP_WATCH_MS = 200;

export interface TooltipShown {
  readonly anchor: HTMLElement;
  readonly content: TooltipContent;
}

export interface TooltipClock {
  now(): number;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

const realClock: TooltipClock = {
  now: () => performance.now(),
  setTimeout: (run, ms) => setTimeout(run, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** The window's one tooltip: the controls drive `api`, the layer draws `store`. */
export function createTooltipController(clock: TooltipClock = realClock): {
  api: TooltipApi;
  store: ExternalStore<TooltipShown | null>;
} {
  const store = new ExternalStore<TooltipShown | null>(null);
  let pending: unknown = null;
  let pendingAnchor: HTMLElement | null = null;
  let hiddenAt = -Infinity;
  let touch: { x: number; y: number; long: boolean } | null = null;
  let watch: unknown = null;

  const cancel = () => {
    if (pending !== null) clock.clearTimeout(pending);
    pending = null;
    pendingAnchor = null;
  };
  const unwatch = () => {
    if (watch !== null) clock.clearTimeout(watch);
    watch = null;
  };
  const boxOf = (anchor: HTMLElement) => {
    const { left, top, width, height } = anchor.getBoundingClientRect();
    return `${left},${top},${width},${height}`;
  };
  // A control that leaves the page, is hidden with its tab or moves away gets
  // no leave or blur: its tooltip goes once the control is no longer where it was.
  const watchAnchor = (anchor: HTMLElement, box: string) => {
    watch = clock.setTimeout(() => {
      watch = null;
      if (!anchor.isConnected || boxOf(anchor) !== box) hide(anchor);
      else watchAnchor(anchor, box);
    }, TOOLTIP_WATCH_MS);
  };
  const show = (anchor: HTMLElement, content: TooltipContent) => {
    cancel();
    unwatch();
    store.setState({ anchor, content });
    watchAnchor(anchor, boxOf(anchor));
  };
  const later = (anchor: HTMLElement, run: () => void, ms: number) => {
    cancel();
    pendingAnchor = anchor;
    pending = clock.setTimeout(() => {
      pending = null;
      pendingAnchor = null;
      run();
    }, ms);
  };
  const hide = (anchor: HTMLElement) => {
    if (pendingAnchor === anchor) cancel();
    if (store.getSnapshot()?.anchor !== anchor) return;
    unwatch();
    store.setState(null);
    hiddenAt = clock.now();
  };

  const api: TooltipApi = {
    pointerEnter(anchor, content) {
      if (clock.now() - hiddenAt < TOOLTIP_WARM_MS) show(anchor, content);
      else later(anchor, () => show(anchor, content), TOOLTIP_DELAY_MS);
    },
    pointerLeave: hide,
    focus: show,
    hide,
    touchStart(anchor, content, x, y) {
      touch = { x, y, long: false };
      later(
        anchor,
        () => {
          if (touch) touch.long = true;
          show(anchor, content);
        },
        TOUCH_PRESS_MS,
      );
    },
    touchMove(x, y) {
      if (touch && !touch.long && Math.hypot(x - touch.x, y - touch.y) >= TOUCH_SLOP_PX) {
        cancel();
        touch = null;
      }
    },
    touchEnd() {
      const long = touch?.long ?? false;
      touch = null;
      if (!long) cancel();
      return long;
    },
  };
  return { api, store };
}

/** Where the tooltip goes: 6 px below the control when there is room, else above; kept inside the window. */
export function tooltipPlacement(
  box: { top: number; bottom: number; left: number },
  viewport: { width: number; height: number },
) {
  const below = box.bottom + 46 <= viewport.height;
  return {
    below,
    top: below ? box.bottom + 6 : box.top - 6,
    left: Math.min(Math.max(box.left, 4), viewport.width - 244),
  };
}
