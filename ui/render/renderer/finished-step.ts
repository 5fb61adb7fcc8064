// The finished look on the live canvas: 256-pixel tiles of the piece at the
// current cell size, drawn unscaled with the piece's chart origin on the
// grid's; the reduced picture far out and while tiles are missing; the
// previous size's tiles scaled for a moment after a zoom.
import type { Rgb } from "../../base/vocabulary";
import { FinishedLookRenderer } from "../finished/renderer";
import type { MipPicture } from "../finished/mip";
import type { FinishedLookOptions } from "../finished/options";
import type { RgbaPicture } from "../raster/picture";
import { paintCells } from "../paint/paint-cells";
import type { DisplaySettings } from "../source/settings";
import type { RenderSource } from "../source/types";
import { getContext2d, releaseCanvas, type AnyCanvas, type AnyContext2d, type CanvasFactory } from "../tiles/canvas";
import { releaseFinished, type FinishedView } from "./finished-view";
import { rangeOrigin, type CellRange, type DeviceGeometry } from "../viewport/geometry";
import { livePaintSettings } from "./paint-settings";
import { overviewOf, type FrameStats, type RendererState } from "./state";

export const FINISHED_TILE_PX = 256;

export const finishedInUse = (s: Pick<RendererState, "display" | "mode">): boolean =>
  s.display.finishedLook && (s.mode === "virtual" || s.mode === "virtualSymbols");

/** The finished-look options of the display: no margin, the display's stitch, edge, drape and turn. */
export function finishedOptionsOf(display: DisplaySettings, backdrop: Rgb, minStitchPx: number): FinishedLookOptions {
  return {
    padCells: 0,
    stitch: display.finishedStitch,
    turned: display.finishedTurned,
    edge: display.finishedEdge,
    drape: display.finishedDrape,
    backdrop,
    minStitchPx,
    tileCacheBytes: Math.floor(display.tileCacheMaxBytes / 2),
  };
}

/** Whether a finished look made for `old` still draws `next` once it takes the new source. */
export function finishedFits(old: RenderSource, next: RenderSource): boolean {
  return (
    old.cells === next.cells &&
    old.craft === next.craft &&
    old.fabric === next.fabric &&
    old.instructions?.rowStitch === next.instructions?.rowStitch &&
    old.grid.cols === next.grid.cols &&
    old.grid.rows === next.grid.rows &&
    old.grid.cellAspect === next.grid.cellAspect &&
    (old.grid.offset ?? "none") === (next.grid.offset ?? "none")
  );
}

/** The current finished look, or a new one when the minimum stitch, the backdrop or the source no longer match. */
function finishedViewOf(s: RendererState, dpr: number): FinishedView {
  const minStitchPx = s.display.finishedMinCellPx * dpr;
  const backdrop = s.paints.backdrop;
  const current = s.finished;
  if (current && current.minStitchPx === minStitchPx && current.backdrop === backdrop) {
    if (current.renderer.source === s.source) return current;
    if (finishedFits(current.renderer.source, s.source)) {
      current.renderer.setSource(s.source);
      return current;
    }
  }
  releaseFinished(current);
  s.finished = {
    renderer: new FinishedLookRenderer(s.source, finishedOptionsOf(s.display, backdrop, minStitchPx)),
    minStitchPx,
    backdrop,
    settled: 0,
    target: 0,
    zoomChangedAt: 0,
    tiles: new Map(),
    mips: new Map(),
  };
  return s.finished;
}

const putPicture = (ctx: AnyContext2d, image: RgbaPicture, x = 0, y = 0, w = image.width, h = image.height): void =>
  ctx.putImageData(new ImageData(image.data as ImageDataArray, image.width, image.height), 0, 0, x, y, w, h);

function pictureCanvas(factory: CanvasFactory, image: RgbaPicture): { canvas: AnyCanvas; ctx: AnyContext2d } {
  const canvas = factory.create(image.width, image.height);
  const ctx = getContext2d(canvas);
  putPicture(ctx, image);
  return { canvas, ctx };
}

/** Draws the reduced picture at the geometry's size: one canvas per level, updated where the picture changed. */
function drawMip(s: RendererState, view: FinishedView, ctx: AnyContext2d, g: DeviceGeometry, mip: MipPicture): void {
  let held = view.mips.get(mip.level);
  if (held && held.image !== mip.image) {
    releaseCanvas(held.canvas);
    held = undefined;
  }
  if (!held) {
    held = { image: mip.image, ...pictureCanvas(s.factory, mip.image), version: mip.version };
    view.mips.set(mip.level, held);
  } else if (held.version !== mip.version) {
    const changes = view.renderer.mipChangesSince(held.version);
    if (changes === null) putPicture(held.ctx, mip.image);
    else {
      const f = 2 ** mip.level;
      for (const [x0, y0, x1, y1] of changes) {
        const x = Math.floor(x0 / f);
        const y = Math.floor(y0 / f);
        putPicture(held.ctx, mip.image, x, y, Math.ceil(x1 / f) - x, Math.ceil(y1 / f) - y);
      }
    }
    held.version = mip.version;
  }
  const k = g.ch / mip.cellPx;
  const before = ctx.imageSmoothingEnabled;
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = "high";
  ctx.drawImage(held.canvas, g.ox - mip.originX * k, g.oy - mip.originY * k, mip.image.width * k, mip.image.height * k);
  ctx.imageSmoothingEnabled = before;
}

/** The symbols of the visible cells straight over the stitches, when the mode and the cell size show them. */
function drawSymbols(
  s: RendererState,
  ctx: AnyContext2d,
  g: DeviceGeometry,
  range: CellRange,
  stats: FrameStats,
): void {
  if (s.mode !== "virtualSymbols") return;
  const settings = livePaintSettings(s, g);
  if (!settings.showSymbols) return;
  const src = s.source;
  stats.cellsPainted += paintCells(
    { ctx, ...rangeOrigin(g, range) },
    { cells: src.cells, cols: src.grid.cols, rows: src.grid.rows, fractional: null, noStitch: null },
    s.lut,
    { col: range.col0, row: range.row0, cols: range.col1 - range.col0, rows: range.row1 - range.row0 },
    { ...settings, skipBase: true, noStitch: null },
    { symbols: s.symbols, atlas: s.atlas },
  ).cells;
}

const tileKey = (cellPx: number, tx: number, ty: number): string => `${cellPx}|${tx}|${ty}`;

export interface FinishedFrame {
  readonly ctx: AnyContext2d;
  readonly g: DeviceGeometry;
  readonly range: CellRange;
  readonly stats: FrameStats;
  /** Frame start and the end of new work, on the scheduler's clock. */
  readonly started: number;
  readonly deadline: number;
  readonly wake: (ms: number) => void;
}

/**
 * The cells of a frame in the finished look. The piece is drawn from its
 * tiles at the geometry's cell height; what is not ready shows the reduced
 * picture or the overview map meanwhile, and counts as pending.
 */
export function drawFinished(s: RendererState, f: FinishedFrame): void {
  const { ctx, g, range, stats, started, deadline } = f;
  const view = finishedViewOf(s, g.dpr);
  const piece = view.renderer;
  const size = g.ch;
  // the finished look measures its own deadlines on the performance clock
  const perfDeadline = performance.now() + Math.max(0, deadline - s.scheduler.now());
  const drawOverview = (): void => overviewOf(s, deadline).map.draw(ctx, g, range, g.cw < 1 || g.ch < 1);
  const fallback = (): void => {
    const mip = piece.hasMip() ? piece.mip(size, perfDeadline) : null;
    if (mip) drawMip(s, view, ctx, g, mip);
    else drawOverview();
  };

  if (size < piece.mipBelowPx) {
    stats.level = "overview";
    if (!piece.hasMip()) drawOverview();
    const mip = piece.mip(size, perfDeadline, true);
    if (mip) drawMip(s, view, ctx, g, mip);
    if (!mip?.complete) stats.tilesPending++;
    view.target = size;
    view.settled = 0;
    drawSymbols(s, ctx, g, range, stats);
    return;
  }
  stats.level = "tiles";
  if (size !== view.target) {
    view.target = size;
    view.zoomChangedAt = started;
  }
  const elapsed = started - view.zoomChangedAt;
  if (view.settled > 0 && view.settled !== size && elapsed < s.display.zoomSettleMs) {
    stats.level = "scaled";
    fallback();
    drawScaledTiles(view, ctx, g, size, stats);
    f.wake(s.display.zoomSettleMs - elapsed + 1);
    drawSymbols(s, ctx, g, range, stats);
    return;
  }

  const origin = piece.pieceOrigin(size);
  const extent = piece.pieceSize(size);
  const baseX = g.ox - origin.x;
  const baseY = g.oy - origin.y;
  const T = FINISHED_TILE_PX;
  const tx0 = Math.max(0, Math.floor(-baseX / T));
  const ty0 = Math.max(0, Math.floor(-baseY / T));
  const tx1 = Math.min(Math.ceil(extent.width / T), Math.ceil((g.deviceWidth - baseX) / T));
  const ty1 = Math.min(Math.ceil(extent.height / T), Math.ceil((g.deviceHeight - baseY) / T));
  let missing = false;
  for (let ty = ty0; ty < ty1 && !missing; ty++)
    for (let tx = tx0; tx < tx1 && !missing; tx++) missing = !piece.hasTile(size, tx, ty, T);
  if (missing) {
    fallback();
    if (!piece.prepare(size, perfDeadline)) {
      stats.tilesPending++;
      drawSymbols(s, ctx, g, range, stats);
      return;
    }
  }
  for (let ty = ty0; ty < ty1; ty++)
    for (let tx = tx0; tx < tx1; tx++) {
      const cached = piece.hasTile(size, tx, ty, T);
      if (!cached && stats.tilesRendered > 0 && s.scheduler.now() > deadline) {
        stats.tilesPending++;
        continue;
      }
      if (cached && piece.tileIsDirty(size, tx, ty, T)) stats.tilesRepaired++;
      const image = piece.tile(size, tx, ty, T);
      if (!cached) stats.tilesRendered++;
      ctx.drawImage(tileCanvas(s, view, size, tx, ty, image), baseX + tx * T, baseY + ty * T);
      stats.tilesDrawn++;
    }
  if (stats.tilesPending === 0) view.settled = size;
  pruneTileCanvases(view, size);
  drawSymbols(s, ctx, g, range, stats);
}

/** The tile's canvas, made once per tile image. */
function tileCanvas(s: RendererState, view: FinishedView, cellPx: number, tx: number, ty: number, image: RgbaPicture) {
  const key = tileKey(cellPx, tx, ty);
  const held = view.tiles.get(key);
  if (held) {
    if (held.image !== image) {
      putPicture(getContext2d(held.canvas), image);
      held.image = image;
    }
    return held.canvas;
  }
  const { canvas } = pictureCanvas(s.factory, image);
  view.tiles.set(key, { image, canvas, cellPx, tx, ty });
  return canvas;
}

/** Canvases are kept for the tiles the finished look still holds, at the current and the settled size. */
function pruneTileCanvases(view: FinishedView, size: number): void {
  for (const [key, tile] of view.tiles) {
    const kept =
      (tile.cellPx === size || tile.cellPx === view.settled) &&
      view.renderer.hasTile(tile.cellPx, tile.tx, tile.ty, FINISHED_TILE_PX);
    if (!kept) {
      releaseCanvas(tile.canvas);
      view.tiles.delete(key);
    }
  }
}

/** The settled size's tiles, scaled to the current size with smoothing. */
function drawScaledTiles(view: FinishedView, ctx: AnyContext2d, g: DeviceGeometry, size: number, stats: FrameStats) {
  const settled = view.settled;
  const k = size / settled;
  const origin = view.renderer.pieceOrigin(settled);
  const before = ctx.imageSmoothingEnabled;
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = "high";
  const T = FINISHED_TILE_PX;
  for (const tile of view.tiles.values()) {
    if (tile.cellPx !== settled) continue;
    const x = g.ox + (tile.tx * T - origin.x) * k;
    const y = g.oy + (tile.ty * T - origin.y) * k;
    if (x > g.deviceWidth || y > g.deviceHeight || x + T * k < 0 || y + T * k < 0) continue;
    ctx.drawImage(tile.canvas, x, y, T * k, T * k);
    stats.tilesDrawn++;
  }
  ctx.imageSmoothingEnabled = before;
}
