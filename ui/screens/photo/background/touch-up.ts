// The touch-up brush over the subject mask: whether it is open, what it
// does and its size, and when it may stay open.
import type { EditMode } from "../../../photo";
import type { SubjectStatus } from "./subject-mask";

/** Brush radii as fractions of the mask's longer side. */
export const TOUCH_UP_SIZES = { s: 0.012, m: 0.028, l: 0.06 } as const;
export type TouchUpSize = keyof typeof TOUCH_UP_SIZES;

export interface TouchUpView {
  readonly open: boolean;
  readonly mode: EditMode;
  readonly size: TouchUpSize;
}

export const TOUCH_UP_VIEW: TouchUpView = { open: false, mode: "remove", size: "m" };

/**
 * Touch-up can be open while the background is removed by finding the
 * subject and the mask is there (found, or all kept when none was found).
 */
export const touchUpAvailable = (removalBySubject: boolean, status: SubjectStatus, hasMask: boolean): boolean =>
  removalBySubject && (status === "ready" || status === "none") && hasMask;
