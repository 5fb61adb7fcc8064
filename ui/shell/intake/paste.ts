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
}

/** A file with a better name, keeping its type and time. */
const renamed = (file: File, name: string): File => (name === file.name ? file : new File([file], name, { type: file.type, lastModified: file.lastModified }));

/** The picture a paste carries: its first picture file, else its first file item of an image type. */
export function pastedPicture(data: DataTransfer | null, baseName: string): File | null {
  if (!data) return null;
  let file: File | null = [...(data.files ?? [])].find(isPictureFile) ?? null;
  if (!file) {
    const item = [...(data.items ?? [])].find((i) => i.kind === "file" && i.type.startsWith("image/"));
    const got = item?.getAsFile() ?? null;
    if (got && item) file = got.type ? got : new File([got], got.name, { type: item.type, lastModified: got.lastModified });
  }
  return file && renamed(file, pastedPictureName(file.name, file.type, baseName));
}

/** Listens to pastes on the target (the window); answers the remover. */
export function installPasteListener(target: Window, options: PasteListenerOptions): () => void {
  const onPaste = (event: ClipboardEvent) => {
    if (event.defaultPrevented || isPasteField(event.target)) return;
    const dialog = inDialog(event.target, target.document);
    const picture = pastedPicture(event.clipboardData, options.names());
    const claim = claimForPaste(dialog);
    if (claim) {
      event.preventDefault();
      if (picture) claim.onPicture(picture);
      else options.onNothing();
      return;
    }
    if (!dialog && picture && options.onUnclaimed(picture)) event.preventDefault();
  };
  target.addEventListener("paste", onPaste);
  return () => target.removeEventListener("paste", onPaste);
}
