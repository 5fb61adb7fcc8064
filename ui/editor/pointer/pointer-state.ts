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
  /** When the hint about painting over text was shown last, per layer. */
  textHintAt: Map<string, number>;
}

const states = new WeakMap<EditorController, PointerState>();

export function pointerState(ctl: EditorController): PointerState {
  let state = states.get(ctl);
  if (!state) {
    state = { contactKind: "mouse", lastPointer: null, lastHover: null, canvasCursor: null, onCanvasCursor: null, textHintAt: new Map() };
    states.set(ctl, state);
  }
  return state;
}
