// The opened source as the screen's steps see it, and the canvas a picture
// is shown on.
import type { EmbroideryInfo } from "../../../document";
import type { PhotoEngine, PictureAnalysis, RgbaPicture } from "../../../photo";

export type DisplayPicture = OffscreenCanvas | HTMLCanvasElement;

export interface OpenedPhoto {
  readonly engine: PhotoEngine;
  /** The picture's size as the engine works it (before any turn). */
  readonly width: number;
  readonly height: number;
  readonly display: DisplayPicture | null;
  readonly big: boolean;
  readonly analysis: PictureAnalysis;
  /** What the design file says of itself, when the source is an embroidery design. */
  readonly embroidery: EmbroideryInfo | null;
  /** A copy of a picture at most SMALL_ARTWORK_SIDE on its long side, kept for the small-artwork test; null otherwise. */
  readonly small: RgbaPicture | null;
}

/** An RGBA picture as a canvas to draw. */
export function canvasOf(picture: RgbaPicture): DisplayPicture | null {
  if (typeof document === "undefined") return null;
  const canvas = document.createElement("canvas");
  canvas.width = picture.width;
  canvas.height = picture.height;
  canvas
    .getContext("2d")
    ?.putImageData(new ImageData(new Uint8ClampedArray(picture.data), picture.width, picture.height), 0, 0);
  return canvas;
}
