// The clip-art dialog's picker for a graphic of the user's own: the
// system's picture dialog over PNG, JPG, WebP and SVG files, the file's size
// checked before a byte of it is read.
import { checkGraphicFile, GRAPHIC_EXTENSIONS, GraphicImportError, MAX_GRAPHIC_FILE_BYTES } from "../../clipart";
import type { AppCore } from "../core";

/** The chosen graphic's name and bytes, or null when the dialog was cancelled; rejects with a `GraphicImportError`. */
export async function pickClipArtGraphic(
  core: Pick<AppCore, "t" | "services">,
): Promise<{ name: string; bytes: Uint8Array } | null> {
  const { files } = core.services;
  const picked = await files.pickImage({
    title: core.t("clipart.import.choose"),
    filterName: core.t("clipart.import.filter"),
    extensions: GRAPHIC_EXTENSIONS,
    allFilesName: core.t("shell.openDialog.allFiles"),
    maxBytes: MAX_GRAPHIC_FILE_BYTES,
  });
  if (!picked) return null;
  const status = await files.stat(picked.path).catch(() => null);
  if (!status) throw new GraphicImportError("unreadable");
  checkGraphicFile(picked.name, status.size);
  const bytes = await files.read(picked.path).catch(() => {
    throw new GraphicImportError("unreadable");
  });
  checkGraphicFile(picked.name, bytes.length);
  return { name: picked.name, bytes };
}
