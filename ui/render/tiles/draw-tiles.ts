import type { CellRect } from "../../base/vocabulary";
import { cellLeft, cellTop, isEmptyRange, type CellRange, type DeviceGeometry } from "../viewport/geometry";
import { getContext2d, type AnyContext2d, type CanvasFactory } from "./canvas";
import type { CellColorMap } from "./cell-color-map";
import { cellsPerTile, tileCells, tileRange, zoomKey, type Tile, type TileStore } from "./tile-store";
import type { PaintTarget } from "../paint/target";

/** What the tile step remembers between frames. */
export interface TileZoomState {
  /** Zoom key aimed at, and when it last changed. */
  targetKey: string | null;
  zoomChangedAt: number;
  /** The last key whose tiles were all drawn. */
  settledKey: string | null;
}

export const createTileZoomState = (): TileZoomState => ({ targetKey: null, zoomChangedAt: 0, settledKey: null });

export interface TileFrame {
  readonly ctx: AnyContext2d;
  readonly geometry: DeviceGeometry;
  /** The visible cells. */
  readonly range: CellRange;
  readonly store: TileStore;
  readonly state: TileZoomState;
  readonly factory: CanvasFactory;
  /** Frame counter; tiles drawn now get it as `lastUsed`. */
  readonly frame: number;
  /** Frame start time and the clock, in milliseconds. */
  readonly frameStart: number;
  readonly now: () => number;
  readonly frameBudgetMs: number;
  readonly zoomSettleMs: number;
  /** Paints cells into a tile bitmap; answers how many cells it painted. */
  readonly paint: (target: PaintTarget, rect: CellRect) => number;
  /** The one-pixel-per-cell map shown where no tile is ready, asked for only when needed (it may build a slice). */
  readonly overview: () => CellColorMap | null;
}

export interface TileFrameResult {
  readonly level: "tiles" | "scaled";
  /** Ask to be woken after this many milliseconds (while the previous zoom is shown scaled). */
  readonly wakeAfterMs?: number;
  readonly drawn: number;
  readonly rendered: number;
  readonly repaired: number;
  readonly pending: number;
  readonly cellsPainted: number;
}

/** Tile pixels kept after a frame: a quarter of the cache budget in bytes. */
export const tilePixelBudget = (tileCacheMaxBytes: number): number => Math.floor(tileCacheMaxBytes / 4);

const rangeOf = (r: CellRect): CellRange => ({ col0: r.col, row0: r.row, col1: r.col + r.cols, row1: r.row + r.rows });

const clipRange = (r: CellRange, to: CellRange): CellRange => ({
  col0: Math.max(r.col0, to.col0),
  row0: Math.max(r.row0, to.row0),
  col1: Math.min(r.col1, to.col1),
  row1: Math.min(r.row1, to.row1),
});

/**
 * One frame of cached tiles for a grid without offset. New tiles are rendered
 * only during the first 0.75 of the frame budget (always at least one);
 * repairs of edited tiles are never deferred, so an edit shows in the frame
 * it was made. Right after a zoom the previous zoom's tiles are shown scaled.
 */
export function drawTiles(f: TileFrame): TileFrameResult {
  const g = f.geometry;
  const key = zoomKey(g.cw, g.ch);
  const { state, store } = f;
  if (key !== state.targetKey) {
    state.targetKey = key;
    state.zoomChangedAt = f.frameStart;
  }
  const result = { drawn: 0, rendered: 0, repaired: 0, pending: 0, cellsPainted: 0 };
  const elapsed = f.frameStart - state.zoomChangedAt;
  const settled = state.settledKey !== null && state.settledKey !== key ? store.bucket(state.settledKey) : undefined;
  if ((store.bucket(key)?.tiles.size ?? 0) === 0 && settled && settled.tiles.size > 0 && elapsed < f.zoomSettleMs) {
    drawScaled(f, state.settledKey, f.range);
    return { level: "scaled", wakeAfterMs: f.zoomSettleMs - elapsed + 1, ...result };
  }
  if (isEmptyRange(f.range)) return { level: "tiles", ...result };

  const n = cellsPerTile(g.cw, g.ch);
  const bucket = store.ensureBucket(key, n);
  const deadline = f.frameStart + 0.75 * f.frameBudgetMs;
  const tiles = tileRange(f.range, n);
  for (let ty = tiles.row0; ty < tiles.row1; ty++) {
    for (let tx = tiles.col0; tx < tiles.col1; tx++) {
      let tile = store.get(key, tx, ty);
      if (tile?.dirty) {
        result.cellsPainted += repairTile(f, tile);
        result.repaired++;
      }
      if (!tile && (result.rendered === 0 || f.now() < deadline)) {
        const cells = tileCells(tx, ty, n, g.cols, g.rows);
        if (cells.cols === 0 || cells.rows === 0) continue;
        tile = renderTile(f, tx, ty, cells);
        store.set(bucket.key, tile);
        result.cellsPainted += tile.cells.cols * tile.cells.rows;
        result.rendered++;
      }
      if (tile) {
        tile.lastUsed = f.frame;
        f.ctx.drawImage(tile.bitmap, cellLeft(g, tile.cells.col), cellTop(g, tile.cells.row));
        result.drawn++;
      } else {
        result.pending++;
        const clipped = clipRange(rangeOf(tileCells(tx, ty, n, g.cols, g.rows)), f.range);
        if (state.settledKey && state.settledKey !== key) drawScaled(f, state.settledKey, clipped);
        else f.overview()?.draw(f.ctx, g, clipped, g.cw < 1 || g.ch < 1);
      }
    }
  }
  if (result.pending === 0 && state.settledKey !== key) {
    state.settledKey = key;
    store.retainBuckets([key]);
  }
  return { level: "tiles", ...result };
}

function tileTarget(f: TileFrame, ctx: AnyContext2d, cells: CellRect): PaintTarget {
  return {
    ctx,
    cw: f.geometry.cw,
    ch: f.geometry.ch,
    originCol: cells.col,
    originRow: cells.row,
    shiftX: 0,
    shiftY: 0,
    offset: "none",
  };
}

function renderTile(f: TileFrame, tx: number, ty: number, cells: CellRect): Tile {
  const { cw, ch } = f.geometry;
  const w = Math.max(1, Math.round((cells.col + cells.cols) * cw) - Math.round(cells.col * cw));
  const h = Math.max(1, Math.round((cells.row + cells.rows) * ch) - Math.round(cells.row * ch));
  const bitmap = f.factory.create(w, h);
  f.paint(tileTarget(f, getContext2d(bitmap), cells), cells);
  return { tx, ty, bitmap, cells, dirty: null, lastUsed: f.frame, pixels: w * h };
}

/** Clears the dirty cells of a tile to transparent and paints only them again. */
function repairTile(f: TileFrame, tile: Tile): number {
  const dirty = tile.dirty;
  tile.dirty = null;
  if (!dirty) return 0;
  const { cw, ch } = f.geometry;
  const ctx = getContext2d(tile.bitmap);
  const x0 = Math.round(dirty.col * cw) - Math.round(tile.cells.col * cw);
  const x1 = Math.round((dirty.col + dirty.cols) * cw) - Math.round(tile.cells.col * cw);
  const y0 = Math.round(dirty.row * ch) - Math.round(tile.cells.row * ch);
  const y1 = Math.round((dirty.row + dirty.rows) * ch) - Math.round(tile.cells.row * ch);
  ctx.clearRect(x0, y0, x1 - x0, y1 - y0);
  f.paint(tileTarget(f, ctx, tile.cells), dirty);
  return dirty.cols * dirty.rows;
}

/**
 * Draws another zoom's tiles scaled into the current geometry, clipped to the
 * range so that a tile larger than the range is not drawn over and over; the
 * overview fills what they lack. Bilinear smoothing: these frames last only
 * until the new zoom's tiles are ready.
 */
function drawScaled(f: TileFrame, key: string | null, range: CellRange): void {
  const g = f.geometry;
  const bucket = key ? f.store.bucket(key) : undefined;
  if (!bucket) {
    f.overview()?.draw(f.ctx, g, range, g.cw < 1 || g.ch < 1);
    return;
  }
  const tiles = tileRange(range, bucket.cellsPerTile);
  const ctx = f.ctx;
  ctx.save();
  ctx.beginPath();
  const left = cellLeft(g, range.col0);
  const top = cellTop(g, range.row0);
  ctx.rect(left, top, cellLeft(g, range.col1) - left, cellTop(g, range.row1) - top);
  ctx.clip();
  for (let ty = tiles.row0; ty < tiles.row1; ty++) {
    for (let tx = tiles.col0; tx < tiles.col1; tx++) {
      const tile = f.store.get(bucket.key, tx, ty);
      const cells = tile?.cells ?? tileCells(tx, ty, bucket.cellsPerTile, g.cols, g.rows);
      if (tile && !tile.dirty) {
        const x0 = cellLeft(g, cells.col);
        const y0 = cellTop(g, cells.row);
        ctx.imageSmoothingEnabled = true;
        ctx.imageSmoothingQuality = "low";
        ctx.drawImage(
          tile.bitmap,
          x0,
          y0,
          cellLeft(g, cells.col + cells.cols) - x0,
          cellTop(g, cells.row + cells.rows) - y0,
        );
        tile.lastUsed = f.frame;
      } else {
        f.overview()?.draw(ctx, g, clipRange(rangeOf(cells), range), g.cw < 1 || g.ch < 1);
      }
    }
  }
  ctx.restore();
}
