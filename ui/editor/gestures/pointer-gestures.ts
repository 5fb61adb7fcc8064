import { wheelZoomFactor } from "../../render";
import { defaultClock, type Clock } from "./clock";
import {
  GestureTiming as T,
  type ContactStartEvent,
  type GestureAdapter,
  type GestureOptions,
  type GestureSink,
  type PinchPoint,
  type PointerContact,
  type PointerInput,
  type PointerKind,
  type WheelInput,
} from "./types";

const kindOf = (pointerType: string): PointerKind =>
  pointerType === "pen" ? "pen" : pointerType === "touch" ? "touch" : "mouse";

/** A pen's eraser end: button 5, or bit 32 of the buttons mask. */
const isEraser = (e: PointerInput): boolean => e.button === 5 || (e.buttons & 32) !== 0;

interface TapRecord {
  readonly firstDown: number;
  count: number;
  valid: boolean;
}

/**
 * Decides which contact owns a stroke, when a touch stroke is only
 * tentative, when a pen takes over from a finger, when a press becomes a
 * long-press menu and when two or three fingers were a tap, and hands the
 * outcome to the sink. It knows nothing of charts or tools.
 */
export class PointerGestures implements GestureAdapter {
  private readonly contacts = new Map<number, PointerContact>();
  private owner: PointerContact | null = null;
  private touches: PointerContact[] = [];
  private pinchFrom: PinchPoint | null = null;
  private tap: TapRecord | null = null;
  private longPress: { id: number; handle: unknown } | null = null;
  private spaceHeld = false;
  private lastTouchOrPenAt = -Infinity;
  altUsedWithPointer = false;
  hovering = false;
  private readonly clock: Clock;

  constructor(
    private readonly sink: GestureSink,
    private readonly options: GestureOptions,
  ) {
    this.clock = defaultClock(options);
  }

  get isSpaceHeld(): boolean {
    return this.spaceHeld;
  }

  get busy(): boolean {
    return this.contacts.size > 0;
  }

  // --- pointer down ---

  pointerDown(e: PointerInput): boolean {
    const type = kindOf(e.pointerType);
    const now = this.clock.now();
    if (type !== "mouse") this.lastTouchOrPenAt = now;
    if (this.contacts.has(e.pointerId)) return false;
    const c: PointerContact = {
      id: e.pointerId,
      type,
      startX: e.clientX,
      startY: e.clientY,
      x: e.clientX,
      y: e.clientY,
      downAt: now,
      moved: 0,
      role: "ignored",
      tentative: false,
    };

    if (type === "pen") {
      this.sink.penSeen?.();
      const o = this.owner;
      if (o && o.type === "touch" && o.role === "tool" && (o.tentative || now - o.downAt < T.penCancelsTouchMs)) {
        this.sink.contactCancel();
        o.role = "ignored";
        this.owner = null;
      }
    } else if (type === "touch" && this.owner?.type === "pen") {
      this.contacts.set(c.id, c);
      return true;
    }
    this.contacts.set(c.id, c);

    if (type === "mouse") this.mouseDown(c, e);
    else if (type === "pen") {
      if (e.button === 2) c.role = "menu";
      else if (!this.owner) this.startStroke(c, e, false);
    } else this.touchDown(c, e, now);
    return true;
  }

  private mouseDown(c: PointerContact, e: PointerInput): void {
    if (e.button === 1 || (e.button === 0 && this.spaceHeld)) {
      c.role = "pan";
      if (!this.owner) this.owner = c;
      e.preventDefault?.();
      this.sink.panDragChanged?.(true);
    } else if (e.button === 2) {
      c.role = "menu";
    } else if (e.button === 0 && !this.owner) {
      this.startStroke(c, e, false);
    }
  }

  private touchDown(c: PointerContact, e: PointerInput, now: number): void {
    this.touches.push(c);
    if (this.touches.length === 1) {
      this.tap = { firstDown: now, count: 1, valid: true };
      if (this.options.fingerMode() === "navigate" || this.spaceHeld) {
        c.role = "pan";
        this.owner = c;
      } else if (!this.owner) {
        this.startStroke(c, e, true);
      }
      this.armLongPress(c);
      return;
    }
    this.cancelLongPress();
    const o = this.owner;
    if (o && o.type === "touch") {
      if (o.role === "tool") {
        if (o.tentative || o.moved < T.tapSlopPx) this.sink.contactCancel();
        else this.sink.contactEnd();
      }
      o.role = "touch";
      this.owner = null;
    }
    for (const t of this.touches) t.role = "touch";
    if (this.tap) {
      if (now - this.tap.firstDown <= T.tapStartWindowMs) this.tap.count++;
      else this.tap.valid = false;
    }
    if (this.touches.length === 2) {
      this.pinchFrom = this.pinchPoint();
      this.sink.pinchStart();
    }
  }

  private startStroke(c: PointerContact, e: PointerInput, tentative: boolean): void {
    const start: ContactStartEvent = {
      pointerId: c.id,
      pointerType: c.type,
      clientX: e.clientX,
      clientY: e.clientY,
      button: e.button,
      buttons: e.buttons,
      eraser: c.type === "pen" && isEraser(e),
      shiftKey: e.shiftKey,
      altKey: e.altKey,
      ctrlKey: e.ctrlKey,
      metaKey: e.metaKey,
      tentative,
    };
    if (e.altKey) this.altUsedWithPointer = true;
    if (!this.sink.contactStart(start)) {
      c.role = "ignored";
      return;
    }
    c.role = "tool";
    c.tentative = tentative;
    this.owner = c;
    this.hovering = false;
  }

  // --- movement ---

  pointerMove(e: PointerInput): void {
    const c = this.contacts.get(e.pointerId);
    if (!c) {
      if (kindOf(e.pointerType) !== "touch" && e.buttons === 0) {
        this.hovering = true;
        this.sink.hover(e.clientX, e.clientY, kindOf(e.pointerType), e.altKey);
      }
      return;
    }
    const dx = e.clientX - c.x;
    const dy = e.clientY - c.y;
    c.x = e.clientX;
    c.y = e.clientY;
    c.moved = Math.max(c.moved, Math.hypot(c.x - c.startX, c.y - c.startY));
    if (this.longPress?.id === c.id && c.moved >= T.longPressSlopPx) this.cancelLongPress();

    if (c === this.owner && c.role === "tool") {
      if (c.tentative && (c.moved >= T.tentativePx || this.clock.now() - c.downAt >= T.tentativeMs))
        c.tentative = false;
      const coalesced = e.getCoalescedEvents?.() ?? [];
      if (coalesced.length === 0) this.sink.contactSample(e.clientX, e.clientY, false);
      for (const p of coalesced) this.sink.contactSample(p.clientX, p.clientY, false);
      const predicted = e.getPredictedEvents?.() ?? [];
      if (predicted.length > 0) {
        const last = predicted[predicted.length - 1];
        this.sink.contactSample(last.clientX, last.clientY, true);
      }
      this.sink.contactFrame();
    } else if (c === this.owner && c.role === "pan") {
      if (dx !== 0 || dy !== 0) this.sink.panBy(dx, dy);
    } else if (this.pinchFrom && this.touches.length >= 2 && this.touches.includes(c)) {
      const now = this.pinchPoint();
      if (this.tap?.valid) {
        // the distance ratio's change, compared without dividing so exactly 5 % still counts as a tap
        const from = this.pinchFrom.dist;
        const scaled = from !== 0 && Math.abs(now.dist - from) > T.tapScaleTolerance * from;
        if (scaled || this.touches.some((t) => t.moved >= T.tapSlopPx)) this.tap.valid = false;
      }
      this.sink.pinch(this.pinchFrom, now);
    }
  }

  /** Midpoint of the first two touches relative to the canvas, and their distance. */
  private pinchPoint(): PinchPoint {
    const [a, b] = this.touches;
    const rect = this.options.getRect();
    return { x: (a.x + b.x) / 2 - rect.left, y: (a.y + b.y) / 2 - rect.top, dist: Math.hypot(b.x - a.x, b.y - a.y) };
  }

  // --- finishing ---

  pointerUp(e: PointerInput): void {
    // A busy engine can deliver the release without the moves just before
    // it; the release's own position closes the stroke so no cell is lost.
    const c = this.contacts.get(e.pointerId);
    if (c && c === this.owner && c.role === "tool" && (e.clientX !== c.x || e.clientY !== c.y)) {
      c.x = e.clientX;
      c.y = e.clientY;
      this.sink.contactSample(e.clientX, e.clientY, false);
      this.sink.contactFrame();
    }
    this.finish(e.pointerId, false);
  }

  pointerCancel(e: PointerInput): void {
    this.finish(e.pointerId, true);
  }

  lostCapture(e: PointerInput): void {
    this.finish(e.pointerId, false);
  }

  pointerLeave(e: PointerInput): void {
    if (this.contacts.has(e.pointerId) || !this.hovering) return;
    this.hovering = false;
    this.sink.hoverEnd();
  }

  private finish(id: number, cancelled: boolean): void {
    const c = this.contacts.get(id);
    if (!c) return;
    this.contacts.delete(id);
    if (this.longPress?.id === id) this.cancelLongPress();
    if (c.type === "mouse" && c.role === "pan") this.sink.panDragChanged?.(false);
    if (c.type === "pen" && c.role === "menu" && !cancelled && c.moved < T.menuSlopPx) this.sink.contextMenu(c.x, c.y);
    if (c === this.owner) {
      if (c.role === "tool") {
        if (cancelled && c.tentative) this.sink.contactCancel();
        else this.sink.contactEnd();
      }
      this.owner = null;
    }
    if (c.type !== "touch") return;
    const at = this.touches.indexOf(c);
    if (at >= 0) this.touches.splice(at, 1);
    if (cancelled && this.tap) this.tap.valid = false;
    if (this.pinchFrom && this.touches.length < 2) {
      this.pinchFrom = null;
      this.sink.pinchEnd();
    }
    if (this.touches.length === 0) {
      const tap = this.tap;
      this.tap = null;
      if (
        tap &&
        tap.valid &&
        (tap.count === 2 || tap.count === 3) &&
        this.clock.now() - tap.firstDown <= T.tapLiftWindowMs
      ) {
        this.sink.multiTap(tap.count);
      }
    }
  }

  // --- long press ---

  private armLongPress(c: PointerContact): void {
    this.cancelLongPress();
    const handle = this.clock.setTimer(() => this.longPressFired(c), T.longPressMs);
    this.longPress = { id: c.id, handle };
  }

  private cancelLongPress(): void {
    if (!this.longPress) return;
    this.clock.clearTimer(this.longPress.handle);
    this.longPress = null;
  }

  private longPressFired(c: PointerContact): void {
    this.longPress = null;
    if (this.contacts.get(c.id) !== c || c.moved >= T.longPressSlopPx || this.touches.length !== 1) return;
    if (this.owner === c) {
      if (c.role === "tool") this.sink.contactCancel();
      this.owner = null;
    }
    c.role = "ignored";
    if (this.tap) this.tap.valid = false;
    this.sink.contextMenu(c.x, c.y, "touch");
  }

  // --- menus, wheel, trackpad, keys ---

  contextMenuEvent(clientX: number, clientY: number, detail: number): void {
    if (detail === -1) {
      this.sink.keyboardContextMenu?.();
      return;
    }
    if (this.clock.now() - this.lastTouchOrPenAt < 1000) return;
    const o = this.owner;
    if (o && o.type === "mouse" && o.role === "tool") {
      this.sink.contactCancel();
      o.role = "ignored";
      this.owner = null;
    }
    this.sink.contextMenu(clientX, clientY);
  }

  wheel(e: WheelInput): void {
    e.preventDefault?.();
    const rect = this.options.getRect();
    const zoom = e.ctrlKey || e.metaKey || (this.options.wheelMode() === "zoom" && !e.shiftKey);
    if (zoom) {
      const fine = e.ctrlKey && e.deltaMode === 0 && Math.abs(e.deltaY) < 30;
      this.sink.zoomAt(wheelZoomFactor(e.deltaY, e.deltaMode, fine), e.clientX - rect.left, e.clientY - rect.top);
      return;
    }
    const unit = e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? Math.max(1, rect.height) : 1;
    let dx = -e.deltaX * unit;
    let dy = -e.deltaY * unit;
    if (e.shiftKey && dx === 0) {
      dx = dy;
      dy = 0;
    }
    this.sink.panBy(dx, dy);
  }

  gesture(scaleRatio: number, clientX: number, clientY: number): void {
    if (this.touches.length > 0 || !Number.isFinite(scaleRatio) || scaleRatio <= 0) return;
    const rect = this.options.getRect();
    this.sink.zoomAt(scaleRatio, clientX - rect.left, clientY - rect.top);
  }

  blur(): void {
    this.setSpaceHeld(false);
    if (this.hovering) {
      this.hovering = false;
      this.sink.hoverEnd();
    }
  }

  setSpaceHeld(held: boolean): void {
    if (held === this.spaceHeld) return;
    this.spaceHeld = held;
    this.sink.panModeChanged?.(held);
  }
}
