// How a chart lies in its frame: turned (rows across), mirrored across or
// down. The frame counts columns x from its left and rows y down from its
// top; an orientation tells which chart cell sits at each frame position.
import type { ConstructionFold } from "../../document";
import type { PieceChart, Fraction } from "./types";

export interface Orientation {
  readonly transpose: boolean;
  readonly flipX: boolean;
  readonly flipY: boolean;
}

/** The eight orientations in the order they are tried: transpose, then flipY, then flipX, each false first. */
export const ORIENTATIONS: readonly Orientation[] = [false, true].flatMap((transpose) =>
  [false, true].flatMap((flipY) => [false, true].map((flipX) => ({ transpose, flipX, flipY }))),
);

export const IDENTITY: Orientation = ORIENTATIONS[0];

export const flagsSet = (o: Orientation): number => Number(o.transpose) + Number(o.flipX) + Number(o.flipY);

/** A chart as an orientation lays it: `cols` × `rows` frame positions, each naming one chart cell. */
export class LaidChart {
  /** Frame columns and rows: the chart's, swapped when turned. */
  readonly cols: number;
  readonly rows: number;

  constructor(
    readonly chart: PieceChart,
    readonly orientation: Orientation,
  ) {
    this.cols = orientation.transpose ? chart.rows : chart.cols;
    this.rows = orientation.transpose ? chart.cols : chart.rows;
  }

  /** The index into the chart's cells of frame position (x, y). */
  cellAt(x: number, y: number): number {
    const { transpose, flipX, flipY } = this.orientation;
    const a = flipX ? this.cols - 1 - x : x;
    const b = flipY ? this.rows - 1 - y : y;
    return transpose ? a * this.chart.cols + b : b * this.chart.cols + a;
  }

  /** Whether the chart works a stitch at frame position (x, y). */
  stitched(x: number, y: number): boolean {
    return this.chart.place[this.cellAt(x, y)] === 1;
  }
}

/**
 * The orientation a chart lies in by its own construction: a band's rails
 * along its rows turn it, a reversed rail mirrors it across, rails starting
 * at the bottom mirror it down; a chart without a direction is turned when
 * it is taller than wide.
 */
export function naturalOrientation(chart: PieceChart): Orientation {
  const direction = chart.constructionDirection;
  if (!direction) {
    return { transpose: chart.rows * chart.stitchH > chart.cols * chart.stitchW, flipX: false, flipY: false };
  }
  const transpose =
    direction.railAxis !== undefined
      ? direction.railAxis === "rows"
      : direction.kind === "sidewaysBand" && direction.bandAxis === "vertical";
  return { transpose, flipX: direction.railReverse === true, flipY: direction.railStart === "bottom" };
}

/** A range [start, end) of frame columns or rows. */
type LineRange = readonly [start: number, end: number];

/** A fraction of `count` lines as a range, rounded (halves up) and clamped to 0 ≤ start ≤ end ≤ count. */
function fractionRange(fraction: Fraction, count: number): LineRange {
  const start = Math.min(count, Math.max(0, Math.round(fraction[0] * count)));
  return [start, Math.min(count, Math.max(start, Math.round(fraction[1] * count)))];
}

/** The chart lines of one axis a fold leaves showing, as frame lines of that axis under the orientation. */
function foldRange(fold: ConstructionFold, length: number, mirrored: boolean): LineRange {
  const k = Math.min(length, Math.max(0, Math.round(length * fold.at)));
  const [start, end] = fold.visible === "first" ? [0, k] : [k, length];
  return mirrored ? [length - end, length - start] : [start, end];
}

/**
 * The frame columns and rows a placement uses: the region's slices, else
 * the part a fold leaves showing, else all of them.
 */
export function usedLines(
  laid: LaidChart,
  slice: Fraction | undefined,
  depthSlice: Fraction | undefined,
): { readonly columns: LineRange; readonly rows: LineRange } {
  const { transpose, flipX, flipY } = laid.orientation;
  const fold = laid.chart.constructionDirection?.fold;
  // The fold's axis names chart lines; a turned chart shows its columns as frame rows.
  const foldAcross = fold && (fold.axis === "columns") !== transpose ? fold : undefined;
  const foldDown = fold && !foldAcross ? fold : undefined;
  const columns = slice
    ? fractionRange(slice, laid.cols)
    : foldAcross
      ? foldRange(foldAcross, laid.cols, flipX)
      : ([0, laid.cols] as const);
  const rows = depthSlice
    ? fractionRange(depthSlice, laid.rows)
    : foldDown
      ? foldRange(foldDown, laid.rows, flipY)
      : ([0, laid.rows] as const);
  return { columns, rows };
}
