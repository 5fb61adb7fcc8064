// What a press on the picker surface means: a click (keep or take away), a
// box dragged out, or a long touch that takes away. Positions are in pixels
// of the prepared picture; distances that decide a drag in CSS pixels.

/** Pointer travel (CSS pixels) that turns a click into a box. */
export const DRAG_PX = 6;
/** A box narrower or lower than this (picture pixels) is ignored. */
export const SMALLEST_BOX = 2;
/** A touch or pen press held this long takes away. */
export const LONG_PRESS_MS = 500;

export interface PickPress {
  /** Where the press started, in picture pixels, and on the screen. */
  readonly at: { readonly x: number; readonly y: number };
  readonly client: { readonly x: number; readonly y: number };
  readonly alt: boolean;
  /** A long press already took away; its release adds nothing. */
  readonly long: boolean;
  /** The box's far corner once the press became a drag. */
  readonly boxTo: { readonly x: number; readonly y: number } | null;
}

export type PickGesture =
  | { readonly kind: "click"; readonly x: number; readonly y: number; readonly keep: boolean }
  | { readonly kind: "box"; readonly rect: readonly [number, number, number, number] };

export function pressed(at: PickPress["at"], client: PickPress["client"], alt: boolean): PickPress {
  return { at, client, alt, long: false, boxTo: null };
}

/** The press after the pointer moved to `client` (screen) over `to` (picture). */
export function movedTo(press: PickPress, client: PickPress["client"], to: PickPress["at"]): PickPress {
  if (press.long) return press;
  const far = press.boxTo !== null || Math.hypot(client.x - press.client.x, client.y - press.client.y) >= DRAG_PX;
  return far ? { ...press, boxTo: to } : press;
}

/** A long press takes away at its start, unless a box is being dragged. */
export function heldLong(press: PickPress): { press: PickPress; gesture: PickGesture | null } {
  if (press.boxTo) return { press, gesture: null };
  return { press: { ...press, long: true }, gesture: { kind: "click", ...press.at, keep: false } };
}

/** What the release means; `adding` is the bar's Add, Alt at the press or release takes away. */
export function released(press: PickPress, adding: boolean, altNow: boolean): PickGesture | null {
  if (press.boxTo) {
    const x0 = Math.min(press.at.x, press.boxTo.x);
    const x1 = Math.max(press.at.x, press.boxTo.x);
    const y0 = Math.min(press.at.y, press.boxTo.y);
    const y1 = Math.max(press.at.y, press.boxTo.y);
    return x1 - x0 >= SMALLEST_BOX && y1 - y0 >= SMALLEST_BOX ? { kind: "box", rect: [x0, y0, x1, y1] } : null;
  }
  if (press.long) return null;
  return { kind: "click", ...press.at, keep: adding && !press.alt && !altNow };
}
