// Where dropped and pasted files go: to the start tab's photo path, after
// the checks that need no decoding.
import {
  checkPicture,
  isEmbroideryFileName,
  isPictureFile,
  MAX_PICTURE_FILE_BYTES,
  PhotoDecodeError,
  pictureErrorText,
} from "../../photo/intake";
import type { FilesGroup, PickedFile } from "../../base/services/types";
import type { Translate } from "../text";
import { offerPictureToClaim } from "./claims";
import { readClipboardPicture } from "./clipboard";
import { installPasteListener } from "./paste";
import { registerDropHandler } from "./drop-guard";
import { chartOrPicture, type ChartOrPicture } from "./chart-question";
import { pendingChartPhoto, pendingPhoto, type ChartPhotoItem, type ReadFile } from "./pending";

/** The members of `core` the intake uses; `AppCore` fits. */
export interface IntakeCore {
  readonly t: Translate;
  readonly platform: string;
  readonly log: {
    info(event: string, fields?: Record<string, unknown>): void;
    warn(event: string, fields?: Record<string, unknown>): void;
  };
  readonly overlays: {
    showToast(toast: { readonly message: string; readonly kind?: "info" | "success" }): unknown;
    setStartIntent(projectId: string | null): void;
    askChartOrPicture(fileName: string): Promise<ChartOrPicture>;
  };
  readonly documents: { openStartTab(): unknown; readonly activeChart: unknown };
}

/** A dropped or pasted file's name and bytes; a file over 100 MB is refused before it is read. */
export async function readDroppedFile(file: File): Promise<ReadFile> {
  if (file.size > MAX_PICTURE_FILE_BYTES) throw new PhotoDecodeError("tooBigFile");
  return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
}

/** Opens the start tab on its photo path, handing it the file when there is one. */
export function startPhotoFlow(core: IntakeCore, item?: ReadFile): void {
  if (item) pendingPhoto.put(item);
  core.documents.openStartTab();
  core.overlays.setStartIntent("photo");
}

/** Opens the start tab on the chart-photo screen, handing it the source when there is one. */
export function openChartPhoto(core: Pick<IntakeCore, "documents" | "overlays">, source?: ChartPhotoItem): void {
  if (source) pendingChartPhoto.put(source);
  core.documents.openStartTab();
  core.overlays.setStartIntent("chartPhoto");
}

/** Opens the start tab on Portrait Studio, which asks for the picture. */
export function startPortraitFlow(core: Pick<IntakeCore, "documents" | "overlays">): void {
  core.documents.openStartTab();
  core.overlays.setStartIntent("portrait-studio");
}

function refuse(core: Pick<IntakeCore, "t" | "platform" | "log" | "overlays">, error: unknown): void {
  core.log.warn("photo.refused", { kind: error instanceof PhotoDecodeError ? error.kind : "unreadable" });
  core.overlays.showToast({ message: pictureErrorText(core.t, error, core.platform), kind: "info" });
}

/** A file picked in a file dialog, read through the files service; one over 100 MB is refused before it is read. */
export async function readPickedFile(files: Pick<FilesGroup, "stat" | "read">, picked: PickedFile): Promise<ReadFile> {
  const status = await files.stat(picked.path).catch(() => null);
  if (status && status.size > MAX_PICTURE_FILE_BYTES) throw new PhotoDecodeError("tooBigFile");
  return { name: picked.name, bytes: await files.read(picked.path) };
}

/**
 * Reads a file and starts a chart from it. A picture is checked by its
 * header first (size limits, a readable format), so a picture that would be
 * refused at decoding is refused here, before any of it is decoded. A
 * picture that looks like a printed chart asks whether to bring the chart
 * in (the chart-photo screen) or to make a chart from the picture (the
 * photo screen); closing the question opens nothing. Embroidery designs go
 * to the photo screen as they are.
 */
async function openPicture(
  core: IntakeCore,
  readFile: () => Promise<ReadFile>,
  isChart?: (bytes: Uint8Array, name: string) => Promise<boolean>,
): Promise<void> {
  const read = await checkedPicture(core, readFile);
  if (!read) return;
  const use = await chartOrPicture(core, read, isChart);
  if (use === "chart") openChartPhoto(core, { kind: "photo", name: read.name, bytes: read.bytes });
  else if (use === "picture") startPhotoFlow(core, read);
}

/**
 * A dropped or pasted file starts a chart: a photo of a printed chart on the
 * chart-photo screen when the user says so, anything else on the photo
 * screen. `isChart` replaces the quick read (tests).
 */
export const openDroppedPicture = (
  core: IntakeCore,
  file: File,
  isChart?: (bytes: Uint8Array, name: string) => Promise<boolean>,
): Promise<void> => openPicture(core, () => readDroppedFile(file), isChart);

/**
 * A picture or embroidery design picked in a file dialog meant for other
 * files (open, import) goes where a dropped one goes.
 */
export const openPickedPicture = (
  core: IntakeCore,
  files: Pick<FilesGroup, "stat" | "read">,
  picked: PickedFile,
): Promise<void> => openPicture(core, () => readPickedFile(files, picked));

/**
 * Reads a file meant to become a chart and checks a picture by its header;
 * a file that is refused is logged and told as a toast, and answers null.
 */
export async function checkedPicture(
  core: Pick<IntakeCore, "t" | "platform" | "log" | "overlays">,
  readFile: () => Promise<ReadFile>,
): Promise<ReadFile | null> {
  try {
    const read = await readFile();
    if (!isEmbroideryFileName(read.name)) checkPicture(read.bytes, read.name);
    return read;
  } catch (error) {
    refuse(core, error);
    return null;
  }
}

/** Tells the user why an SVG drawing on the clipboard was not pasted. */
function refusePastedSvg(core: Pick<IntakeCore, "t" | "log" | "overlays">, reason: string): void {
  core.log.info("photo.paste.svgRefused", { reason });
  const key = reason === "tooBig" ? "photo.paste.svgTooBig" : "photo.paste.svgUnreadable";
  core.overlays.showToast({ message: core.t(key), kind: "info" });
}

/** The clipboard's picture for a paste key: its file, null without one, "refused" once the user was told why its drawing was not taken. */
export async function readPastedPicture(
  core: Pick<IntakeCore, "t" | "log" | "overlays">,
  clipboard?: Clipboard,
): Promise<File | null | "refused"> {
  const answer = await readClipboardPicture({ baseName: core.t("photo.paste.name") }, clipboard);
  if (answer.kind === "refused") refusePastedSvg(core, answer.reason);
  return answer.kind === "picture" ? answer.file : answer.kind === "refused" ? "refused" : null;
}

/** The paste-picture command: the clipboard's picture to the screen that claims pictures, else to a new chart. */
export async function pastePictureFromMenu(core: IntakeCore): Promise<void> {
  const answer = await readClipboardPicture({ baseName: core.t("photo.paste.name") });
  if (answer.kind === "blocked") {
    core.log.info("photo.paste.blocked", { via: "menu" });
    core.overlays.showToast({ message: core.t("photo.paste.blocked"), kind: "info" });
    return;
  }
  if (answer.kind === "refused") {
    refusePastedSvg(core, answer.reason);
    return;
  }
  if (answer.kind === "empty") {
    core.log.info("photo.paste.nothing", { via: "menu" });
    core.overlays.showToast({ message: core.t("photo.paste.nothing"), kind: "info" });
    return;
  }
  core.log.info("photo.pasted", { via: "menu", type: answer.file.type });
  if (!offerPictureToClaim(answer.file)) await openDroppedPicture(core, answer.file);
}

/**
 * The program's intake for as long as the root lives: a dropped picture
 * goes to the screen that claims pictures (an active chart's editor);
 * other dropped files and unclaimed pasted pictures start a chart; a paste to a claimer without a
 * picture says so. A paste while a chart is open is left to the chart.
 */
export function installIntake(core: IntakeCore, target: Window = window): () => void {
  const releaseDrop = registerDropHandler((file) => {
    if (!(isPictureFile(file) && offerPictureToClaim(file))) void openDroppedPicture(core, file);
  });
  const removePaste = installPasteListener(target, {
    names: () => core.t("photo.paste.name"),
    onNothing: () => core.overlays.showToast({ message: core.t("photo.paste.nothing"), kind: "info" }),
    readClipboard: () => readPastedPicture(core),
    onUnclaimed: (file) => {
      if (core.documents.activeChart) return false;
      core.log.info("photo.pasted", { via: "keys", type: file.type });
      void openDroppedPicture(core, file);
      return true;
    },
  });
  return () => {
    releaseDrop();
    removePaste();
  };
}
