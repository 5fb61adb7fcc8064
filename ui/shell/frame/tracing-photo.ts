// The chart editor's tracing-photo picker: the system's picture dialog
// listing the pictures a tracing photo is made from, the file read and
// checked as the photo screen's are (a file refused is told as a toast),
// and its picture type taken from its extension.
import { mimeTypeForName } from "../../photo/intake";
import type { AppCore } from "../core";
import { choosePicture, type PictureDialog } from "../intake";

/** Types the editor is told as they are; any other picture is called a JPEG (the editor reads the bytes' own header anyway). */
const OWN_TYPES: ReadonlySet<string> = new Set(["image/png", "image/webp", "image/gif", "image/bmp"]);

const TRACING_PHOTO_DIALOG: PictureDialog = {
  extensions: ["jpg", "jpeg", "png", "webp", "gif", "bmp"],
  filterKey: "shell.tracingPhoto.filter",
};

export interface TracingPhotoFile {
  readonly name: string;
  readonly bytes: Uint8Array;
  readonly type: string;
}

/** The chosen picture, or undefined when the dialog was cancelled or the file refused. */
export async function pickTracingPhoto(
  core: Pick<AppCore, "t" | "platform" | "log" | "overlays" | "services">,
): Promise<TracingPhotoFile | undefined> {
  const read = await choosePicture(core, TRACING_PHOTO_DIALOG);
  if (!read) return undefined;
  const type = mimeTypeForName(read.name);
  return { name: read.name, bytes: read.bytes, type: OWN_TYPES.has(type) ? type : "image/jpeg" };
}
