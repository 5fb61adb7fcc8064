import { PointerGestures } from "../pointer-gestures";
import type { ContactStartEvent, GestureSink, PinchPoint, PointerInput, PointerKind, WheelInput } from "../types";

/** The canvas rectangle of every rig: client (10, 20), 400 × 300. */
export const RIG_RECT = { left: 10, top: 20, width: 400, height: 300 };

interface Press {
  readonly button?: number;
  readonly buttons?: number;
  readonly altKey?: boolean;
  readonly shiftKey?: boolean;
}

/**
 * A recogniser on a fake clock with a sink that writes each call as a short
 * line ("start touch tentative", "sample 10,20", "cancel", "multiTap 2"),
 * driven by a fluent pointer helper: `down`, `move`, `up`, `cancel`, `wait`.
 */
export function gestureRig(
  options: { fingerMode?: "navigate" | "draw" | "auto"; wheelMode?: "scroll" | "zoom"; accept?: boolean } = {},
) {
  let t = 1000;
  // "auto" as the editor gives it: fingers draw until a pen has pressed
  let penSeen = false;
  const timers: { due: number; run: () => void; live: boolean }[] = [];
  const log: string[] = [];
  const xy = (x: number, y: number): string => `${Math.round(x * 100) / 100},${Math.round(y * 100) / 100}`;
  const pinch = (p: PinchPoint): string => `${xy(p.x, p.y)}/${Math.round(p.dist * 100) / 100}`;
  const sink: GestureSink = {
    contactStart: (e: ContactStartEvent) => {
      log.push(`start ${e.pointerType}${e.tentative ? " tentative" : ""}${e.eraser ? " eraser" : ""}`);
      return options.accept ?? true;
    },
    contactSample: (x, y, predicted) => log.push(`sample ${xy(x, y)}${predicted ? " predicted" : ""}`),
    contactFrame: () => log.push("frame"),
    contactEnd: () => log.push("end"),
    contactCancel: () => log.push("cancel"),
    hover: (x, y, kind) => log.push(`hover ${xy(x, y)} ${kind}`),
    hoverEnd: () => log.push("hoverEnd"),
    panBy: (dx, dy) => log.push(`panBy ${xy(dx, dy)}`),
    zoomAt: (factor, x, y) => log.push(`zoomAt ${factor.toFixed(4)} ${xy(x, y)}`),
    pinchStart: () => log.push("pinchStart"),
    pinch: (from, now) => log.push(`pinch ${pinch(from)} -> ${pinch(now)}`),
    pinchEnd: () => log.push("pinchEnd"),
    multiTap: (count) => log.push(`multiTap ${count}`),
    contextMenu: (x, y, source) => log.push(`menu ${xy(x, y)}${source ? " " + source : ""}`),
    keyboardContextMenu: () => log.push("keyboardMenu"),
    panModeChanged: (held) => log.push(`panMode ${held}`),
    panDragChanged: (dragging) => log.push(`panDrag ${dragging}`),
    penSeen: () => {
      penSeen = true;
      log.push("penSeen");
    },
  };
  const g = new PointerGestures(sink, {
    fingerMode: () => {
      const mode = options.fingerMode ?? "draw";
      return mode === "auto" ? (penSeen ? "navigate" : "draw") : mode;
    },
    wheelMode: () => options.wheelMode ?? "scroll",
    getRect: () => RIG_RECT,
    now: () => t,
    setTimer: (run, ms) => {
      const timer = { due: t + ms, run, live: true };
      timers.push(timer);
      return timer;
    },
    clearTimer: (handle) => {
      (handle as { live: boolean }).live = false;
    },
  });
  const kinds = new Map<number, PointerKind>();
  const at = new Map<number, { x: number; y: number }>();
  const event = (id: number, x: number, y: number, press: Press = {}): PointerInput => ({
    pointerId: id,
    pointerType: kinds.get(id) ?? "mouse",
    clientX: x,
    clientY: y,
    button: press.button ?? 0,
    buttons: press.buttons ?? 1,
    shiftKey: press.shiftKey ?? false,
    altKey: press.altKey ?? false,
    ctrlKey: false,
    metaKey: false,
  });
  const rig = {
    g,
    log,
    /** Presses pointer `id` of a kind at client x, y; remembers whether it was taken. */
    down(id: number, kind: PointerKind, x: number, y: number, press: Press = {}) {
      kinds.set(id, kind);
      at.set(id, { x, y });
      rig.taken = g.pointerDown(event(id, x, y, press));
      return rig;
    },
    move(id: number, x: number, y: number, extra: Partial<PointerInput> = {}) {
      at.set(id, { x, y });
      g.pointerMove({ ...event(id, x, y), ...extra });
      return rig;
    },
    hoverAt(x: number, y: number) {
      g.pointerMove({ ...event(99, x, y), buttons: 0 });
      return rig;
    },
    /** Releases pointer `id` where it last was, or at x, y when given. */
    up(id: number, x = at.get(id)?.x ?? 0, y = at.get(id)?.y ?? 0) {
      g.pointerUp(event(id, x, y));
      return rig;
    },
    cancel(id: number) {
      g.pointerCancel(event(id, 0, 0));
      return rig;
    },
    wait(ms: number) {
      t += ms;
      for (const timer of timers.filter((x) => x.live && x.due <= t)) {
        timer.live = false;
        timer.run();
      }
      return rig;
    },
    wheel(w: Partial<WheelInput>) {
      g.wheel({
        clientX: 110,
        clientY: 120,
        deltaX: 0,
        deltaY: 0,
        deltaMode: 0,
        shiftKey: false,
        ctrlKey: false,
        metaKey: false,
        ...w,
      });
      return rig;
    },
    /** The sink's lines since the last call. */
    take(): string[] {
      return log.splice(0, log.length);
    },
    taken: false,
  };
  return rig;
}
