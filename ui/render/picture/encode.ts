import { RenderError } from "../errors";
import type { AnyCanvas } from "../tiles/canvas";

export const PICTURE_FORMATS = ["png", "jpeg"] as const;
export type PictureFormat = (typeof PICTURE_FORMATS)[number];

export const PICTURE_MEDIA_TYPES: Readonly<Record<PictureFormat, string>> = { png: "image/png", jpeg: "image/jpeg" };
export const PICTURE_EXTENSIONS: Readonly<Record<PictureFormat, string>> = { png: "png", jpeg: "jpg" };

export const DEFAULT_JPEG_QUALITY = 0.92;
export const JPEG_QUALITY_LIMITS = { min: 0.5, max: 0.98, step: 0.02 } as const;

/** The fallback for anything but a finite number, else q clamped to the JPEG limits. */
export function clampJpegQuality(q: unknown, fallback = DEFAULT_JPEG_QUALITY): number {
  if (typeof q !== "number" || !Number.isFinite(q)) return fallback;
  return Math.min(JPEG_QUALITY_LIMITS.max, Math.max(JPEG_QUALITY_LIMITS.min, q));
}

/** A canvas as an encoded picture: an offscreen canvas converts itself, a page canvas uses its blob export. */
export function canvasToBlob(canvas: AnyCanvas, type = "image/png", quality?: number): Promise<Blob> {
  if (typeof OffscreenCanvas !== "undefined" && canvas instanceof OffscreenCanvas) {
    return canvas.convertToBlob(quality === undefined ? { type } : { type, quality });
  }
  return new Promise((resolve, reject) => {
    (canvas as HTMLCanvasElement).toBlob(
      (blob) => (blob ? resolve(blob) : reject(new RenderError("ENCODE_FAILED", "toBlob failed"))),
      type,
      quality,
    );
  });
}

/** Encodes a canvas as PNG or JPEG; quality counts only for JPEG and is clamped. */
export function encodePicture(canvas: AnyCanvas, format: PictureFormat, quality?: number): Promise<Blob> {
  const type = PICTURE_MEDIA_TYPES[format];
  return format === "jpeg" ? canvasToBlob(canvas, type, clampJpegQuality(quality)) : canvasToBlob(canvas, type);
}
