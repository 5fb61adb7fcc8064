// The combined picture as the photo pane shows it: the pictures' display
// copies drawn into their frames with their fit, fade and mix, on a canvas
// small enough to redraw on every change.
import { useLayoutEffect, useMemo } from "react";
import type { PictureBlend } from "../../../photo";
import type { DisplayPicture } from "../kit/picture";
import type { ScreenPicture } from "./pictures";

/** Long side of the combined preview's canvas. */
export const COMBINED_PREVIEW_SIDE = 1200;

const OPERATIONS: Readonly<Record<PictureBlend, GlobalCompositeOperation>> = {
  normal: "source-over",
  multiply: "multiply",
  screen: "screen",
};

/** The members of a 2D context the drawing uses. */
export type PreviewContext = Pick<
  CanvasRenderingContext2D,
  "save" | "restore" | "beginPath" | "rect" | "clip" | "drawImage" | "clearRect"
> & { globalAlpha: number; globalCompositeOperation: GlobalCompositeOperation };

/** The preview canvas's size for a combined picture of that size: its shape, at most COMBINED_PREVIEW_SIDE long. */
export function previewSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, COMBINED_PREVIEW_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/**
 * Draws every visible picture (the first at the bottom) into a canvas of
 * width × height: scaled to cover its frame and clipped to it, or to fit
 * inside it, centred either way; faded by its opacity and mixed by its blend.
 */
export function drawCombined(
  context: PreviewContext,
  pictures: readonly ScreenPicture[],
  width: number,
  height: number,
): void {
  context.clearRect(0, 0, width, height);
  for (const picture of pictures) {
    const display = picture.display as DisplayPicture | null;
    if (!display || picture.opacity <= 0) continue;
    const frame = {
      x: picture.place.x * width,
      y: picture.place.y * height,
      width: picture.place.width * width,
      height: picture.place.height * height,
    };
    const sx = frame.width / display.width;
    const sy = frame.height / display.height;
    const scale = picture.fit === "cover" ? Math.max(sx, sy) : Math.min(sx, sy);
    const w = display.width * scale;
    const h = display.height * scale;
    context.save();
    context.beginPath();
    context.rect(frame.x, frame.y, frame.width, frame.height);
    context.clip();
    context.globalAlpha = Math.min(1, picture.opacity);
    context.globalCompositeOperation = OPERATIONS[picture.blend];
    context.drawImage(display, frame.x + (frame.width - w) / 2, frame.y + (frame.height - h) / 2, w, h);
    context.restore();
  }
}

/**
 * The combined preview while `on`: one canvas, redrawn in place whenever the
 * pictures or the size change (before the views' effects run, so a view that
 * copies it on a change of `pictures` sees the new drawing). Null while off
 * or where no canvas can be made.
 */
export function useCombinedPreview(
  pictures: readonly ScreenPicture[],
  size: { width: number; height: number },
  on: boolean,
): HTMLCanvasElement | null {
  const canvas = useMemo(() => (on && typeof document !== "undefined" ? document.createElement("canvas") : null), [on]);
  useLayoutEffect(() => {
    const { width, height } = previewSize(size.width, size.height);
    if (!canvas) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const context = canvas.getContext("2d");
    if (context) drawCombined(context, pictures, width, height);
  }, [canvas, pictures, size]);
  return canvas;
}
