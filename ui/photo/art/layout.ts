/** Chart size of a piece of art and its finished size. */
import type { Craft } from "../../base/vocabulary";
import { ChartLimits, defaultGaugeByCraft, finishedInches, type Gauge } from "../../document";
import { PhotoInputError } from "../errors";
import { colsForRows, fitPlace, rowsForCols } from "../picture/geometry";
import type { PixelRect, Place } from "../types";

export interface ArtLayout {
  readonly cols: number;
  readonly rows: number;
  readonly place: Place | null;
}

function checkSide(side: "width" | "height", value: number): void {
  if (!(Number.isInteger(value) && value >= 1 && value <= ChartLimits.maxCols)) {
    throw new PhotoInputError("art", `${side} must be an integer 1..2000 (got ${String(value)}).`);
  }
}

/**
 * Both sides given: that size, with the art letterboxed when its shape
 * differs; one side: the other follows the art's shape.
 */
export function artLayout(
  bounds: PixelRect,
  cellAspect: number,
  size: { readonly width?: number; readonly height?: number },
): ArtLayout {
  const { width, height } = size;
  if (width !== undefined) checkSide("width", width);
  if (height !== undefined) checkSide("height", height);
  if (width !== undefined && height !== undefined) {
    return { cols: width, rows: height, place: fitPlace(width, height, bounds.width, bounds.height, cellAspect) };
  }
  if (width !== undefined)
    return { cols: width, rows: rowsForCols(width, bounds.width, bounds.height, cellAspect), place: null };
  if (height !== undefined)
    return { cols: colsForRows(height, bounds.width, bounds.height, cellAspect), rows: height, place: null };
  throw new PhotoInputError("art", "artLayout needs a width, a height, or both.");
}

export interface FinishedSize {
  readonly widthIn: number;
  readonly heightIn: number;
  readonly widthCm: number;
  readonly heightCm: number;
  /** `fabric` (cross stitch), `gauge` (the chart's own) or `typical` (the craft's usual gauge). */
  readonly basis: "fabric" | "gauge" | "typical";
}

const CM_PER_INCH = 2.54;
const GAUGE_FIELDS = ["stitchesPer4in", "rowsPer4in", "cellStitches", "cellRows"] as const;

/** The size of the worked piece: by fabric count for cross stitch, else by gauge. */
export function finishedSize(
  craft: Craft,
  cols: number,
  rows: number,
  options: { gauge?: Gauge; fabricCount?: number },
): FinishedSize {
  const sized = (widthIn: number, heightIn: number, basis: FinishedSize["basis"]): FinishedSize => ({
    widthIn,
    heightIn,
    widthCm: widthIn * CM_PER_INCH,
    heightCm: heightIn * CM_PER_INCH,
    basis,
  });
  if (craft === "crossStitch") {
    const count = options.fabricCount ?? 14;
    return sized(cols / count, rows / count, "fabric");
  }
  const gauge = options.gauge ?? defaultGaugeByCraft(craft)!;
  for (const field of GAUGE_FIELDS) {
    const value = gauge[field];
    if (!(Number.isFinite(value) && value > 0))
      throw new PhotoInputError("art", `Gauge ${field} must be > 0 (got ${String(value)}).`);
  }
  const { widthIn, heightIn } = finishedInches(cols, rows, gauge);
  return sized(widthIn, heightIn, options.gauge ? "gauge" : "typical");
}
