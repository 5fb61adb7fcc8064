import type { RgbaPicture } from "../../photo";
import { fitInside } from "../../photo/intake";
import { NoDrawingContextError } from "./errors";

export interface PictureSize {
  readonly width: number;
  readonly height: number;
}

export interface ScaledPhoto extends PictureSize {
  /** A JPEG data URL. */
  readonly dataUrl: string;
}

/** The size that keeps the aspect and has at most `maxPixels` pixels (never enlarged, at least 1 × 1). */
export function downscaleSize(width: number, height: number, maxPixels: number): PictureSize {
  const scale = Math.min(1, Math.sqrt(maxPixels / Math.max(1, width * height)));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** A decoded picture; `close` frees its pixels. */
export interface DecodedPicture extends PictureSize {
  readonly image: CanvasImageSource;
  close(): void;
}

/** The drawing calls the scaler makes. */
export interface PictureContext {
  imageSmoothingEnabled: boolean;
  imageSmoothingQuality: ImageSmoothingQuality;
  drawImage(image: CanvasImageSource, x: number, y: number, width: number, height: number): void;
}

export interface PictureCanvas {
  getContext(kind: "2d"): PictureContext | null;
  toJpegDataUrl(quality: number): Promise<string>;
}

/** What the scaler needs of the platform: decoding and an offscreen canvas. */
export interface PictureKit {
  decode(picture: Blob): Promise<DecodedPicture>;
  canvas(width: number, height: number): PictureCanvas;
}

const JPEG_QUALITY = 0.85;

/**
 * Decodes a picture (PNG when no type is given) and re-encodes it as JPEG
 * with at most `maxPixels` pixels, drawn with high-quality smoothing. The
 * decoded picture is freed whether this succeeds or fails. Tracing photos
 * go through it so a camera picture cannot fill the memory of a chart.
 */
export async function downscalePhoto(
  bytes: Uint8Array<ArrayBuffer>,
  type: string | undefined,
  maxPixels: number,
  kit: PictureKit = platformPictureKit,
): Promise<ScaledPhoto> {
  const picture = await kit.decode(new Blob([bytes], { type: type || "image/png" }));
  try {
    const { width, height } = downscaleSize(picture.width, picture.height, maxPixels);
    const canvas = kit.canvas(width, height);
    const context = canvas.getContext("2d");
    if (!context) throw new NoDrawingContextError();
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "high";
    context.drawImage(picture.image, 0, 0, width, height);
    return { dataUrl: await canvas.toJpegDataUrl(JPEG_QUALITY), width, height };
  } finally {
    picture.close();
  }
}

async function blobToDataUrl(blob: Blob): Promise<string> {
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return `data:${blob.type || "image/jpeg"};base64,${btoa(binary)}`;
}

/** The web view's decoder and OffscreenCanvas; a platform without OffscreenCanvas has no 2D context to give. */
export const platformPictureKit: PictureKit = {
  async decode(picture) {
    const bitmap = await createImageBitmap(picture);
    return { width: bitmap.width, height: bitmap.height, image: bitmap, close: () => bitmap.close() };
  },
  canvas(width, height) {
    if (typeof OffscreenCanvas === "undefined")
      return { getContext: () => null, toJpegDataUrl: () => Promise.reject(new NoDrawingContextError()) };
    const canvas = new OffscreenCanvas(width, height);
    return {
      getContext: () => canvas.getContext("2d"),
      toJpegDataUrl: async (quality) => blobToDataUrl(await canvas.convertToBlob({ type: "image/jpeg", quality })),
    };
  },
};

/**
 * A picture decoded by the web view, its sides checked by `check` (which
 * throws to refuse them), drawn with high-quality smoothing at most `maxSide`
 * on its longer side and read back as RGBA. Throws `NoDrawingContextError`
 * where no offscreen canvas can be had.
 */
export async function decodeFitted(
  bytes: Uint8Array,
  type: string,
  maxSide: number,
  check: (width: number, height: number) => void = () => undefined,
): Promise<RgbaPicture> {
  if (typeof OffscreenCanvas === "undefined") throw new NoDrawingContextError();
  const bitmap = await createImageBitmap(new Blob([bytes as BlobPart], { type }));
  try {
    check(bitmap.width, bitmap.height);
    const { width, height } = fitInside(bitmap.width, bitmap.height, maxSide);
    const context = new OffscreenCanvas(width, height).getContext("2d");
    if (!context) throw new NoDrawingContextError();
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "high";
    context.drawImage(bitmap, 0, 0, width, height);
    return { width, height, data: context.getImageData(0, 0, width, height).data };
  } finally {
    bitmap.close();
  }
}
