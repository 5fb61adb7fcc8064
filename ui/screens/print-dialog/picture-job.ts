// Saving the chart as one picture from the print dialog: the place is picked
// first, then the poster picture is drawn, encoded and written.
import { ExportExtensionError } from "../../base/services/errors";
import {
  exportChartPicture,
  FINISHED_REDESIGN_DEFAULT,
  finishedPictureOptions,
  JobCancelled,
  saveFinishedLookPicture,
  type PictureWatermark,
  type PrintDocumentRequest,
} from "../../print";
import { pictureSizes, PICTURE_EXTENSIONS, type PictureFormat } from "../../render";
import type { PdfExportContext } from "./export-job";

export type PictureSize = keyof typeof pictureSizes;

export interface PictureChoice {
  /** The chart in colour blocks, or the finished piece. */
  readonly look: "chart" | "finished";
  readonly size: PictureSize;
  readonly format: PictureFormat;
}

export type PictureOutcome =
  | { readonly kind: "saved"; readonly path: string; readonly note: string | null; readonly finished: boolean }
  | { readonly kind: "dismissed" }
  | { readonly kind: "cancelled" }
  | { readonly kind: "failed"; readonly message: string };

export interface PictureJobOptions {
  /** The brand's watermark, none when it is off. */
  readonly watermark?: PictureWatermark | null;
  readonly signal?: AbortSignal;
  /** The remote switch `finishedLook.redesign`: the finished piece keeps the chart's edge and drape. */
  readonly redesign?: boolean;
}

/**
 * Saves the chart picture and says how it ended: the saved path with the
 * note the toast adds (a JPEG is lossy, a picture too large for one canvas
 * was drawn with smaller cells), a quiet dismissal, or a failure's message.
 */
export async function exportPicture(
  ctx: PdfExportContext,
  request: PrintDocumentRequest,
  choice: PictureChoice,
  { watermark = null, signal, redesign = FINISHED_REDESIGN_DEFAULT }: PictureJobOptions = {},
): Promise<PictureOutcome> {
  const { files, t } = ctx;
  const jpeg = choice.format === "jpeg";
  const finished = choice.look === "finished";
  const save = {
    files,
    title: t(jpeg ? "print.action.saveJpeg" : "print.action.savePicture").replace(/…$/, ""),
    suggestedName: `${ctx.tabName}.${PICTURE_EXTENSIONS[choice.format]}`,
    filterName: t(jpeg ? "print.fileFilter.jpeg" : "print.fileFilter.png"),
    ...(ctx.tabPath ? { defaultFolder: files.dirname(ctx.tabPath) } : {}),
  };
  try {
    const result = finished
      ? await saveFinishedLookPicture(
          save,
          request.pattern,
          {
            format: choice.format,
            ...finishedPictureOptions(redesign),
            ...(watermark ? { watermark: { settings: watermark, fonts: request.fonts } } : {}),
          },
          signal ? { signal } : {},
        )
      : await exportChartPicture(request, save, {
          format: choice.format,
          cellPx: pictureSizes[choice.size],
          watermark,
        });
    if (!result) return { kind: "dismissed" };
    ctx.log.info("print.picture.saved", {
      format: choice.format,
      columns: request.pattern.grid.cols,
      rows: request.pattern.grid.rows,
      downscaled: result.downscaled,
      watermarked: result.mark !== null,
      mark: result.mark,
    });
    const note = jpeg
      ? t(result.downscaled ? "print.done.jpegDownscaled.note" : "print.done.jpeg.note")
      : result.downscaled
        ? t("print.done.pngDownscaled.note")
        : null;
    return { kind: "saved", path: result.path, note, finished };
  } catch (error) {
    if (error instanceof JobCancelled) return { kind: "cancelled" };
    if (error instanceof ExportExtensionError)
      return { kind: "failed", message: t("print.error.extension", { ext: PICTURE_EXTENSIONS[choice.format] }) };
    ctx.log.warn("print.picture.failed", { error: String(error) });
    return { kind: "failed", message: t("print.error.save") };
  }
}
