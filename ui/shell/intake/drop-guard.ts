// The window-wide drop handling: the web view never opens a dropped file as
// a page, drags inside the window keep working in text fields, and a file
// dropped from outside goes to the program's handler.
import { firstImportableFile } from "../../photo/intake";
import { isTextField } from "./fields";

export type DropHandler = (file: File) => void;

let registered: DropHandler | null = null;

/** Makes the handler the one that gets dropped files; the release empties the slot only while it still holds this handler. */
export function registerDropHandler(handler: DropHandler): () => void {
  registered = handler;
  return () => {
    if (registered === handler) registered = null;
  };
}

let suspended = 0;

/**
 * While any suspension holds, a file dropped on the window is not handed to
 * anyone (a dialog that takes drops itself keeps the window from opening
 * one dropped beside it). Answers the release.
 */
export function suspendDrops(): () => void {
  suspended++;
  let released = false;
  return () => {
    if (!released) suspended--;
    released = true;
  };
}

/** Whether a drag from outside offers a picture: a file item of an image type or of no type, or "Files" when items are hidden. */
function offersPicture(data: DataTransfer | null): boolean {
  if (!data) return false;
  const items = data.items;
  if (items && items.length > 0)
    return [...items].some((item) => item.kind === "file" && (item.type === "" || item.type.startsWith("image/")));
  return [...(data.types ?? [])].includes("Files");
}

const setEffect = (event: DragEvent, effect: "copy" | "none") => {
  if (event.dataTransfer) event.dataTransfer.dropEffect = effect;
};

/**
 * Installs the guard on a target (the window, once, before the interface is
 * drawn). Parts of the page that take drops themselves prevent the default
 * first, and the guard leaves those events alone. Answers the remover.
 */
export function installDropGuard(target: Window, handler?: DropHandler): () => void {
  let internal = false;

  const onDragStart = () => {
    internal = true;
  };
  const onDragEnd = () => {
    internal = false;
  };
  const onDragOver = (event: DragEvent) => {
    if (event.defaultPrevented) return;
    if (internal) {
      if (isTextField(event.target)) return;
      event.preventDefault();
      setEffect(event, "none");
      return;
    }
    event.preventDefault();
    setEffect(event, suspended === 0 && offersPicture(event.dataTransfer) ? "copy" : "none");
  };
  const onDrop = (event: DragEvent) => {
    if (internal) {
      internal = false;
      if (!event.defaultPrevented && !isTextField(event.target)) event.preventDefault();
      return;
    }
    if (event.defaultPrevented) return;
    event.preventDefault();
    const file = firstImportableFile(event.dataTransfer?.files ?? []);
    const take = handler ?? registered;
    if (file && take && suspended === 0) take(file);
  };

  target.addEventListener("dragstart", onDragStart);
  target.addEventListener("dragend", onDragEnd);
  target.addEventListener("dragenter", onDragOver);
  target.addEventListener("dragover", onDragOver);
  target.addEventListener("drop", onDrop);
  return () => {
    target.removeEventListener("dragstart", onDragStart);
    target.removeEventListener("dragend", onDragEnd);
    target.removeEventListener("dragenter", onDragOver);
    target.removeEventListener("dragover", onDragOver);
    target.removeEventListener("drop", onDrop);
  };
}
