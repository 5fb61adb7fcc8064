import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore } from "react";
import { createPortal } from "react-dom";
import { IconButton, Icon } from "../components";
import type { Translate } from "../text";
import type { OverlayStore } from "./store";
import type { ToastRequest } from "./types";
import "./toast.css";

export const TOAST_MS = 5000;
export const TOAST_WITH_ACTION_MS = 8000;

export const toastDuration = (toast: ToastRequest): number =>
  toast.durationMs ?? (toast.action ? TOAST_WITH_ACTION_MS : TOAST_MS);

/**
 * The bars a toast must stay above, and a popover the colour strip has open:
 * a toast over it would hide its choices; the chart's zoom bar sits above the
 * strip, and a toast centred over the chart would cover its minus button.
 */
const LOW_BARS = ".vqe-strip, .vqe-strip [role='dialog'], .vqe-zoom-bar, .vq-status";

/** Distance from the viewport's bottom to the highest top of a visible low bar, or null without one. */
function lowBarOffset(doc: Document): number | null {
  const view = doc.defaultView!;
  let highest: number | null = null;
  for (const bar of doc.querySelectorAll<HTMLElement>(LOW_BARS)) {
    const box = bar.getBoundingClientRect();
    const visible = box.width > 0 && box.height > 0 && box.bottom > 0 && box.top < view.innerHeight;
    if (visible && (highest === null || box.top < highest)) highest = box.top;
  }
  return highest === null ? null : view.innerHeight - highest;
}

/**
 * Where a dialog asks toasts to sit while it is open: the last dock in the
 * document, the topmost dialog's.
 */
const TOAST_DOCK = ".vq-toast-dock";

function dockOf(doc: Document): HTMLElement | null {
  const docks = doc.querySelectorAll<HTMLElement>(TOAST_DOCK);
  return docks.length ? docks[docks.length - 1]! : null;
}

interface ToastPlace {
  /** The bottom inset that keeps the toast above the low bars; null without one. */
  readonly offset: number | null;
  /** An open dialog's dock the toast is drawn into instead. */
  readonly dock: HTMLElement | null;
}

/**
 * Keeps a shown toast in the topmost dialog's dock when it has one, else
 * above the status bar, the colour strip and its open popover as they come,
 * go and change size with the window; measures at most once per frame, and
 * only while a toast is shown.
 */
function useToastPlace(active: boolean): ToastPlace {
  const [place, setPlace] = useState<ToastPlace>({ offset: null, dock: null });
  useLayoutEffect(() => {
    if (!active) return;
    let frame = 0;
    const measureNow = () => {
      frame = 0;
      const dock = dockOf(document);
      const offset = lowBarOffset(document);
      setPlace((was) => (was.dock === dock && was.offset === offset ? was : { offset, dock }));
    };
    const measure = () => {
      if (!frame) frame = requestAnimationFrame(measureNow);
    };
    measureNow();
    const sizes = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    const watch = () => {
      sizes?.disconnect();
      document.querySelectorAll(LOW_BARS).forEach((bar) => sizes?.observe(bar));
    };
    watch();
    const bars = new MutationObserver(() => {
      watch();
      measure();
    });
    bars.observe(document.body, { childList: true, subtree: true });
    window.addEventListener("resize", measure);
    return () => {
      if (frame) cancelAnimationFrame(frame);
      sizes?.disconnect();
      bars.disconnect();
      window.removeEventListener("resize", measure);
    };
  }, [active]);
  return place;
}

function Toast({ toast, store, t }: { toast: ToastRequest; store: OverlayStore; t: Translate }) {
  const [held, setHeld] = useState({ hover: false, focus: false });
  const paused = held.hover || held.focus;
  const element = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (paused) return;
    // Leaving the toast starts the full duration again.
    const timer = setTimeout(() => store.dismissToast(toast.id), toastDuration(toast));
    return () => clearTimeout(timer);
  }, [paused, toast, store]);
  return (
    <div
      ref={element}
      role="status"
      className="vq-toast"
      data-kind={toast.kind ?? "info"}
      onPointerEnter={() => setHeld((h) => ({ ...h, hover: true }))}
      onPointerLeave={() => setHeld((h) => ({ ...h, hover: false }))}
      onFocus={() => setHeld((h) => ({ ...h, focus: true }))}
      onBlur={(e) =>
        !element.current?.contains(e.relatedTarget as Node | null) && setHeld((h) => ({ ...h, focus: false }))
      }
    >
      <Icon name={toast.kind === "success" ? "circle-check" : "info"} className="vq-toast__icon" />
      <span className="vq-toast__message">{toast.message}</span>
      {toast.action && (
        <button
          type="button"
          className="vq-toast__action"
          onClick={() => {
            toast.action!.run();
            store.dismissToast(toast.id);
          }}
        >
          {toast.action.label}
        </button>
      )}
      <IconButton icon="x" size="sm" label={t("action.close")} onClick={() => store.dismissToast(toast.id)} />
    </div>
  );
}

/**
 * Shows the oldest queued toast; the others wait their turn. While a dialog
 * with a toast dock is open the toast sits in it, where it covers none of
 * the dialog and its action is inside the dialog's Tab order.
 */
export function ToastHost({ store, t }: { readonly store: OverlayStore; readonly t: Translate }) {
  const { toasts } = useSyncExternalStore(store.subscribe, store.getSnapshot);
  const first = toasts[0];
  const { offset, dock } = useToastPlace(first !== undefined);
  const toast = first && <Toast key={first.id} toast={first} store={store} t={t} />;
  return (
    <div
      className="vq-toast-host"
      aria-live="polite"
      aria-atomic="true"
      style={offset === null ? undefined : { insetBlockEnd: `calc(${offset}px + var(--space-4, 1rem))` }}
    >
      {dock?.isConnected ? toast && createPortal(toast, dock) : toast}
    </div>
  );
}
