// The start tab's photo path: the picture picker, and the file it answers
// checked and read for the photo screen (and, with its own file list, for a
// chart's tracing photo).
import { importableFileExtensions, MAX_PICTURE_FILE_BYTES, PhotoDecodeError } from "../../photo/intake";
import type { AppCore } from "../../shell/core";
import { checkedPicture, type ReadFile } from "../../shell/intake";

/** The files the picker lists, and the text key of its filter's name. */
export interface PictureDialog {
  readonly extensions: readonly string[];
  readonly filterKey: string;
}

/** The photo screen's sources: a picture or an embroidery design. */
const PHOTO_OR_DESIGN: PictureDialog = { extensions: importableFileExtensions, filterKey: "embroidery.choose.filter" };

/**
 * Asks for a picture or an embroidery design with the system's picker and
 * reads it. Answers null when nothing was chosen or the file was refused
 * (too big, or a picture the header check turns down), which has then been
 * told as a toast.
 */
export async function choosePhoto(core: Pick<AppCore, "t" | "platform" | "log" | "overlays" | "services">, dialog: PictureDialog = PHOTO_OR_DESIGN): Promise<ReadFile | null> {
  const { files } = core.services;
  const picked = await files.pickImage({
    title: core.t("photo.choose.title"),
    filterName: core.t(dialog.filterKey),
    extensions: dialog.extensions,
    allFilesName: core.t("shell.openDialog.allFiles"),
    maxBytes: MAX_PICTURE_FILE_BYTES,
  });
  if (!picked) return null;
  return checkedPicture(core, async () => {
    const status = await files.stat(picked.path).catch(() => null);
    if (status && status.size > MAX_PICTURE_FILE_BYTES) throw new PhotoDecodeError("tooBigFile");
    const bytes = await files.read(picked.path);
    if (bytes.length > MAX_PICTURE_FILE_BYTES) throw new PhotoDecodeError("tooBigFile");
    return { name: picked.name, bytes };
  });
}
