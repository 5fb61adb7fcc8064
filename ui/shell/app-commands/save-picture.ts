// Saving the active chart as a PNG picture.
import { stripMnemonic } from "../commands";
import { ExportExtensionError } from "../../base/services/errors";
import type { Pattern } from "../../document";
import {
  exportStartFolder,
  FINISHED_REDESIGN_DEFAULT,
  finishedLookPng,
  finishedPictureOptions,
  watermarkPngFile,
  type FinishedLookDrawOptions,
} from "../../print";
import { loadPrintFonts } from "../../print/fonts/load";
import { brandWatermark } from "../../seller/brand/index";
import { encodePicture, renderChartPicture, type PictureOptions, type RenderSource } from "../../render";
import type { AppCommandsCore } from "./types";

const PICTURE_SIDE = 4096;
const MAX_CELL_PX = 24;
/** Cells at least this big get gridlines. */
const GRID_FROM_PX = 6;

/** The cell size that keeps the picture's larger side near 4096 pixels, between 1 and 24. */
export function pictureCellPx(cols: number, rows: number, cellAspect: number): number {
  return Math.max(1, Math.min(MAX_CELL_PX, PICTURE_SIDE / Math.max(cols * cellAspect, rows)));
}

/** Draws and encodes the picture; the program's is the renderer's blocks picture. */
export type DrawPicture = (source: RenderSource, options: PictureOptions) => Promise<Uint8Array>;

export const drawBlocksPicture: DrawPicture = async (source, options) => {
  const picture = renderChartPicture(source, options);
  const blob = await encodePicture(picture.canvas, "png");
  return new Uint8Array(await blob.arrayBuffer());
};

/** Draws and encodes the finished look's picture; the program's draws it in the picture worker. */
export type DrawFinishedPicture = (
  pattern: Pattern,
  cellPx: number,
  options: FinishedLookDrawOptions,
) => Promise<Uint8Array>;

export const drawFinishedLookPicture: DrawFinishedPicture = async (pattern, cellPx, options) =>
  (await finishedLookPng(pattern, cellPx, options)).bytes;

/** Whether the active chart's tab shows the finished look: the picture is then the finished piece. */
export const showsFinishedLook = (core: Pick<AppCommandsCore, "status" | "documents">): boolean => {
  const id = core.documents.activeChart?.id;
  return id !== undefined && core.status.getSnapshot().get(id)?.finishedLook === true;
};

type PictureCore = Pick<
  AppCommandsCore,
  "services" | "t" | "documents" | "overlays" | "log" | "status" | "settings" | "remoteConfig"
>;

export interface PictureDrawers {
  readonly draw?: DrawPicture | undefined;
  readonly drawFinished?: DrawFinishedPicture | undefined;
}

/**
 * Draws the active chart in blocks, or as the finished piece when its tab
 * shows the finished look (with the edge and drape the canvas shows: the
 * chart's own while the redesign switch is on, else plain and flat), asks
 * where to put the PNG and writes it.
 * Cancelling ends silently; a name with another extension ends with a toast
 * and writes nothing.
 */
export async function saveChartPicture(core: PictureCore, drawers: PictureDrawers = {}): Promise<void> {
  const chart = core.documents.activeChart;
  const pattern = chart?.doc?.pattern;
  if (!chart || !pattern) return;
  const { cols, rows, cellAspect } = pattern.grid;
  const cellPx = pictureCellPx(cols, rows, cellAspect);
  const finished = showsFinishedLook(core);
  const drawn = finished
    ? await (drawers.drawFinished ?? drawFinishedLookPicture)(
        pattern,
        cellPx,
        finishedPictureOptions(core.remoteConfig?.config.flags.finishedLook.redesign ?? FINISHED_REDESIGN_DEFAULT),
      )
    : await (drawers.draw ?? drawBlocksPicture)(pattern, { cellPx, mode: "blocks", showGrid: cellPx >= GRID_FROM_PX });
  const { bytes, mark } = await addBrandWatermark(core, drawn);

  const path = await pickTarget(core, chart.name, chart.path);
  if (!path) return;
  const { files } = core.services;
  await files.writeExport(path, bytes);

  const name = files.basename(path);
  const reveal = files.reveal;
  core.overlays.showToast({
    message: core.t(finished ? "toast.savedFinishedPicture" : "toast.savedFile", { name }),
    kind: "success",
    ...(reveal ? { action: { label: core.t("toast.show"), run: () => void reveal(path).catch(() => undefined) } } : {}),
  });
  core.log.info("chart.picture.saved", { cols, rows, mark: mark !== null, finished });
}

/**
 * The picture with the brand's watermark when the brand kit has it on and
 * something to show. A watermark that fails is logged and left off: the
 * picture is still saved.
 */
async function addBrandWatermark(
  core: PictureCore,
  png: Uint8Array,
): Promise<Awaited<ReturnType<typeof watermarkPngFile>>> {
  try {
    const watermark = await brandWatermark(core.settings.get().brand);
    if (!watermark) return { bytes: png, mark: null };
    return await watermarkPngFile(png, (await loadPrintFonts()).fonts, watermark);
  } catch (error) {
    core.log.warn("chart.picture.watermark.skipped", { error: String(error) });
    return { bytes: png, mark: null };
  }
}

async function pickTarget(core: PictureCore, tabName: string, chartPath: string | null): Promise<string | null> {
  const { files } = core.services;
  const title = stripMnemonic(core.t("cmd.savePicture"));
  const suggestedName = `${tabName}.png`;
  const defaultFolder = await exportStartFolder(files, chartPath);
  const filterName = core.t("shell.fileFilter.png");
  try {
    return await files.pickExportLocation({
      kind: "png",
      title,
      suggestedName,
      filterName,
      ...(defaultFolder ? { defaultFolder } : {}),
    });
  } catch (error) {
    if (!(error instanceof ExportExtensionError)) throw error;
    core.overlays.showToast({ message: core.t("print.error.extension", { ext: "png" }) });
    return null;
  }
}
