// Canvas input: the gesture recogniser and its attachment to a canvas.
export * from "./types";
export { PointerGestures } from "./pointer-gestures";
export { attachCanvasInput } from "./attach";
export { PRESS_SLOP_PX, startPress, type Press, type PressSink } from "./press";
