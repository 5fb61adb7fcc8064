// The system's picture dialog: a picker over the given file list, and the
// chosen file checked and read as a dropped one is (the start tab's photo
// path and a chart's tracing photo each give their own list).
import { MAX_PICTURE_FILE_BYTES, PhotoDecodeError } from "../../photo/intake";
import type { FilesGroup } from "../../base/services/types";
import { checkedPicture, type IntakeCore } from "./open";
import type { ReadFile } from "./pending";

/** The files the picker lists, and the text key of its filter's name. */
export interface PictureDialog {
  readonly extensions: readonly string[];
  readonly filterKey: string;
}

/** The members of `core` the picture dialog uses; `AppCore` fits. */
export type PictureDialogCore = Pick<IntakeCore, "t" | "platform" | "log" | "overlays"> & {
  readonly services: { readonly files: Pick<FilesGroup, "pickImage" | "stat" | "read"> };
};

/**
 * Asks for one of the dialog's files with the system's picker and reads it.
 * Answers null when nothing was chosen or the file was refused (too big, or
 * a picture the header check turns down), which has then been told as a
 * toast. `onPicked` is told when the dialog has answered a file, before it is read.
 */
export async function choosePicture(
  core: PictureDialogCore,
  dialog: PictureDialog,
  onPicked?: () => void,
): Promise<ReadFile | null> {
  const { files } = core.services;
  const picked = await files.pickImage({
    title: core.t("photo.choose.title"),
    filterName: core.t(dialog.filterKey),
    extensions: dialog.extensions,
    allFilesName: core.t("shell.openDialog.allFiles"),
    maxBytes: MAX_PICTURE_FILE_BYTES,
  });
  if (!picked) return null;
  onPicked?.();
  return checkedPicture(core, async () => {
    const status = await files.stat(picked.path).catch(() => null);
    if (status && status.size > MAX_PICTURE_FILE_BYTES) throw new PhotoDecodeError("tooBigFile");
    const bytes = await files.read(picked.path);
    if (bytes.length > MAX_PICTURE_FILE_BYTES) throw new PhotoDecodeError("tooBigFile");
    return { name: picked.name, bytes };
  });
}
