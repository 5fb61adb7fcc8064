import type { EditorController } from "../controller/controller";

export type ContactKind = "mouse" | "pen" | "touch";

export interface ClientPoint {
  readonly x: number;
  readonly y: number;
}

/** The pointer's transient state of one controller. */
export interface PointerState {
  /** Pointer type of the current (or last) contact. */
  contactKind: ContactKind;
  /** Client point of the last real sample of the running contact. */
  lastPointer: ClientPoint | null;
  /** Client point of the last hover. */
  lastHover: ClientPoint | null;
  /** The canvas cursor's name, or null for the default cursor. */
  canvasCursor: string | null;
  /** Told when the canvas cursor changes; the canvas sets it. */
  onCanvasCursor: ((name: string | null) => void) | null;
  /** When each paint hint was shown last, by its key. */
  hintAt: Map<string, number>;
  /** The stitch layer painted last. */
  lastPaintLayerId: string | null;
}

const states = new WeakMap<EditorController, PointerState>();

export function pointerState(ctl: EditorController): PointerState {
  let state = states.get(ctl);
  if (!state) {
    state = { contactKind: "mouse", lastPointer: null, lastHover: null, canvasCursor: null, onCanvasCursor: null, hintAt: new Map(), lastPaintLayerId: null };
    states.set(ctl, state);
  }
  return state;
}
