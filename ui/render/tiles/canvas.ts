import { RENDER_ERROR_PREFIX, RenderError } from "../errors";

/** Any canvas the package can draw into and copy from. */
export type AnyCanvas = HTMLCanvasElement | OffscreenCanvas;
export type AnyContext2d = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

export interface CanvasFactory {
  create(width: number, height: number): AnyCanvas;
}

/** Offscreen canvases when the platform has them, else page canvas elements. */
export const defaultCanvasFactory: CanvasFactory = {
  create(width, height) {
    const w = Math.max(1, Math.ceil(width));
    const h = Math.max(1, Math.ceil(height));
    if (typeof OffscreenCanvas !== "undefined") return new OffscreenCanvas(w, h);
    if (typeof document !== "undefined") {
      const canvas = document.createElement("canvas");
      canvas.width = w;
      canvas.height = h;
      return canvas;
    }
    throw new RenderError(
      "NO_CANVAS",
      RENDER_ERROR_PREFIX + "no canvas implementation available; pass a canvasFactory",
    );
  },
};

/** Frees a canvas's pixels at once instead of waiting for the collector. */
export function releaseCanvas(canvas: AnyCanvas): void {
  canvas.width = 0;
  canvas.height = 0;
}

export function getContext2d(canvas: AnyCanvas, attributes?: CanvasRenderingContext2DSettings): AnyContext2d {
  const ctx = (canvas as HTMLCanvasElement).getContext("2d", attributes) as AnyContext2d | null;
  if (!ctx) throw new RenderError("NO_CONTEXT", RENDER_ERROR_PREFIX + "2D context unavailable");
  return ctx;
}

/** Frame callbacks, timers and the clock; tests and still pictures pass their own. */
export interface FrameScheduler {
  requestFrame(callback: (time: number) => void): number;
  cancelFrame(handle: number): void;
  setTimer(callback: () => void, ms: number): number;
  clearTimer(handle: number): void;
  now(): number;
}

const now = (): number =>
  typeof performance !== "undefined" && typeof performance.now === "function" ? performance.now() : Date.now();

export const defaultFrameScheduler: FrameScheduler = {
  requestFrame(callback) {
    if (typeof requestAnimationFrame === "function") return requestAnimationFrame(callback);
    return setTimeout(() => callback(now()), 0) as unknown as number;
  },
  cancelFrame(handle) {
    if (typeof cancelAnimationFrame === "function") cancelAnimationFrame(handle);
    else clearTimeout(handle);
  },
  setTimer: (callback, ms) => setTimeout(callback, ms) as unknown as number,
  clearTimer: (handle) => clearTimeout(handle),
  now,
};
