// The whole chart as the finished piece, as one picture: the renderer set up
// from the chart and its finished-look record, its size under the picture
// limits, and the export at a cell size. Pixel buffers only, so it runs the
// same in the picture worker.
import type { Rgb } from "../../base/vocabulary";
import type { Pattern } from "../../document";
import {
  FinishedLookRenderer,
  MAX_RGBA_PIXELS,
  MAX_RGBA_SIDE,
  type RenderSource,
  type RgbaPicture,
} from "../../render";
import {
  readFinishedLook,
  renderEdgeOf,
  resolveFinishedLookEdge,
  type FinishedEdgeKind,
  type FinishedLookExtension,
} from "./record";

export type FinishedBehind = "table" | "white" | "clear";

/** How the picture is drawn; absent fields come from the chart's finished-look record. */
export interface FinishedLookDrawOptions {
  readonly edge?: FinishedEdgeKind;
  readonly drape?: boolean;
  readonly behind?: FinishedBehind;
  /** The colour behind the piece, in place of the one `behind` names. */
  readonly ground?: Rgb;
}

/** Pixels a cell of a saved finished-look picture. */
export const FINISHED_PICTURE_CELL_PX = 24;
const TABLE: Rgb = { r: 236, g: 233, b: 227 };
const WHITE: Rgb = { r: 255, g: 255, b: 255 };

/**
 * What the finished look reads of a chart, as plain data: the grid, cells,
 * palette, craft, gauge, fabric and row stitch, and the finished-look record.
 * It crosses to a worker without the document's other records.
 */
export interface FinishedChart {
  readonly source: RenderSource;
  readonly record: FinishedLookExtension;
  readonly pattern: Pick<Pattern, "craft" | "palette">;
}

export function finishedChartOf(pattern: Pattern): FinishedChart {
  const rowStitch = pattern.instructions.rowStitch ?? "sc";
  return {
    source: {
      grid: pattern.grid,
      cells: pattern.cells,
      palette: pattern.palette,
      craft: pattern.craft,
      ...(pattern.gauge ? { gauge: pattern.gauge } : {}),
      ...(pattern.fabric ? { fabric: pattern.fabric } : {}),
      instructions: { rowStitch },
    },
    record: readFinishedLook(pattern),
    pattern: { craft: pattern.craft, palette: pattern.palette },
  };
}

/** The finished-look renderer of a chart: the edge and drape asked for or the record's, 3-pixel stitches at least. */
export function finishedLookRenderer(
  chart: FinishedChart,
  options: FinishedLookDrawOptions = {},
): FinishedLookRenderer {
  const edge = resolveFinishedLookEdge(chart.pattern as Pattern, chart.record, options.edge);
  return new FinishedLookRenderer(chart.source, {
    backdrop: options.ground ?? ((options.behind ?? "table") === "table" ? TABLE : WHITE),
    minStitchPx: 3,
    stitch: chart.source.instructions?.rowStitch ?? "sc",
    edge: renderEdgeOf(edge),
    drape: options.drape ?? chart.record.fabric,
  });
}

/** The picture at `cellPx` (smaller when past the limits or `maxSide`), transparent behind for "clear". */
export function renderFinishedLook(
  chart: FinishedChart,
  cellPx: number,
  options: FinishedLookDrawOptions & { readonly maxSide?: number } = {},
): { image: RgbaPicture; cellPx: number; downscaled: boolean } {
  const renderer = finishedLookRenderer(chart, options);
  const limits = options.maxSide ? { maxSide: options.maxSide, maxPixels: options.maxSide ** 2 } : {};
  return renderer.export({
    cellPx,
    ...limits,
    background: options.behind === "clear" ? "transparent" : "backdrop",
  });
}

/** The cell size under the picture limits: the asked size, or smaller so the picture stays under them. */
export function limitedCellPx(width: number, height: number, cellPx: number): number {
  if (width * height <= MAX_RGBA_PIXELS && width <= MAX_RGBA_SIDE && height <= MAX_RGBA_SIDE) return cellPx;
  const k = Math.min(Math.sqrt(MAX_RGBA_PIXELS / (width * height)), MAX_RGBA_SIDE / width, MAX_RGBA_SIDE / height);
  return cellPx * k * 0.995;
}

/** The saved picture's size: the piece at `cellPx`, measured again at a smaller cell when past the limits. */
export function finishedLookSize(
  chart: FinishedChart,
  options: FinishedLookDrawOptions = {},
  cellPx = FINISHED_PICTURE_CELL_PX,
): { width: number; height: number } {
  const renderer = finishedLookRenderer(chart, options);
  const first = renderer.pieceSize(cellPx);
  const fitted = limitedCellPx(first.width, first.height, cellPx);
  return fitted === cellPx ? first : renderer.pieceSize(fitted);
}

/**
 * How a finished-look picture is saved: while the redesign switch is off,
 * plain, flat and on white, as the editor shows it; with it, the chart's own
 * edge and drape on the table.
 */
export const finishedPictureOptions = (redesign: boolean): FinishedLookDrawOptions =>
  redesign ? {} : { edge: "plain", drape: false, behind: "white" };

/** What a JPEG can show behind the piece: it has no transparency, so "clear" becomes white. */
export const behindFor = (format: "png" | "jpeg", behind: FinishedBehind | undefined): FinishedBehind =>
  format === "jpeg" && behind === "clear" ? "white" : (behind ?? "table");
