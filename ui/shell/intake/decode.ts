// Decoding a picture with the web view's own decoders into a working copy
// (RGBA pixels for the conversion) and a display copy (a canvas).
import type { RgbaPicture } from "../../photo";
import {
  checkPicture,
  fitInside,
  isHeicPicture,
  mimeTypeForName,
  BIG_PICTURE_SIDE,
  DISPLAY_MAX_SIDE,
  PhotoDecodeError,
  WORK_MAX_SIDE,
  type PictureSize,
} from "../../photo/intake";

export interface DecodedPicture {
  readonly name: string;
  readonly originalWidth: number;
  readonly originalHeight: number;
  /** The working copy. */
  readonly image: RgbaPicture;
  /** The display copy, when a canvas could be made for it. */
  readonly display: OffscreenCanvas | HTMLCanvasElement | null;
  readonly displayWidth: number;
  readonly displayHeight: number;
  /** The long side is above 4,000 pixels. */
  readonly big: boolean;
}

export interface DecodeOptions {
  /** Long side of the working copy (default 3,000). */
  readonly workMaxSide?: number;
  /** Long side of the display copy (default 1,600). */
  readonly displayMaxSide?: number;
  /** The picture set the picture joins, checked against the set's limits. */
  readonly into?: readonly PictureSize[];
  /**
   * Told the working copy as soon as it is made, before the display copy:
   * its work can start while the display copy is drawn. It may hand the
   * pixels away (the answer's `image` then keeps only its size).
   */
  readonly onWorkCopy?: (image: RgbaPicture) => void;
}

type Context2d = OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D;

/** A canvas of that size: an offscreen one where it exists, else one of the document. */
function makeCanvas(width: number, height: number): OffscreenCanvas | HTMLCanvasElement | null {
  if (typeof OffscreenCanvas === "function") return new OffscreenCanvas(width, height);
  if (typeof document === "undefined") return null;
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

/** The bitmap drawn into a new canvas of the fitted size with high-quality smoothing; null when no canvas or context can be had. */
function drawFitted(
  bitmap: ImageBitmap,
  maxSide: number,
): { canvas: OffscreenCanvas | HTMLCanvasElement; context: Context2d } | null {
  const { width, height } = fitInside(bitmap.width, bitmap.height, maxSide);
  const canvas = makeCanvas(width, height);
  const context = canvas?.getContext("2d") as Context2d | null | undefined;
  if (!canvas || !context) return null;
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = "high";
  context.drawImage(bitmap, 0, 0, width, height);
  return { canvas, context };
}

/**
 * Checks a picture against the limits (nothing is decoded when it breaks
 * one), decodes it whole with the web view's decoder and makes its working
 * and display copies. Throws `PhotoDecodeError`: "heic" for an HEIC picture
 * the decoder cannot read, "unreadable" for anything else it cannot read.
 */
export async function decodePicture(
  bytes: Uint8Array,
  name: string,
  options: DecodeOptions = {},
): Promise<DecodedPicture> {
  checkPicture(bytes, name, options.into);
  const type = mimeTypeForName(name);
  let bitmap: ImageBitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes as Uint8Array<ArrayBuffer>], type ? { type } : {}));
  } catch {
    throw new PhotoDecodeError(isHeicPicture(bytes, name) ? "heic" : "unreadable");
  }
  try {
    const { width, height } = bitmap;
    if (width === 0 || height === 0) throw new PhotoDecodeError("unreadable");
    const work = drawFitted(bitmap, options.workMaxSide ?? WORK_MAX_SIDE);
    if (!work) throw new PhotoDecodeError("unreadable");
    const { width: w, height: h } = work.canvas;
    const image: RgbaPicture = { width: w, height: h, data: work.context.getImageData(0, 0, w, h).data };
    options.onWorkCopy?.(image);
    const display = drawFitted(bitmap, options.displayMaxSide ?? DISPLAY_MAX_SIDE);
    const fitted = fitInside(width, height, options.displayMaxSide ?? DISPLAY_MAX_SIDE);
    return {
      name,
      originalWidth: width,
      originalHeight: height,
      image,
      display: display?.canvas ?? null,
      displayWidth: fitted.width,
      displayHeight: fitted.height,
      big: Math.max(width, height) > BIG_PICTURE_SIDE,
    };
  } finally {
    bitmap.close();
  }
}
