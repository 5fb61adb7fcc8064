// A copy of a chart at another stitch count: the design scaled by one factor
// and centred on a background of the wanted size ("stretch"), or kept at its
// own size with background around it ("pad"). Pure: the chart given is not
// changed.
import {
  ChartLimits,
  flattenedCells,
  gridForCraft,
  LAYERS_KEY,
  FRACTIONAL_KEY,
  BACKSTITCH_KEY,
  LETTERING_KEY,
  NO_STITCH_KEY,
  letteringNoteCopy,
  type Pattern,
} from "../../document";
import { chartYardage } from "../../yarn";
import type { Placement } from "./placement";
import { carryRecords, type TextOptions, type TextReport } from "./records";
import { thinShare } from "./resample";
import { checkChartRows, type RowCheck } from "./rows";

export interface ResizeTarget {
  readonly cols: number;
  readonly rows: number;
}

export interface ResizeOptions extends TextOptions {
  readonly fit?: "stretch" | "pad";
  /** The palette key filled around the design; 0, none, by default. */
  readonly background?: number;
  /** Above this share of thin detail the result warns that detail may be lost. */
  readonly detailWarnShare?: number;
  /** The time written as the new chart's `updatedAt`. */
  readonly now?: Date;
}

export interface ResizeResult {
  readonly pattern: Pattern;
  /** The factor the design was scaled by; 1 for "pad". */
  readonly scale: number;
  /** The design's top-left cell. */
  readonly offset: { readonly col: number; readonly row: number };
  readonly design: { readonly cols: number; readonly rows: number };
  /** "pad" was asked for a target smaller than the chart, and the design was stretched instead. */
  readonly padTooSmall: boolean;
  readonly text: readonly TextReport[];
  readonly detailAtRisk: boolean;
  readonly thinShare: number;
  readonly yarn: {
    /** Stitched cells of the new chart by key. */
    readonly cells: ReadonlyMap<number, number>;
    readonly totalCells: number;
    /** The new chart's stitched cells over the old one's; 0 when the old has none. */
    readonly ratio: number;
    readonly estimate?: ReturnType<typeof chartYardage>;
  };
  readonly rows: RowCheck;
}

/**
 * Records rebuilt for the new grid; every other record is copied (the
 * lettering kept for editing is then replaced by its carried form when it
 * can be read, and stays as it was, unread, when it cannot).
 */
const REBUILT = new Set([LAYERS_KEY, FRACTIONAL_KEY, BACKSTITCH_KEY, LETTERING_KEY, NO_STITCH_KEY]);

const DEFAULT_DETAIL_WARN_SHARE = 0.02;

/** A target side as a cell count: rounded, at least 1, never past the chart limit. */
function targetSide(value: number, limit: number): number {
  if (!Number.isFinite(value)) throw new RangeError("Target size must be a number");
  const side = Math.max(1, Math.round(value));
  if (side > limit) throw new RangeError(`Target is larger than ${ChartLimits.maxCols} × ${ChartLimits.maxRows}`);
  return side;
}

/** Where the design lies on a grid of `cols` × `rows` and by how much it is scaled. */
function placementFor(chart: Pattern, cols: number, rows: number, fit: "stretch" | "pad"): Placement {
  const scale = fit === "pad" ? 1 : Math.min(cols / chart.grid.cols, rows / chart.grid.rows);
  const designCols = Math.min(cols, Math.max(1, Math.round(chart.grid.cols * scale)));
  const designRows = Math.min(rows, Math.max(1, Math.round(chart.grid.rows * scale)));
  return {
    cols,
    rows,
    col: Math.floor((cols - designCols) / 2),
    row: Math.floor((rows - designRows) / 2),
    designCols,
    designRows,
    scale,
    factorCols: designCols / chart.grid.cols,
    factorRows: designRows / chart.grid.rows,
  };
}

function stitchedCounts(cells: Uint16Array): { counts: Map<number, number>; total: number } {
  const counts = new Map<number, number>();
  let total = 0;
  for (const key of cells) {
    if (key === 0) continue;
    counts.set(key, (counts.get(key) ?? 0) + 1);
    total++;
  }
  return { counts, total };
}

/**
 * The chart at `target` cells: its design resampled (lettering kept legible),
 * every record that holds cell positions carried to the new grid, the other
 * records copied; with what fine detail may be lost, which letterings are
 * too small, how the yarn changes and whether the written rows check out.
 * A target beyond the chart limit is refused with a range error.
 */
export function resizeChart(chart: Pattern, target: ResizeTarget, options: ResizeOptions = {}): ResizeResult {
  const cols = targetSide(target.cols, ChartLimits.maxCols);
  const rows = targetSide(target.rows, ChartLimits.maxRows);
  const padTooSmall = options.fit === "pad" && (cols < chart.grid.cols || rows < chart.grid.rows);
  const placement = placementFor(chart, cols, rows, options.fit === "pad" && !padTooSmall ? "pad" : "stretch");
  // The records are read from a copy of the chart's own: reading installs
  // decoded records, and the copy's stored forms make the new chart's.
  const source = structuredClone(chart);
  const extensions: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(source.extensions)) if (!REBUILT.has(key)) extensions[key] = value;
  const shell: Pattern = {
    ...source,
    meta: { ...source.meta, updatedAt: (options.now ?? new Date()).toISOString() },
    grid: gridForCraft(source.craft, cols, rows, source.gauge),
    cells: new Uint16Array(0),
    extensions,
  };
  const design = flattenedCells(source);
  const protect = letteringNoteCopy(source).mask(source.grid.cols, source.grid.rows);
  const carried = carryRecords(
    source,
    shell,
    placement,
    { cells: design, background: options.background ?? 0, protect },
    options,
  );
  const pattern: Pattern = { ...shell, cells: carried.cells };

  const share = thinShare(design, source.grid.cols, source.grid.rows, placement.designCols, placement.designRows);
  const now = stitchedCounts(pattern.cells);
  const before = stitchedCounts(chart.cells).total;
  const estimate = chartYardage(pattern);
  return {
    pattern,
    scale: placement.scale,
    offset: { col: placement.col, row: placement.row },
    design: { cols: placement.designCols, rows: placement.designRows },
    padTooSmall,
    text: carried.text,
    detailAtRisk: share > (options.detailWarnShare ?? DEFAULT_DETAIL_WARN_SHARE),
    thinShare: share,
    yarn: {
      cells: now.counts,
      totalCells: now.total,
      ratio: before === 0 ? 0 : now.total / before,
      ...(estimate ? { estimate } : {}),
    },
    rows: checkChartRows(pattern),
  };
}
