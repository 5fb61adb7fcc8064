// The vocabulary of canvas input: the timing table, pointer contacts, the
// record a stroke starts with, the sink the recogniser calls and the options
// it is built with. Nothing here knows charts or tools.

/** Times in milliseconds, distances in CSS pixels. */
export const GestureTiming = Object.freeze({
  /** A single still touch held this long opens the context menu. */
  longPressMs: 500,
  /** Movement from the start point that cancels a pending long press. */
  longPressSlopPx: 10,
  /** Further fingers must land within this time of the first for a multi-finger tap. */
  tapStartWindowMs: 150,
  /** All fingers must be lifted within this time of the first landing. */
  tapLiftWindowMs: 300,
  /** Movement of any finger that spoils a multi-finger tap; below it a touch stroke interrupted by another finger is withdrawn. */
  tapSlopPx: 10,
  /** Change of the two-finger distance (as a ratio) that spoils a tap. */
  tapScaleTolerance: 0.05,
  /** A touch stroke stops being tentative after this time ... */
  tentativeMs: 120,
  /** ... or after moving this far, whichever comes first. */
  tentativePx: 8,
  /** A pen landing within this time of a touch stroke's start (or while it is tentative) cancels that stroke. */
  penCancelsTouchMs: 300,
  /** A pen barrel-button press that moved less than this opens the context menu on release. */
  menuSlopPx: 5,
});

export type PointerKind = "mouse" | "pen" | "touch";

export type ContactRole = "ignored" | "tool" | "pan" | "menu" | "touch";

/** One pointer that is down on the canvas. */
export interface PointerContact {
  readonly id: number;
  readonly type: PointerKind;
  readonly startX: number;
  readonly startY: number;
  x: number;
  y: number;
  readonly downAt: number;
  /** The largest straight-line distance from the start point seen so far. */
  moved: number;
  role: ContactRole;
  /** For a touch stroke: whether it may still be withdrawn. */
  tentative: boolean;
}

/** What the sink is told when a stroke starts. */
export interface ContactStartEvent {
  readonly pointerId: number;
  readonly pointerType: PointerKind;
  readonly clientX: number;
  readonly clientY: number;
  readonly button: number;
  readonly buttons: number;
  /** A pen's eraser end (button 5 or bit 32 of the buttons mask). */
  readonly eraser: boolean;
  readonly shiftKey: boolean;
  readonly altKey: boolean;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  /** True for touch strokes: the stroke may still be withdrawn. */
  readonly tentative: boolean;
}

/** Midpoint of the first two touches relative to the canvas, and their distance, in CSS pixels. */
export type { PinchPoint } from "../../render";
import type { PinchPoint } from "../../render";

/** The calls canvas input makes; the editor controller implements them. */
export interface GestureSink {
  /** Whether the sink takes the contact as a stroke. */
  contactStart(event: ContactStartEvent): boolean;
  /** One position of the owning stroke; `predicted` marks a position the platform guesses ahead. */
  contactSample(clientX: number, clientY: number, predicted: boolean): void;
  /** The samples of one input event are complete. */
  contactFrame(): void;
  /** The stroke is finished and its effect stays. */
  contactEnd(): void;
  /** The stroke is withdrawn and its effect undone. */
  contactCancel(): void;
  hover(clientX: number, clientY: number, kind: PointerKind, altKey: boolean): void;
  hoverEnd(): void;
  /** Moves the view by CSS pixels; positive moves the content right and down. */
  panBy(dx: number, dy: number): void;
  /** Zooms by the factor about a point relative to the canvas. */
  zoomAt(factor: number, x: number, y: number): void;
  pinchStart(): void;
  pinch(start: PinchPoint, current: PinchPoint): void;
  pinchEnd(): void;
  /** Two fingers tapped (undo) or three (redo). */
  multiTap(count: 2 | 3): void;
  /** `source` is "touch" for a long press. */
  contextMenu(clientX: number, clientY: number, source?: "touch"): void;
  keyboardContextMenu?(): void;
  panModeChanged?(spaceHeld: boolean): void;
  panDragChanged?(dragging: boolean): void;
  penSeen?(): void;
}

export interface GestureRect {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

export interface GestureOptions {
  /** What a single finger does: pan the view or draw. */
  readonly fingerMode: () => "navigate" | "draw";
  /** What a plain wheel does. */
  readonly wheelMode: () => "scroll" | "zoom";
  /** The canvas's client rectangle. */
  readonly getRect: () => GestureRect;
  /** Milliseconds; default the high-resolution clock. */
  readonly now?: () => number;
  readonly setTimer?: (callback: () => void, ms: number) => unknown;
  readonly clearTimer?: (handle: unknown) => void;
}

/**
 * The parts of a pointer event the recogniser reads. Platform events have
 * them all; tests build plain records.
 */
export interface PointerInput {
  readonly pointerId: number;
  readonly pointerType: string;
  readonly clientX: number;
  readonly clientY: number;
  readonly button: number;
  readonly buttons: number;
  readonly shiftKey: boolean;
  readonly altKey: boolean;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  getCoalescedEvents?(): readonly { readonly clientX: number; readonly clientY: number }[];
  getPredictedEvents?(): readonly { readonly clientX: number; readonly clientY: number }[];
  preventDefault?(): void;
}

/** The parts of a wheel event the recogniser reads. */
export interface WheelInput {
  readonly clientX: number;
  readonly clientY: number;
  readonly deltaX: number;
  readonly deltaY: number;
  /** 0 pixels, 1 lines, 2 pages. */
  readonly deltaMode: number;
  readonly shiftKey: boolean;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  preventDefault?(): void;
}

/** The recogniser's operations, fed with the platform's events by `attachCanvasInput`. */
export interface GestureAdapter {
  /** Whether the contact was taken; the caller then captures the pointer. */
  pointerDown(event: PointerInput): boolean;
  pointerMove(event: PointerInput): void;
  pointerUp(event: PointerInput): void;
  pointerCancel(event: PointerInput): void;
  lostCapture(event: PointerInput): void;
  pointerLeave(event: PointerInput): void;
  /** The platform's context-menu event; a `detail` of -1 comes from the keyboard. */
  contextMenuEvent(clientX: number, clientY: number, detail: number): void;
  wheel(event: WheelInput): void;
  /** A trackpad gesture step: the scale ratio since the previous step, at a client point. */
  gesture(scaleRatio: number, clientX: number, clientY: number): void;
  blur(): void;
  setSpaceHeld(held: boolean): void;
  readonly isSpaceHeld: boolean;
  /** Any contact down. */
  readonly busy: boolean;
  /** A pointer without contact hovers the canvas. */
  readonly hovering: boolean;
  /** Alt was held at a pointer press (its release must not open the window menu). */
  altUsedWithPointer: boolean;
}

/** What `attachCanvasInput` answers: the recogniser and the call that removes every listener. */
export interface CanvasInputHandle {
  readonly adapter: GestureAdapter;
  detach(): void;
}
