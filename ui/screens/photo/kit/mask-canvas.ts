// A mask drawn onto a canvas of its pixel size, pixel by pixel: whole when
// the mask is new, and while a brush paints only the rectangle its dabs
// touched, so a stroke costs its own pixels and not the mask's.
import { useCallback, useEffect, useRef, type RefObject } from "react";
import type { PictureMask, Point } from "../../../photo";

/** Pixels x0..x1-1 by y0..y1-1. */
export interface PixelRect {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
}

export const wholeMask = ({ width, height }: { width: number; height: number }): PixelRect => ({
  x0: 0,
  y0: 0,
  x1: width,
  y1: height,
});

/** Writes the overlay of `rect` as one RGBA word per pixel (R, G, B, A in memory) into the mask-sized `words`. */
export type MaskRender = (mask: PictureMask, words: Uint32Array, rect: PixelRect) => void;

/** One 32-bit word per pixel in the page's byte order: R, G, B, A in memory. */
export function rgbaWord(c: { r: number; g: number; b: number }, alpha: number): number {
  const bytes = new Uint8ClampedArray([c.r, c.g, c.b, alpha]);
  return new Uint32Array(bytes.buffer)[0];
}

/**
 * Draws `mask` with `render` on the canvas whenever `version` counts a
 * change, the mask is replaced or `look` changes (a new render); `after`
 * draws over it each time. Answers `touched(points, radius)`, by which the
 * brush names the pixels its next change painted: until the mask is
 * replaced, only they are drawn again.
 */
export function useMaskCanvas(
  canvas: RefObject<HTMLCanvasElement | null>,
  mask: PictureMask | null,
  version: number,
  render: MaskRender,
  look: unknown,
  after?: (context: CanvasRenderingContext2D) => void,
): (points: readonly Point[], radius: number) => void {
  const image = useRef<ImageData | null>(null);
  const drawn = useRef<{ data: PictureMask["data"]; look: unknown } | null>(null);
  const dirty = useRef<PixelRect | null>(null);

  useEffect(() => {
    const element = canvas.current;
    const context = element?.getContext("2d");
    if (!element || !context || !mask) return;
    const { width, height } = mask;
    if (element.width !== width || element.height !== height) {
      element.width = width;
      element.height = height;
      drawn.current = null;
    }
    if (image.current?.width !== width || image.current.height !== height) {
      image.current = new ImageData(width, height);
      drawn.current = null;
    }
    const again = drawn.current?.data === mask.data && drawn.current.look === look ? dirty.current : wholeMask(mask);
    dirty.current = null;
    if (!again) return;
    const rect = {
      x0: Math.max(0, again.x0),
      y0: Math.max(0, again.y0),
      x1: Math.min(width, again.x1),
      y1: Math.min(height, again.y1),
    };
    if (rect.x1 > rect.x0 && rect.y1 > rect.y0) {
      render(mask, new Uint32Array(image.current.data.buffer), rect);
      context.putImageData(image.current, 0, 0, rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
    }
    drawn.current = { data: mask.data, look };
    after?.(context);
    // `version` counts the changes painted into the mask's own pixels
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [version, mask?.data, mask?.width, mask?.height, look]);

  return useCallback((points: readonly Point[], radius: number) => {
    // The edge drawing looks one pixel beyond a changed pixel.
    const reach = Math.ceil(radius) + 2;
    let { x0, y0, x1, y1 } = dirty.current ?? { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
    for (const [x, y] of points) {
      x0 = Math.min(x0, Math.floor(x - reach));
      y0 = Math.min(y0, Math.floor(y - reach));
      x1 = Math.max(x1, Math.ceil(x + reach));
      y1 = Math.max(y1, Math.ceil(y + reach));
    }
    dirty.current = { x0, y0, x1, y1 };
  }, []);
}
