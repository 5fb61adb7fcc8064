// The whole chart as one picture: a poster page holding every cell with its
// numbers, rendered at a cell size in pixels and written as PNG or JPEG.
import {
  defaultCanvasFactory,
  encodePicture,
  getContext2d,
  PICTURE_EXTENSIONS,
  type AnyCanvas,
  type CanvasFactory,
  type PictureFormat,
  type WatermarkUse,
} from "../../render";
import { buildPrintDocument, type PrintDocumentRequest } from "../builder/build-document";
import { PrintCanvasTarget } from "../canvas/canvas-target";
import type { ChartPage } from "../pages/chart/types";
import type { ChartPrintDocument } from "../pages/document";
import { INK_COLORS } from "../core/ink";
import { paginateChart } from "../pages/chart/pagination";
import { renderPrintPage } from "../painter/paint";
import { drawTextRun, measureText, wrapText } from "../text/print-text";
import { saveExportFile, type SaveExportOptions } from "./save";
import { paintPictureWatermark, type PictureWatermark } from "./watermark";

/** Page units per cell row; a cell is 10 × its aspect wide. */
const CELL = 10;
const MARGIN = 8;
const CHART_TOP = 19;
const NUMBER_SIZE = 6;
const MOSAIC_MIN_WIDTH = 240;
const NOTE = { size: 8, leading: 11, gap: 16 } as const;
const MOSAIC = new Set(["mosaicOverlay", "mosaicInset"]);

export const POSTER_LIMITS = { cellPx: 24, maxPixels: 16_777_216, maxSide: 16_384 } as const;

export interface PosterLayout {
  readonly doc: ChartPrintDocument;
  /** Height of the chart band; mosaic notes go below it. */
  readonly bandHeight: number;
  readonly notes: readonly string[];
}

/**
 * The poster document of a chart: one page of kind "poster" as wide as the
 * chart and its number gutters, the whole chart as one tile, no band, key
 * or references. Mosaic crafts add their disclosure below the chart.
 */
export function posterLayout(request: PrintDocumentRequest): PosterLayout | null {
  const off = {
    ...request.settings.sections,
    cover: false,
    materials: false,
    chart: false,
    instructions: false,
    terms: false,
  };
  const base = buildPrintDocument({ ...request, settings: { ...request.settings, sections: off } });
  const { cols, rows, cellAspect } = base.pattern.grid;
  if (cols <= 0 || rows <= 0) return null;
  const cellW = CELL * (Number.isFinite(cellAspect) && cellAspect > 0 ? cellAspect : 1);
  const rowGutter = measureText(base.fonts, "mono", NUMBER_SIZE, "0".repeat(String(Math.max(rows, cols)).length)) + 6;
  const mosaic = MOSAIC.has(base.pattern.craft);
  const width = Math.max(cols * cellW + 2 * (rowGutter + MARGIN), mosaic ? MOSAIC_MIN_WIDTH : 0);
  const bandHeight = rows * CELL + 38;
  const notes = mosaic
    ? [base.wording.mosaicDisclosure, base.wording.mosaicConventions].flatMap((text) =>
        wrapText(base.fonts, "sans", NOTE.size, text, width - 2 * MARGIN),
      )
    : [];
  const height = bandHeight + (notes.length > 0 ? NOTE.gap + notes.length * NOTE.leading : 0);
  const area = { x: (width - cols * cellW) / 2, y: CHART_TOP, w: cols * cellW, h: rows * CELL };
  const pagination = paginateChart({
    cols,
    rows,
    cellAspect,
    ...(base.pattern.grid.offset ? { offset: base.pattern.grid.offset } : {}),
    areaWidth: area.w + 1e-6,
    areaHeight: area.h + 1e-6,
    sizing: "fitPage",
    cellMm: base.settings.cellMm,
    colsPerPage: cols,
    overlap: 0,
    rowsBottomUp: base.rowsBottomUp,
    colsRightToLeft: base.colsRightToLeft,
  });
  const chart = {
    bandHeight: 0,
    numberSize: NUMBER_SIZE,
    rowGutter,
    colGutter: 11,
    keyStripHeight: 0,
    keyItemsPerRow: 0,
    refsHeight: 0,
    pieceBand: 0,
    area,
  };
  const page = {
    kind: "poster",
    tile: pagination.tiles[0],
    sheet: 1,
    sheets: 1,
    style: base.chartMode,
    tag: "",
    lede: "",
    refs: [],
  } as ChartPage | { kind: "poster" };
  const doc = {
    ...base,
    width,
    height,
    margin: 0,
    content: { x: MARGIN, y: MARGIN, w: width - 2 * MARGIN, h: height - 2 * MARGIN },
    pagination,
    chart,
    pages: [page],
  } as ChartPrintDocument;
  return { doc, bandHeight, notes };
}

/** Pixels per page unit for a cell size, lowered to stay within the canvas limits; `downscaled` says when it was. */
export function posterScale(
  width: number,
  height: number,
  cellPx: number,
  limits: { maxPixels: number; maxSide: number } = POSTER_LIMITS,
): { scale: number; downscaled: boolean } {
  const wanted = cellPx / CELL;
  const largest =
    Math.min(Math.sqrt(limits.maxPixels / (width * height)), limits.maxSide / width, limits.maxSide / height) * 0.999;
  return wanted > largest ? { scale: largest, downscaled: true } : { scale: wanted, downscaled: false };
}

export interface PosterOptions {
  readonly cellPx?: number;
  readonly maxPixels?: number;
  readonly maxSide?: number;
  readonly canvasFactory?: CanvasFactory;
}

/** The chart's poster picture on a canvas, or null for a chart without cells. */
export function renderPosterPicture(
  request: PrintDocumentRequest,
  options: PosterOptions = {},
): { canvas: AnyCanvas; width: number; height: number; downscaled: boolean } | null {
  const layout = posterLayout(request);
  if (!layout) return null;
  const { doc, bandHeight, notes } = layout;
  const limits = {
    maxPixels: options.maxPixels ?? POSTER_LIMITS.maxPixels,
    maxSide: options.maxSide ?? POSTER_LIMITS.maxSide,
  };
  const { scale, downscaled } = posterScale(doc.width, doc.height, options.cellPx ?? POSTER_LIMITS.cellPx, limits);
  const factory = options.canvasFactory ?? defaultCanvasFactory;
  const canvas = renderPrintPage(doc, 0, { scale, canvasFactory: factory });
  if (notes.length > 0) {
    const target = new PrintCanvasTarget(getContext2d(canvas), doc.fonts, { scale, canvasFactory: factory });
    target.line(MARGIN, bandHeight, doc.width - MARGIN, bandHeight, INK_COLORS.rule, 0.5);
    notes.forEach((line, i) =>
      drawTextRun(
        target,
        doc.fonts,
        line,
        MARGIN,
        bandHeight + NOTE.gap + NOTE.leading * i,
        "sans",
        NOTE.size,
        INK_COLORS.ink,
      ),
    );
  }
  return { canvas, width: canvas.width, height: canvas.height, downscaled };
}

export interface ChartPictureResult {
  readonly path: string;
  readonly format: PictureFormat;
  readonly width: number;
  readonly height: number;
  readonly downscaled: boolean;
  /** The watermark drawn on it, or null. */
  readonly mark: WatermarkUse | null;
}

/**
 * Saves the chart's poster picture: the place is picked first, then the
 * picture is drawn, watermarked when a watermark is given, encoded (PNG, or
 * JPEG at the quality) and written. Null when the place picker was dismissed.
 */
export async function exportChartPicture(
  request: PrintDocumentRequest,
  save: SaveExportOptions,
  options: {
    readonly format?: PictureFormat;
    readonly quality?: number;
    readonly watermark?: PictureWatermark | null;
  } & PosterOptions = {},
): Promise<ChartPictureResult | null> {
  const format = options.format ?? "png";
  let made: Omit<ChartPictureResult, "path" | "format"> | null = null;
  const path = await saveExportFile(save, PICTURE_EXTENSIONS[format], async () => {
    const poster = renderPosterPicture(request, options);
    if (!poster) throw new Error("The chart has no cells to draw.");
    const { canvas, width, height, downscaled } = poster;
    const mark = options.watermark
      ? paintPictureWatermark(canvas, width, height, request.fonts, options.watermark)
      : null;
    made = { width, height, downscaled, mark };
    return new Uint8Array(await (await encodePicture(canvas, format, options.quality)).arrayBuffer());
  });
  if (!path || !made) return null;
  return { path, format, ...(made as Omit<ChartPictureResult, "path" | "format">) };
}
