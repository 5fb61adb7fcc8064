import type { CanvasInputHandle, GestureOptions, GestureSink } from "../gestures";

/** Binds the gesture recogniser to the canvas; `detach` removes every listener. */
export type AttachCanvasInput = (canvas: HTMLElement, sink: GestureSink, options: GestureOptions) => CanvasInputHandle;

/**
 * The recogniser the canvas attaches. The gestures package has its
 * interface but not yet its attachment; until then the canvas takes no
 * pointer input (the zoom bar and the commands still zoom and pan).
 */
export const canvasInputAttachment: AttachCanvasInput | null = null;
