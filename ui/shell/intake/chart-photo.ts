// Where photos and PDFs of printed charts go: to the start tab's chart-photo
// screen, through a one-slot hand-over the screen takes once.
import { MAX_PICTURE_FILE_BYTES } from "../../photo/intake";
import type { FilesGroup, PickedFile } from "../../base/services/types";
import { openChartPhoto, type IntakeCore } from "./open";
import type { ChartPhotoItem } from "./pending";

/** The files the chart-photo screen reads. */
export const CHART_PHOTO_EXTENSIONS: readonly string[] = ["jpg", "jpeg", "png", "heic", "heif", "pdf"];

/** A source's kind by its name: a PDF, else a photo. */
export const chartPhotoKind = (name: string): ChartPhotoItem["kind"] =>
  name.toLowerCase().endsWith(".pdf") ? "pdf" : "photo";

export type ChartPhotoCore = Pick<IntakeCore, "t" | "overlays"> & {
  readonly services: { readonly files: Pick<FilesGroup, "pickFile" | "stat" | "read"> };
};

class TooBig extends Error {}

/**
 * Reads a picked file as a chart source. A file over 100 MB, by its stat (a
 * failed stat is passed over) or by the bytes read, is told as a toast and
 * answers null; a failed read throws.
 */
export async function readChartPhotoFile(core: ChartPhotoCore, picked: PickedFile): Promise<ChartPhotoItem | null> {
  const { files } = core.services;
  try {
    const status = await files.stat(picked.path).catch(() => null);
    if (status && status.size > MAX_PICTURE_FILE_BYTES) throw new TooBig();
    const bytes = await files.read(picked.path);
    if (bytes.length > MAX_PICTURE_FILE_BYTES) throw new TooBig();
    return { kind: chartPhotoKind(picked.name), name: picked.name, bytes };
  } catch (error) {
    if (!(error instanceof TooBig)) throw error;
    core.overlays.showToast({
      message: core.t("chartPhoto.error.tooBigFile", { max: MAX_PICTURE_FILE_BYTES / 1_048_576 }),
      kind: "info",
    });
    return null;
  }
}

/** The chart-photo screen's file dialog: a photo or PDF read as a source, or null. */
export async function chooseChartPhotoFile(core: ChartPhotoCore): Promise<ChartPhotoItem | null> {
  const picked = await core.services.files.pickFile({
    title: core.t("chartPhoto.choose.title"),
    filterName: core.t("chartPhoto.choose.filter"),
    extensions: CHART_PHOTO_EXTENSIONS,
    allFilesName: core.t("shell.fileFilter.all"),
  });
  return picked ? readChartPhotoFile(core, picked) : null;
}

/** A PDF picked in the Open dialog goes to the chart-photo screen; a failed read is told as the general error. */
export async function openPdfForChart(
  core: ChartPhotoCore & Pick<IntakeCore, "documents">,
  picked: PickedFile,
): Promise<void> {
  let source: ChartPhotoItem | null;
  try {
    source = await readChartPhotoFile(core, picked);
  } catch {
    core.overlays.showToast({ message: core.t("error.unexpected"), kind: "info" });
    return;
  }
  if (source) openChartPhoto(core, source);
}
