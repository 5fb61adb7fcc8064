// Adding a tracing photo: the host's picture dialog gives a file, whose
// bytes pass the picture intake's checks before anything decodes them; the
// picture is scaled down to the photo's pixel budget, stored as an inline
// JPEG, laid over the chart's width (or height) and centred.
import { addPhotoLayer, type ReferenceContent } from "../../document";
import { checkPicture } from "../../photo/intake";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { downscalePhoto, platformPictureKit, type PictureKit } from "../helpers";
import { LAYERS_CONFIG } from "./operations";
import { tracingPicture } from "./tracing-source";

/** A picture file as the host's picker gives it. */
export interface PhotoFile {
  readonly name: string;
  readonly bytes: Uint8Array;
  readonly type: string;
}

/** The picture formats a tracing photo is made from (the dialog's own list). */
const PHOTO_FORMATS: ReadonlySet<string> = new Set(["png", "jpeg", "webp", "gif", "bmp"]);

/** Most characters of a photo's name. */
const MAX_NAME = 60;

/** Where a picture of this aspect (width / height) lies on the chart, in cell units: as wide as the chart, else as tall, centred. */
export function photoPlacement(
  cols: number,
  rows: number,
  cellAspect: number,
  pictureAspect: number,
): ReferenceContent["placement"] {
  let w = cols;
  let h = (cols * cellAspect) / pictureAspect;
  if (h > rows) {
    h = rows;
    w = (rows * pictureAspect) / cellAspect;
  }
  return { x: (cols - w) / 2, y: (rows - h) / 2, w, h };
}

/** The file's name without its extension, cut to 60 characters, else the generic name. */
function photoName(core: EditorCore, fileName: string): string {
  const base = fileName
    .replace(/\.[^./\\]*$/, "")
    .trim()
    .slice(0, MAX_NAME);
  return base || core.t("layers.add.photo");
}

/** The scaled picture, or null when the file is not a picture this takes or cannot be decoded. */
async function scaledPicture(file: PhotoFile, kit: PictureKit): Promise<ReferenceContent["image"] | null> {
  try {
    const header = checkPicture(file.bytes, file.name);
    if (!PHOTO_FORMATS.has(header.format)) return null;
    const scaled = await downscalePhoto(
      new Uint8Array(file.bytes),
      `image/${header.format}`,
      LAYERS_CONFIG.tracingPhotoMaxPixels,
      kit,
    );
    return tracingPicture(scaled.dataUrl) ? scaled : null;
  } catch {
    return null;
  }
}

/**
 * Adds a picture file as a tracing photo on top of the layers: one undo
 * step. A file that is not a readable picture says so and changes nothing.
 */
export async function addTracingPhotoFrom(
  core: EditorCore,
  file: PhotoFile,
  kit: PictureKit = platformPictureKit,
): Promise<boolean> {
  const image = await scaledPicture(file, kit);
  if (!image) {
    showToast(core, core.t("layers.photo.badFile"));
    return false;
  }
  const { cols, rows, cellAspect } = core.pattern.grid;
  const reference: ReferenceContent = {
    image: { dataUrl: image.dataUrl, width: image.width, height: image.height },
    placement: photoPlacement(cols, rows, cellAspect || 1, image.width / image.height),
    opacity: LAYERS_CONFIG.tracingOpacityPercent / 100,
  };
  const label = core.t("history.layers.addedPhoto");
  return performCommand(
    core,
    addPhotoLayer({
      reference,
      name: photoName(core, file.name),
      label,
      backgroundName: core.t("layers.default.background"),
      maxLayers: LAYERS_CONFIG.maxLayers,
    }),
    label,
  );
}

/** Adds a picture the user pasted or dropped (a browser file) as a tracing photo; a locked or read-only chart says why and takes nothing. */
export async function addTracingPhotoFromFile(core: EditorCore, file: File): Promise<boolean> {
  if (blockedEdit(core)) return false;
  const bytes = new Uint8Array(await file.arrayBuffer());
  return addTracingPhotoFrom(core, { name: file.name || core.t("layers.photo.pastedName"), bytes, type: file.type });
}

/** Asks the host's picture dialog for a photo and adds it; without the dialog, says tracing photos need the desktop program. */
export async function addTracingPhoto(core: EditorCore, kit?: PictureKit): Promise<boolean> {
  if (blockedEdit(core)) return false;
  const pick = core.props.pickTracingPhoto;
  if (!pick) {
    showToast(core, core.t("layers.photo.unavailable"));
    return false;
  }
  let file: PhotoFile | undefined;
  try {
    file = await pick();
  } catch {
    showToast(core, core.t("layers.photo.badFile"));
    return false;
  }
  return file ? addTracingPhotoFrom(core, file, kit) : false;
}
