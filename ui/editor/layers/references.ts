// The renderer draws each visible tracing photo over the chart. Pictures
// are decoded from their checked bytes (never from an address) once per
// data URL, and drawn when they have loaded.
import { tracingPhotos } from "../../document";
import type { ReferenceImage } from "../../render";
import type { EditorCore } from "../core/core";
import type { DecodePicture, PicturesSlice } from "../core/slices";
import { tracingPicture } from "./tracing-source";

/** The web view's own decoder, given the bytes as a blob. */
const decodeWithBrowser: DecodePicture = (bytes, type) =>
  typeof createImageBitmap === "function"
    ? createImageBitmap(new Blob([bytes as BlobPart], { type }))
    : Promise.reject(new Error("no picture decoder"));

/** Tests decode with their own decoder; what was loaded is forgotten. */
export function usePictureDecoder(core: EditorCore, decode: DecodePicture): void {
  core.pictures.decode = decode;
  core.pictures.loaded.clear();
  core.pictures.decoding.clear();
}

/** Starts decoding a picture not tried yet; a refused or broken one is never drawn. */
function load(core: EditorCore, { loaded: cache, decode, decoding }: PicturesSlice, dataUrl: string): void {
  const picture = tracingPicture(dataUrl);
  if (!picture) {
    cache.set(dataUrl, "refused");
    return;
  }
  cache.set(dataUrl, "loading");
  const decoded = (decode ?? decodeWithBrowser)(picture.bytes, picture.type).then(
    (image) => {
      cache.set(dataUrl, image);
      syncReferences(core);
      return image;
    },
    () => {
      cache.set(dataUrl, "refused");
      return null;
    },
  );
  decoding.set(dataUrl, decoded);
}

/** A tracing photo's decoded picture once it has loaded; null for a picture refused or broken. */
export function tracingImage(core: EditorCore, dataUrl: string): Promise<ImageBitmap | null> {
  const held = core.pictures;
  if (!held.loaded.has(dataUrl)) load(core, held, dataUrl);
  return held.decoding.get(dataUrl) ?? Promise.resolve(null);
}

/** Gives the renderer every visible tracing photo whose picture has loaded. */
export function syncReferences(core: EditorCore): void {
  const renderer = core.renderer;
  if (!renderer) return;
  const held = core.pictures;
  const images: ReferenceImage[] = [];
  for (const photo of [...tracingPhotos(core.pattern)].reverse()) {
    if (!photo.visible) continue;
    const { dataUrl } = photo.reference.image;
    const loaded = held.loaded.get(dataUrl);
    if (loaded === undefined) load(core, held, dataUrl);
    if (typeof loaded !== "object") continue;
    const { placement, opacity, transform } = photo.reference;
    images.push({
      image: loaded,
      ...placement,
      opacity,
      quarterTurns: transform?.quarterTurns ?? 0,
      flipX: transform?.flipX ?? false,
    });
  }
  renderer.setReferenceImages(images);
}
