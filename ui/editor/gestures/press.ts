// One pointer's press on a control that may be tapped, dragged up and down,
// or held (a list row that reorders by drag and opens its menu on a long
// press). A mouse drags as soon as it moves past its slop; a finger or pen
// must be held first, so a move before the hold gives the press up and
// leaves the page to scroll, and the hold itself is the long press.
import { defaultClock, type Clock, type ClockOptions } from "./clock";
import { GestureTiming, type PointerKind } from "./types";

/** Movement that turns a press into a drag (or, unheld by a finger or pen, gives it up). */
export const PRESS_SLOP_PX: Readonly<Record<PointerKind, number>> = Object.freeze({ mouse: 6, touch: 8, pen: 8 });

/** What a press is told: `end` once, then a tap or a drop when the release makes one. */
export interface PressSink {
  /** Released without a drag or a hold. */
  tap(): void;
  /** A finger or pen held still for the long press. */
  hold(): void;
  /** The drag moved to a client y. */
  drag(clientY: number): void;
  /** The drag was released at the client y it last reached. */
  drop(clientY: number): void;
  /** The press is over, whatever it became: called on release before its tap or drop, and on cancel. */
  end(): void;
}

/** A press under way: feed it the pointer's moves and its release or cancellation. */
export interface Press {
  move(clientY: number): void;
  up(): void;
  /** The pointer was cancelled, or the user asked to drop the drag (Escape). */
  cancel(): void;
}

/** Starts a press at a client y; the options' clock drives the long press in tests. */
export function startPress(pointerType: string, clientY: number, sink: PressSink, options: ClockOptions = {}): Press {
  const clock: Clock = defaultClock(options);
  const kind: PointerKind = pointerType === "touch" || pointerType === "pen" ? pointerType : "mouse";
  const slop = PRESS_SLOP_PX[kind];
  let armed = kind === "mouse";
  let held = false;
  let dragging = false;
  let lastY = clientY;
  let over = false;
  let timer: unknown = null;
  if (!armed) {
    timer = clock.setTimer(() => {
      timer = null;
      armed = true;
      held = true;
      sink.hold();
    }, GestureTiming.longPressMs);
  }
  const finish = (): void => {
    if (over) return;
    over = true;
    if (timer !== null) clock.clearTimer(timer);
    timer = null;
    sink.end();
  };
  return {
    move(y) {
      if (over) return;
      lastY = y;
      if (!dragging && Math.abs(y - clientY) > slop) {
        if (!armed) return finish();
        dragging = true;
      }
      if (dragging) sink.drag(y);
    },
    up() {
      if (over) return;
      const [wasDragging, wasHeld] = [dragging, held];
      finish();
      if (wasDragging) sink.drop(lastY);
      else if (!wasHeld) sink.tap();
    },
    cancel: finish,
  };
}
