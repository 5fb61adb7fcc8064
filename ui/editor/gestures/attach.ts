import { PointerGestures } from "./pointer-gestures";
import type { CanvasInputHandle, GestureOptions, GestureSink } from "./types";

/** Trackpad gesture events carry a scale and a client point (where the platform has them). */
interface TrackpadGestureEvent extends Event {
  readonly scale?: number;
  readonly clientX?: number;
  readonly clientY?: number;
}

const TEXT_INPUT_TYPES = new Set([
  "text",
  "search",
  "email",
  "url",
  "tel",
  "password",
  "number",
  "date",
  "datetime-local",
  "month",
  "time",
  "week",
]);

/** Whether a key event's target takes typed text, so Space belongs to it. */
function takesText(target: EventTarget | null): boolean {
  if (!target || typeof (target as Element).tagName !== "string") return false;
  const el = target as HTMLElement;
  const tag = el.tagName;
  if (tag === "TEXTAREA" || tag === "SELECT" || el.isContentEditable) return true;
  return tag === "INPUT" && TEXT_INPUT_TYPES.has(((el as HTMLInputElement).type || "text").toLowerCase());
}

const isSpace = (e: KeyboardEvent): boolean => e.code === "Space" || e.key === " ";

/**
 * Binds one recogniser to one canvas: pointer, menu, wheel and trackpad
 * events on the canvas, Space, Alt and blur on its window. `detach` removes
 * every listener again.
 */
export function attachCanvasInput(
  canvas: HTMLElement,
  sink: GestureSink,
  options: Omit<GestureOptions, "getRect">,
): CanvasInputHandle {
  const adapter = new PointerGestures(sink, { ...options, getRect: () => canvas.getBoundingClientRect() });
  const win = canvas.ownerDocument.defaultView ?? window;
  const focused = (): boolean => canvas.ownerDocument.activeElement === canvas;
  let previousScale = 1;

  const onCanvas: [string, (e: Event) => void, AddEventListenerOptions?][] = [
    [
      "pointerdown",
      (e) => {
        const p = e as PointerEvent;
        if (!adapter.pointerDown(p)) return;
        try {
          canvas.setPointerCapture(p.pointerId);
        } catch {
          // the pointer is gone already; the contact ends with its up or cancel
        }
        if (!focused()) canvas.focus({ preventScroll: true, focusVisible: false } as FocusOptions);
      },
    ],
    ["pointermove", (e) => adapter.pointerMove(e as PointerEvent)],
    ["pointerup", (e) => adapter.pointerUp(e as PointerEvent)],
    ["pointercancel", (e) => adapter.pointerCancel(e as PointerEvent)],
    ["lostpointercapture", (e) => adapter.lostCapture(e as PointerEvent)],
    ["pointerleave", (e) => adapter.pointerLeave(e as PointerEvent)],
    [
      "contextmenu",
      (e) => {
        e.preventDefault();
        const m = e as MouseEvent;
        adapter.contextMenuEvent(m.clientX, m.clientY, m.detail);
      },
    ],
    ["wheel", (e) => adapter.wheel(e as WheelEvent), { passive: false }],
    [
      "gesturestart",
      (e) => {
        e.preventDefault();
        previousScale = 1;
      },
    ],
    [
      "gesturechange",
      (e) => {
        e.preventDefault();
        const g = e as TrackpadGestureEvent;
        const scale = g.scale ?? 1;
        adapter.gesture(scale / previousScale, g.clientX ?? 0, g.clientY ?? 0);
        previousScale = scale;
      },
    ],
  ];
  const onWindow: [string, (e: Event) => void][] = [
    [
      "keydown",
      (e) => {
        const k = e as KeyboardEvent;
        if (!isSpace(k) || takesText(k.target) || !(focused() || adapter.hovering)) return;
        if (!k.repeat) adapter.setSpaceHeld(true);
        if (focused()) k.preventDefault();
      },
    ],
    [
      "keyup",
      (e) => {
        const k = e as KeyboardEvent;
        if (isSpace(k)) adapter.setSpaceHeld(false);
        else if (k.key === "Alt" && adapter.altUsedWithPointer) {
          k.preventDefault();
          adapter.altUsedWithPointer = false;
        }
      },
    ],
    ["blur", () => adapter.blur()],
  ];

  for (const [type, listener, opts] of onCanvas) canvas.addEventListener(type, listener, opts);
  for (const [type, listener] of onWindow) win.addEventListener(type, listener);
  return {
    adapter,
    detach() {
      for (const [type, listener, opts] of onCanvas) canvas.removeEventListener(type, listener, opts);
      for (const [type, listener] of onWindow) win.removeEventListener(type, listener);
    },
  };
}
