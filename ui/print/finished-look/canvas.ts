// Finished-look pictures on canvases: the saved picture at 24 pixels a cell
// and the print dialog's preview, both drawn off the interface thread.
import type { Pattern } from "../../document";
import { defaultCanvasFactory, encodePicture, getContext2d, type AnyCanvas } from "../../render";
import { drawFinishedPicture, type FinishedRunOptions } from "./client";
import type { FinishedPictureReply } from "./protocol";
import { behindFor, FINISHED_PICTURE_CELL_PX, finishedChartOf, type FinishedLookDrawOptions } from "./picture";

export interface FinishedLookCanvas {
  readonly canvas: AnyCanvas;
  readonly width: number;
  readonly height: number;
  readonly downscaled: boolean;
}

/** A picture's file with its size. */
export interface FinishedLookFile {
  readonly bytes: Uint8Array;
  readonly width: number;
  readonly height: number;
  readonly downscaled: boolean;
}

async function canvasOf(
  pattern: Pattern,
  cellPx: number,
  options: FinishedLookDrawOptions & { readonly maxSide?: number },
  run: FinishedRunOptions,
): Promise<FinishedLookCanvas> {
  return canvasOfPicture(await drawFinishedPicture({ chart: finishedChartOf(pattern), cellPx, options }, run));
}

function canvasOfPicture(picture: Extract<FinishedPictureReply, { ok: true }>): FinishedLookCanvas {
  const canvas = defaultCanvasFactory.create(picture.width, picture.height);
  getContext2d(canvas).putImageData(new ImageData(picture.data as ImageDataArray, picture.width, picture.height), 0, 0);
  return { canvas, width: picture.width, height: picture.height, downscaled: picture.downscaled };
}

/** The whole piece at `cellPx` (smaller past the picture limits); a JPEG asked for with "clear" behind gets white. */
export function finishedLookCanvas(
  pattern: Pattern,
  format: "png" | "jpeg",
  cellPx = FINISHED_PICTURE_CELL_PX,
  options: FinishedLookDrawOptions = {},
  run: FinishedRunOptions = {},
): Promise<FinishedLookCanvas> {
  return canvasOf(pattern, cellPx, { ...options, behind: behindFor(format, options.behind) }, run);
}

/**
 * The whole piece's PNG file at `cellPx` ("clear" stays clear), encoded by
 * the picture worker; drawn on this thread (no workers) a canvas encodes it.
 */
export async function finishedLookPng(
  pattern: Pattern,
  cellPx = FINISHED_PICTURE_CELL_PX,
  options: FinishedLookDrawOptions = {},
  run: FinishedRunOptions = {},
): Promise<FinishedLookFile> {
  const picture = await drawFinishedPicture(
    {
      chart: finishedChartOf(pattern),
      cellPx,
      options: { ...options, behind: behindFor("png", options.behind) },
      png: true,
    },
    run,
  );
  const { width, height, downscaled } = picture;
  if (picture.png) return { bytes: picture.png, width, height, downscaled };
  const blob = await encodePicture(canvasOfPicture(picture).canvas, "png");
  return { bytes: new Uint8Array(await blob.arrayBuffer()), width, height, downscaled };
}

/** Longest side of the print dialog's finished-look preview. */
export const FINISHED_PREVIEW_SIDE = 1500;

/** The preview's cell size: the chart's larger side near 1100 pixels, 1 to 24 pixels a cell. */
export function previewCellPx(pattern: Pattern): number {
  const { cols, rows, cellAspect } = pattern.grid;
  return Math.max(1, Math.min(24, 1100 / Math.max(1, cols * cellAspect, rows)));
}

/** The preview picture of the piece, at most 1500 pixels a side. */
export function renderFinishedLookPreview(
  pattern: Pattern,
  options: FinishedLookDrawOptions,
  run: FinishedRunOptions = {},
): Promise<FinishedLookCanvas> {
  return canvasOf(pattern, previewCellPx(pattern), { ...options, maxSide: FINISHED_PREVIEW_SIDE }, run);
}
