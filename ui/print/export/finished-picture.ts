// Saving the finished look as one PNG or JPEG file: the place is picked
// first, then the piece is drawn in the picture worker, encoded (a PNG there
// too, a JPEG by a canvas) and written.
import type { Pattern } from "../../document";
import { encodePicture, PICTURE_EXTENSIONS, type WatermarkUse } from "../../render";
import type { PrintFontSet } from "../fonts/print-fonts";
import { finishedLookCanvas, finishedLookPng } from "../finished-look/canvas";
import type { FinishedRunOptions } from "../finished-look/client";
import { FINISHED_PICTURE_CELL_PX, type FinishedLookDrawOptions } from "../finished-look/picture";
import { saveExportFile, type SaveExportOptions } from "./save";
import { paintPictureWatermark, type PictureWatermark } from "./watermark";

export interface FinishedLookPictureOptions extends FinishedLookDrawOptions {
  readonly format?: "png" | "jpeg";
  /** JPEG quality, held to 0.5 … 0.98. */
  readonly quality?: number;
  /** Pixels a cell; 24 unless asked otherwise. */
  readonly cellPx?: number;
  /** The brand's watermark and the fonts its name is set in. */
  readonly watermark?: { readonly settings: PictureWatermark; readonly fonts: PrintFontSet } | null;
}

export interface FinishedPictureResult {
  readonly path: string;
  readonly downscaled: boolean;
  readonly format: "png" | "jpeg";
  readonly width: number;
  readonly height: number;
  /** The watermark drawn on it, or null. */
  readonly mark: WatermarkUse | null;
}

/** Null when the user dismissed the picker: nothing is drawn then. */
export async function saveFinishedLookPicture(
  save: SaveExportOptions,
  pattern: Pattern,
  options: FinishedLookPictureOptions = {},
  run: FinishedRunOptions = {},
): Promise<FinishedPictureResult | null> {
  const format = options.format ?? "png";
  let made: Omit<FinishedPictureResult, "path" | "format"> | null = null;
  const cellPx = options.cellPx ?? FINISHED_PICTURE_CELL_PX;
  const { watermark } = options;
  const path = await saveExportFile(save, PICTURE_EXTENSIONS[format], async () => {
    // An unmarked PNG comes encoded from the picture worker; anything else is finished on a canvas here.
    if (format === "png" && !watermark) {
      const file = await finishedLookPng(pattern, cellPx, options, run);
      made = { width: file.width, height: file.height, downscaled: file.downscaled, mark: null };
      return file.bytes;
    }
    const { canvas, width, height, downscaled } = await finishedLookCanvas(pattern, format, cellPx, options, run);
    const mark = watermark ? paintPictureWatermark(canvas, width, height, watermark.fonts, watermark.settings) : null;
    made = { width, height, downscaled, mark };
    return new Uint8Array(await (await encodePicture(canvas, format, options.quality)).arrayBuffer());
  });
  if (!path || !made) return null;
  return { path, format, ...(made as Omit<FinishedPictureResult, "path" | "format">) };
}
