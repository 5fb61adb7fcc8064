import type { Craft, GridOffset } from "../../../base/vocabulary";
import type { Pattern, StartCorner } from "../../../document";
import { MM_TO_PT } from "../../settings/geometry";
import type { ChartMode, Sizing } from "../../settings/print-settings";

/** Below this cell size (points) symbols are not printed. */
export const MIN_SYMBOL_CELL_PT = 4.5;
/** The smallest cell of filled chart pages, in millimetres. */
export const MIN_FILLED_CELL_MM = 2.5;
const EPS = 1e-9;
const MIN_CELL_PT = 0.01;

export interface PaginationRequest {
  readonly cols: number;
  readonly rows: number;
  /** Cell width over height; anything not finite and above 0 counts as 1. */
  readonly cellAspect: number;
  readonly areaWidth: number;
  readonly areaHeight: number;
  readonly sizing: Sizing;
  readonly cellMm: number;
  readonly colsPerPage: number;
  readonly overlap: number;
  readonly offset?: GridOffset;
  readonly rowsBottomUp: boolean;
  readonly colsRightToLeft: boolean;
}

/** One cut along one axis; `bandLow`/`bandHigh` count the cells repeated from the neighbour. */
export interface PageBand {
  readonly start: number;
  readonly count: number;
  readonly bandLow: number;
  readonly bandHigh: number;
}

/** One chart page's rectangle of cells, in storage order (row 0 at the top, column 0 at the left). */
export interface ChartTile {
  readonly index: number;
  readonly pageRow: number;
  readonly pageCol: number;
  readonly col: number;
  readonly row: number;
  readonly cols: number;
  readonly rows: number;
  readonly bandLeft: number;
  readonly bandRight: number;
  readonly bandTop: number;
  readonly bandBottom: number;
}

export interface ChartPagination {
  readonly cellWidth: number;
  readonly cellHeight: number;
  readonly capCols: number;
  readonly capRows: number;
  readonly overlapCols: number;
  readonly overlapRows: number;
  readonly pagesAcross: number;
  readonly pagesDown: number;
  readonly tiles: readonly ChartTile[];
}

function aspectOf(request: Pick<PaginationRequest, "cellAspect">): number {
  const a = request.cellAspect;
  return Number.isFinite(a) && a > 0 ? a : 1;
}

/** Half a cell more across for a "rows" offset, or down for a "columns" offset. */
export function offsetExtents(offset: GridOffset | undefined): { ox: number; oy: number } {
  return { ox: offset === "rows" ? 0.5 : 0, oy: offset === "columns" ? 0.5 : 0 };
}

/** The printed cell size of a chart in points. */
export function chartCellSize(request: PaginationRequest): { cellWidth: number; cellHeight: number } {
  const a = aspectOf(request);
  const { ox, oy } = offsetExtents(request.offset);
  const { areaWidth, areaHeight } = request;
  let w: number;
  if (request.sizing === "fitPage") {
    w = Math.min(areaWidth / Math.max(1, request.cols + ox), (areaHeight * a) / Math.max(1, request.rows + oy));
  } else if (request.sizing === "perPage") {
    w = Math.min(areaWidth / Math.max(1, Math.floor(request.colsPerPage) + ox), areaHeight * a);
  } else {
    w = Math.min(request.cellMm * MM_TO_PT, areaWidth, areaHeight * a);
  }
  if (!(w >= MIN_CELL_PT)) w = MIN_CELL_PT;
  return { cellWidth: w, cellHeight: w / a };
}

const clampOverlap = (overlap: number, cap: number) => Math.max(0, Math.min(Math.floor(overlap) || 0, cap - 1));

/**
 * Cuts `total` cells into pages of `capacity`, each after the first
 * repeating `overlap` cells of the one before. Reversed, the bands are
 * mirrored but keep their order: the first covers the end of the axis.
 */
export function splitIntoBands(total: number, capacity: number, overlap: number, reversed: boolean): PageBand[] {
  if (!(total > 0)) return [];
  const cap = Math.max(1, Math.floor(capacity) || 1);
  const ov = clampOverlap(overlap, cap);
  const step = cap - ov;
  const bands: PageBand[] = [];
  for (let start = 0; ; start += step) {
    bands.push({ start, count: Math.min(cap, total - start), bandLow: start === 0 ? 0 : ov, bandHigh: 0 });
    if (start + cap >= total) break;
  }
  if (!reversed) return bands;
  return bands.map((b) => ({ start: total - b.start - b.count, count: b.count, bandLow: 0, bandHigh: b.bandLow }));
}

function tilesOf(colBands: readonly PageBand[], rowBands: readonly PageBand[]): ChartTile[] {
  const tiles: ChartTile[] = [];
  rowBands.forEach((r, pageRow) =>
    colBands.forEach((c, pageCol) =>
      tiles.push({
        index: tiles.length,
        pageRow,
        pageCol,
        col: c.start,
        row: r.start,
        cols: c.count,
        rows: r.count,
        bandLeft: c.bandLow,
        bandRight: c.bandHigh,
        bandTop: r.bandLow,
        bandBottom: r.bandHigh,
      }),
    ),
  );
  return tiles;
}

function paginateAt(
  request: PaginationRequest,
  w: number,
  a: number,
  capCols: number,
  capRows: number,
  ovC: number,
  ovR: number,
): ChartPagination {
  const colBands = splitIntoBands(request.cols, capCols, ovC, request.colsRightToLeft);
  const rowBands = splitIntoBands(request.rows, capRows, ovR, request.rowsBottomUp);
  return {
    cellWidth: w,
    cellHeight: w / a,
    capCols,
    capRows,
    overlapCols: clampOverlap(ovC, capCols),
    overlapRows: clampOverlap(ovR, capRows),
    pagesAcross: colBands.length,
    pagesDown: rowBands.length,
    tiles: tilesOf(colBands, rowBands),
  };
}

/** The ordinary pagination: pages as full as the cell size allows, the last ones holding what is left. */
export function paginateChart(request: PaginationRequest): ChartPagination {
  const a = aspectOf(request);
  const { ox, oy } = offsetExtents(request.offset);
  const { cellWidth, cellHeight } = chartCellSize(request);
  let capCols = Math.max(1, Math.floor(request.areaWidth / cellWidth - ox + EPS) || 1);
  if (request.sizing === "perPage") capCols = Math.min(capCols, Math.max(1, Math.floor(request.colsPerPage) || 1));
  const capRows = Math.max(1, Math.floor(request.areaHeight / cellHeight - oy + EPS) || 1);
  return paginateAt(request, cellWidth, a, capCols, capRows, request.overlap, request.overlap);
}

/**
 * Filled chart pages: the page count is fixed by the smallest cell, then the
 * cell grows as large as that page count allows, preferring the width that
 * prints the largest area of a full page.
 */
export function paginateFilledChart(request: PaginationRequest): ChartPagination {
  const a = aspectOf(request);
  const { ox, oy } = offsetExtents(request.offset);
  const { cols, rows, areaWidth, areaHeight } = request;
  const wMin = MIN_FILLED_CELL_MM * MM_TO_PT * Math.max(1, a);
  const maxCols = Math.max(1, Math.floor(areaWidth / wMin - ox + EPS) || 1);
  const maxRows = Math.max(1, Math.floor((areaHeight * a) / wMin - oy + EPS) || 1);
  const ovC = clampOverlap(request.overlap, maxCols);
  const ovR = clampOverlap(request.overlap, maxRows);
  const across = Math.max(1, Math.ceil((cols - ovC) / (maxCols - ovC)));
  const down = Math.max(1, Math.ceil((rows - ovR) / (maxRows - ovR)));
  const needCols = Math.ceil((cols + (across - 1) * ovC) / across);
  const needRows = Math.ceil((rows + (down - 1) * ovR) / down);
  const wMax = Math.min(areaWidth / (needCols + ox), (areaHeight * a) / (needRows + oy));
  const heldCols = (w: number) => Math.min(cols, Math.floor(areaWidth / w - ox + EPS));
  const heldRows = (w: number) => Math.min(rows, Math.floor((areaHeight * a) / w - oy + EPS));

  const candidates = [wMin, wMax];
  for (let k = needCols; k <= Math.min(cols, maxCols); k++) candidates.push(areaWidth / (k + ox));
  for (let k = needRows; k <= Math.min(rows, maxRows); k++) candidates.push((areaHeight * a) / (k + oy));
  let best = wMin;
  let bestScore = -1;
  for (const w of candidates) {
    if (!(w >= wMin - EPS && w <= wMax + EPS)) continue;
    const hc = heldCols(w);
    const hr = heldRows(w);
    if (hc < needCols || hr < needRows) continue;
    const score = ((hc + ox) * (hr + oy) * w * w) / a;
    if (score > bestScore + EPS || (Math.abs(score - bestScore) <= EPS && w > best)) {
      best = w;
      bestScore = score;
    }
  }
  const capCols = Math.max(1, Math.floor(areaWidth / best - ox + EPS) || 1);
  const capRows = Math.max(1, Math.floor((areaHeight * a) / best - oy + EPS) || 1);
  return paginateAt(request, best, a, capCols, capRows, ovC, ovR);
}

/** Whether cells are large enough for symbols; true without a pagination. */
export function symbolsLegible(
  pagination: Pick<ChartPagination, "cellWidth" | "cellHeight"> | null | undefined,
): boolean {
  return !pagination || Math.min(pagination.cellWidth, pagination.cellHeight) >= MIN_SYMBOL_CELL_PT;
}

/** The chart mode to draw: colour blocks only when the cells are too small for symbols. */
export function effectiveChartStyle(
  mode: ChartMode,
  pagination: Pick<ChartPagination, "cellWidth" | "cellHeight"> | null | undefined,
): ChartMode {
  return mode === "blocks" || symbolsLegible(pagination) ? mode : "blocks";
}

const KNIT: ReadonlySet<Craft> = new Set(["knitStranded", "knitIntarsia"]);
const NO_WRITTEN: ReadonlySet<Craft> = new Set(["crossStitch", "diamondPainting", "mosaicOverlay", "mosaicInset"]);

/** Rows count from the bottom unless the chart numbers them top down. */
export function rowsCountBottomUp(pattern: Pick<Pattern, "instructions">): boolean {
  return pattern.instructions.rowNumbering !== "topDown";
}

/** Knitting charts number their columns from the right. */
export function colsCountRightToLeft(pattern: Pick<Pattern, "craft">): boolean {
  return KNIT.has(pattern.craft);
}

export function printedRowNumber(pattern: Pick<Pattern, "grid">, bottomUp: boolean, row: number): number {
  return bottomUp ? pattern.grid.rows - row : row + 1;
}

export function printedColNumber(pattern: Pick<Pattern, "grid">, rightToLeft: boolean, col: number): number {
  return rightToLeft ? pattern.grid.cols - col : col + 1;
}

/**
 * The corner where work starts, or null: crafts without written
 * instructions and garment pieces drawn as worn have none; knitting starts
 * at the right, at the top or the bottom by its row numbering.
 */
export function chartStartCorner(
  pattern: Pick<Pattern, "craft" | "instructions">,
  drawnAsWorn = false,
): StartCorner | null {
  if (NO_WRITTEN.has(pattern.craft) || drawnAsWorn) return null;
  if (KNIT.has(pattern.craft)) return rowsCountBottomUp(pattern) ? "bottomRight" : "topRight";
  return pattern.instructions.startCorner;
}

/** Whether the start corner's cell lies inside the tile. */
export function tileHoldsStartCell(pattern: Pick<Pattern, "grid">, tile: ChartTile, corner: StartCorner): boolean {
  const row = corner.startsWith("top") ? 0 : pattern.grid.rows - 1;
  const col = corner.endsWith("Left") ? 0 : pattern.grid.cols - 1;
  return row >= tile.row && row < tile.row + tile.rows && col >= tile.col && col < tile.col + tile.cols;
}
