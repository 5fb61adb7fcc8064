// The source photo a chart keeps: the cropped picture, on white, at most
// SOURCE_PHOTO_SIDE pixels on its long side, as a JPEG data URL.
import { base64Of } from "../../base/base64";
import type { Crop, PhotoEngine, RgbaPicture } from "../../photo";
import { SOURCE_PHOTO_QUALITY, SOURCE_PHOTO_SIDE, type SourcePhoto } from "../../photo/import";

/** The side of the picture the engine hands over for the source photo. */
const WORK_SIDE = 3000;

/** The crop in whole pixels, inside the picture and at least one pixel a side. */
export function cropRect(crop: Crop, width: number, height: number) {
  const x = Math.min(width - 1, Math.max(0, Math.round(crop.x * width)));
  const y = Math.min(height - 1, Math.max(0, Math.round(crop.y * height)));
  return {
    x,
    y,
    width: Math.max(1, Math.min(width - x, Math.round(crop.width * width))),
    height: Math.max(1, Math.min(height - y, Math.round(crop.height * height))),
  };
}

/** The crop scaled to at most SOURCE_PHOTO_SIDE on its long side (never enlarged). */
export function sourcePhotoSize(width: number, height: number) {
  const scale = Math.min(1, SOURCE_PHOTO_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

async function encode(picture: RgbaPicture, crop: Crop): Promise<SourcePhoto["image"]> {
  const rect = cropRect(crop, picture.width, picture.height);
  const size = sourcePhotoSize(rect.width, rect.height);
  const source = new OffscreenCanvas(rect.width, rect.height);
  const target = new OffscreenCanvas(size.width, size.height);
  const from = source.getContext("2d");
  const to = target.getContext("2d");
  if (!from || !to) throw new Error("no drawing context for the source photo");
  const pixels = new ImageData(new Uint8ClampedArray(picture.data), picture.width, picture.height);
  from.putImageData(pixels, -rect.x, -rect.y, rect.x, rect.y, rect.width, rect.height);
  to.fillStyle = "#ffffff";
  to.fillRect(0, 0, size.width, size.height);
  to.imageSmoothingEnabled = true;
  to.imageSmoothingQuality = "high";
  to.drawImage(source, 0, 0, size.width, size.height);
  const blob = await target.convertToBlob({ type: "image/jpeg", quality: SOURCE_PHOTO_QUALITY });
  const dataUrl = `data:${blob.type};base64,${base64Of(new Uint8Array(await blob.arrayBuffer()))}`;
  return { dataUrl, ...size };
}

/** What makes the source photo of a chart converted with this turn and crop; it rejects on any failure. */
export function sourcePhotoMaker(
  engine: Pick<PhotoEngine, "picture">,
  rotation: number,
  crop: Crop,
): () => Promise<SourcePhoto["image"]> {
  return async () => encode(await engine.picture(rotation, WORK_SIDE), crop);
}
