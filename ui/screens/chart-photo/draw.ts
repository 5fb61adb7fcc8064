// The screen's small pictures: the read as one pixel per square, a page
// thumbnail and a key symbol, each put on a canvas as pixels.
import type { ChartRead, Rgb } from "../../chart-read";
import type { Frame } from "./load";
import { UNSURE_BELOW } from "./model";

const GREY: Rgb = { r: 170, g: 170, b: 170 };
const UNSURE: Rgb = { r: 220, g: 60, b: 60 };

/** Puts RGBA pixels on a canvas of their size; a canvas without a context is left as it is. */
export function putPixels(canvas: HTMLCanvasElement, width: number, height: number, data: Uint8ClampedArray): void {
  canvas.width = width;
  canvas.height = height;
  canvas.getContext("2d")?.putImageData(new ImageData(data as Uint8ClampedArray<ArrayBuffer>, width, height), 0, 0);
}

/**
 * One pixel per square: each in the colour `colorOf` gives its key index
 * (`fallback` without one), and, when `markUnsure`, unsure squares in red.
 */
export function readPixels(
  read: ChartRead,
  colorOf: (index: number) => Rgb | null,
  fallback: Rgb = GREY,
  markUnsure = true,
): Uint8ClampedArray {
  const { cols, rows } = read.grid;
  const data = new Uint8ClampedArray(cols * rows * 4);
  for (let i = 0; i < cols * rows; i++) {
    const index = read.cells[i];
    const rgb =
      markUnsure && read.confidence[i] < UNSURE_BELOW ? UNSURE : ((index >= 0 ? colorOf(index) : null) ?? fallback);
    data.set([rgb.r, rgb.g, rgb.b, 255], i * 4);
  }
  return data;
}

/** A 24 x 24 grey key symbol as RGBA. */
export function greyPixels(grey: Uint8Array): Uint8ClampedArray {
  const data = new Uint8ClampedArray(grey.length * 4);
  grey.forEach((v, i) => data.set([v, v, v, 255], i * 4));
  return data;
}

/** The frame's display copy drawn on a canvas of its size. */
export function drawDisplay(canvas: HTMLCanvasElement, frame: Frame): void {
  canvas.width = frame.displayWidth;
  canvas.height = frame.displayHeight;
  canvas.getContext("2d")?.drawImage(frame.display, 0, 0);
}
