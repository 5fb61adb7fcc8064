// The window's paste listener: a pasted picture goes to whoever claims
// pictures, else (outside dialogs) to the program's own handler.
import { isPictureFile, pastedPictureName } from "../../photo/intake";
import { claimForPaste } from "./claims";
import { inDialog, isPasteField } from "./fields";

export interface PasteListenerOptions {
  /** The base name of pictures that arrive without a name of their own. */
  readonly names: () => string;
  /** A claimer got a paste without a picture. */
  readonly onNothing: () => void;
  /** A picture nobody claimed; answers whether it was taken. */
  readonly onUnclaimed: (file: File) => boolean;
  /** Reads a picture from the clipboard itself, for pastes whose event carries no data; "refused" once the reader told the user why it took none. */
  readonly readClipboard?: () => Promise<File | null | "refused">;
}

/** A file with a better name, keeping its type and time. */
const renamed = (file: File, name: string): File =>
  name === file.name ? file : new File([file], name, { type: file.type, lastModified: file.lastModified });

/** The picture a paste carries: its first picture file, else its first file item of an image type. */
export function pastedPicture(data: DataTransfer | null, baseName: string): File | null {
  if (!data) return null;
  let file: File | null = [...(data.files ?? [])].find(isPictureFile) ?? null;
  if (!file) {
    const item = [...(data.items ?? [])].find((i) => i.kind === "file" && i.type.startsWith("image/"));
    const got = item?.getAsFile() ?? null;
    if (got && item)
      file = got.type ? got : new File([got], got.name, { type: item.type, lastModified: got.lastModified });
  }
  return file && renamed(file, pastedPictureName(file.name, file.type, baseName));
}

/** Listens to pastes on the target (the window); answers the remover. */
export function installPasteListener(target: Window, options: PasteListenerOptions): () => void {
  /** Gives the picture (or the lack of one) to its claimer or the program; true when somebody took the paste. */
  const route = (picture: File | null, dialog: boolean): boolean => {
    const claim = claimForPaste(dialog);
    if (claim) {
      if (picture) claim.onPicture(picture);
      else options.onNothing();
      return true;
    }
    return !dialog && picture !== null && options.onUnclaimed(picture);
  };
  const onPaste = (event: ClipboardEvent) => {
    if (event.defaultPrevented || isPasteField(event.target)) return;
    const dialog = inDialog(event.target, target.document);
    const picture = pastedPicture(event.clipboardData, options.names());
    // WebKitGTK hands a paste of a picture over with no data at all: the
    // picture is there only for the clipboard API.
    if (!picture && options.readClipboard && (event.clipboardData?.types.length ?? 0) === 0) {
      const read = options.readClipboard;
      void read().then((file) => file !== "refused" && route(file, dialog));
      return;
    }
    if (route(picture, dialog)) event.preventDefault();
  };
  // WebKit runs the paste key outside editable content only when the page
  // cancels "beforepaste" first; without this, Ctrl+V on the start tab never
  // reached the listener. Text fields keep their own paste.
  const onBeforePaste = (event: Event) => {
    if (!isPasteField(event.target)) event.preventDefault();
  };
  target.addEventListener("beforepaste", onBeforePaste);
  target.addEventListener("paste", onPaste);
  return () => {
    target.removeEventListener("beforepaste", onBeforePaste);
    target.removeEventListener("paste", onPaste);
  };
}
