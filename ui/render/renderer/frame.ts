import type { CellRect } from "../../base/vocabulary";
import { drawBorder, drawCenterMarkers, drawGrid } from "../grid/grid-lines";
import { drawRulers } from "../grid/rulers";
import type { OverlayFrame } from "../overlays/context";
import { drawOverlays } from "../overlays/draw-overlays";
import { drawMarginPreview } from "../overlays/margin-preview";
import { drawMasks, drawStrokePreview } from "../overlays/masks";
import { paintCells } from "../paint/paint-cells";
import type { PaintTarget } from "../paint/target";
import type { AnyContext2d } from "../tiles/canvas";
import { drawTiles, tilePixelBudget } from "../tiles/draw-tiles";
import {
  canvasTransform,
  rangeOrigin,
  deviceGeometry,
  isEmptyRange,
  visibleCells,
  type CellRange,
  type DeviceGeometry,
} from "../viewport/geometry";
import { physicalCellSize } from "../viewport/physical";
import { backBuffer, clipTo, damageBox, resetContext, showBox, type Damage } from "./damage";
import { drawFinished, finishedInUse } from "./finished-step";
import { dropMipCanvases } from "./finished-view";
import { livePaintSettings } from "./paint-settings";
import { overviewOf, type FrameStats, type RendererState } from "./state";

function paintInto(s: RendererState, g: DeviceGeometry, target: PaintTarget, rect: CellRect, tile = false): number {
  const src = s.source;
  return paintCells(
    target,
    {
      cells: src.cells,
      cols: src.grid.cols,
      rows: src.grid.rows,
      fractional: src.fractional ?? null,
      noStitch: src.noStitch ?? null,
    },
    s.lut,
    rect,
    livePaintSettings(s, g),
    { symbols: s.symbols, atlas: s.atlas, pictures: tile ? s.pictures : null },
  ).cells;
}

/** Resets the context (identity transform, alpha 1, source-over, no smoothing) and fills it with the backdrop. */
export function fillBackdrop(s: RendererState, ctx: AnyContext2d = s.ctx): void {
  resetContext(ctx);
  ctx.fillStyle = s.theme.chartBackdrop;
  ctx.fillRect(0, 0, s.canvas.width, s.canvas.height);
}

const rectOf = (r: CellRange): CellRect => ({ col: r.col0, row: r.row0, cols: r.col1 - r.col0, rows: r.row1 - r.row0 });

/**
 * One frame: the backdrop, the cells (direct painting for staggered grids,
 * the overview map below `overviewBelowPx`, else cached tiles), masks, grid,
 * border, centre markers, overlays, margin preview and rulers, all of it or
 * clipped to the damage. Answers the frame's stats and the smallest wake-up
 * any step asked for.
 */
export function renderFrame(
  s: RendererState,
  time: number,
  damage: Damage,
): { stats: FrameStats; wakeAfterMs: number | null } {
  const started = s.scheduler.now();
  s.frame++;
  const stats: FrameStats = {
    frame: s.frame,
    cpuMs: 0,
    level: "empty",
    tilesDrawn: 0,
    tilesRendered: 0,
    tilesRepaired: 0,
    tilesPending: 0,
    cachedTiles: 0,
    cachedBytes: 0,
    cellsPainted: 0,
  };
  let wake: number | null = null;
  const askWake = (ms: number): void => {
    wake = wake === null ? ms : Math.min(wake, ms);
  };
  if (s.destroyed) return { stats, wakeAfterMs: null };

  s.clientRect = null;
  const { display } = s;
  const g = deviceGeometry(s.viewport, s.source.grid, { width: s.canvas.width, height: s.canvas.height });
  const m = canvasTransform(g);
  const box = damage === "all" ? null : damageBox(g, damage);
  const ctx = box ? backBuffer(s) : s.ctx;
  if (box) {
    ctx.save();
    ctx.setTransform(m.a, m.b, m.c, m.d, m.e, m.f);
    clipTo(ctx, box);
  }
  fillBackdrop(s, ctx);
  ctx.setTransform(m.a, m.b, m.c, m.d, m.e, m.f);
  const range = visibleCells(g);
  const overlay: OverlayFrame = {
    ctx,
    g,
    range,
    source: s.source,
    lut: s.lut,
    theme: s.theme,
    paints: s.paints,
    display,
    now: time,
    factory: s.factory,
    overlays: s.overlays,
    layers: s.layers,
    outlines: s.outlines,
    cellsVersion: s.cellsVersion,
    joins: s.joins,
    wake: askWake,
  };

  const finished = finishedInUse(s);
  if (!finished && s.finished) dropMipCanvases(s.finished);
  if (!isEmptyRange(range)) {
    // new tiles and overview rows are made only in the first 0.75 of the budget
    const deadline = started + 0.75 * display.frameBudgetMs;
    const small = Math.min(g.cw, g.ch) < display.overviewBelowPx;
    if (finished) {
      drawFinished(s, { ctx, g, range, stats, started, deadline, wake: askWake });
    } else if (!small && g.offset !== "none") {
      stats.level = "tiles";
      const target = { ctx, ...rangeOrigin(g, range) };
      stats.cellsPainted += paintInto(s, g, target, rectOf(range));
    } else if (small) {
      stats.level = "overview";
      const overview = overviewOf(s, deadline);
      overview.map.draw(ctx, g, range, g.cw < 1 || g.ch < 1);
      if (!overview.complete) stats.tilesPending++;
    } else {
      const result = drawTiles({
        ctx,
        geometry: g,
        range,
        store: s.store,
        state: s.tiles,
        factory: s.factory,
        frame: s.frame,
        frameStart: started,
        now: () => s.scheduler.now(),
        frameBudgetMs: display.frameBudgetMs,
        zoomSettleMs: display.zoomSettleMs,
        paint: (target, rect) => paintInto(s, g, target, rect, true),
        overview: () => overviewOf(s, deadline).map,
      });
      stats.level = result.level;
      stats.tilesDrawn = result.drawn;
      stats.tilesRendered = result.rendered;
      stats.tilesRepaired = result.repaired;
      stats.tilesPending = result.pending;
      stats.cellsPainted += result.cellsPainted;
      if (result.wakeAfterMs !== undefined) askWake(result.wakeAfterMs);
    }
    drawMasks(overlay);
    drawStrokePreview(overlay);
    if (display.showGrid) {
      drawGrid(ctx, g, range, s.theme, {
        majorEvery: display.majorEvery,
        numbering: display.numbering,
        minMinorPx: display.minMinorGridPx,
        fadeMinorBelowPx: 10,
        minMajorPx: display.minMajorGridPx,
      });
    }
  }
  if (!finished || display.showGrid) drawBorder(ctx, g, s.theme.gridLineMajor);
  drawCenterMarkers(ctx, g, s.theme.centerMarker, display.center);
  if (!isEmptyRange(range)) drawOverlays(overlay);
  drawMarginPreview(overlay);
  if (display.rulers.show) {
    drawRulers(ctx, g, range, s.theme, {
      units: display.rulers.units,
      size: display.rulers.size,
      cornerLabel: display.rulers.cornerLabel,
      majorEvery: display.majorEvery,
      numbering: display.numbering,
      physical: physicalCellSize(s.source),
      hover: s.overlays.hover,
      fontFamily: display.fontFamily,
      showCenter: display.center !== "none",
    });
  }

  if (box) {
    ctx.restore();
    showBox(s, m, box);
  } else if (s.back) {
    s.back.current = false;
  }
  s.store.evict(tilePixelBudget(display.tileCacheMaxBytes), s.frame);
  stats.cachedTiles = s.store.tileCount;
  stats.cachedBytes = s.store.pixelCount * 4;
  stats.cpuMs = s.scheduler.now() - started;
  return { stats, wakeAfterMs: stats.tilesPending > 0 ? 0 : wake };
}
