// Saving the finished look as one PNG or JPEG file: the place is picked
// first, then the piece is drawn in the picture worker, encoded (a PNG there
// too, a JPEG by a canvas) and written.
import type { Pattern } from "../../document";
import { clampJpegQuality, encodePicture, PICTURE_EXTENSIONS } from "../../render";
import { finishedLookCanvas, finishedLookPng } from "../finished-look/canvas";
import type { FinishedRunOptions } from "../finished-look/client";
import { FINISHED_PICTURE_CELL_PX, type FinishedLookDrawOptions } from "../finished-look/picture";
import { saveExportFile, type SaveExportOptions } from "./save";

export interface FinishedLookPictureOptions extends FinishedLookDrawOptions {
  readonly format?: "png" | "jpeg";
  /** JPEG quality, held to 0.5 … 0.98. */
  readonly quality?: number;
  /** Pixels a cell; 24 unless asked otherwise. */
  readonly cellPx?: number;
}

export interface FinishedPictureResult {
  readonly path: string;
  readonly downscaled: boolean;
  readonly format: "png" | "jpeg";
  readonly width: number;
  readonly height: number;
}

/** Null when the user dismissed the picker: nothing is drawn then. */
export async function saveFinishedLookPicture(
  save: SaveExportOptions,
  pattern: Pattern,
  options: FinishedLookPictureOptions = {},
  run: FinishedRunOptions = {},
): Promise<FinishedPictureResult | null> {
  const format = options.format ?? "png";
  let made: { width: number; height: number; downscaled: boolean } | null = null;
  const cellPx = options.cellPx ?? FINISHED_PICTURE_CELL_PX;
  const path = await saveExportFile(save, PICTURE_EXTENSIONS[format], async () => {
    if (format === "png") {
      const file = await finishedLookPng(pattern, cellPx, options, run);
      made = file;
      return file.bytes;
    }
    const picture = await finishedLookCanvas(pattern, format, cellPx, options, run);
    made = picture;
    return new Uint8Array(
      await (await encodePicture(picture.canvas, format, clampJpegQuality(options.quality))).arrayBuffer(),
    );
  });
  if (!path || !made) return null;
  const { width, height, downscaled } = made;
  return { path, format, width, height, downscaled };
}
