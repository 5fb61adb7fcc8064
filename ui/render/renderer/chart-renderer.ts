import type { CellRect } from "../../base/vocabulary";
import type { SymbolProvider } from "../paint/symbol-path-cache";
import {
  finishedEdgesEqual,
  mergeDisplaySettings,
  type DisplayMode,
  type DisplaySettings,
  type DisplaySettingsPatch,
  type ZoomLimits,
} from "../source/settings";
import { deriveThemePaints, type RenderTheme } from "../source/theme";
import type { RenderSource } from "../source/types";
import { canvasSizeFor, deviceGeometry, visibleCells, type CellRange } from "../viewport/geometry";
import { cellViewRect, hitTestCell, type CellHit, type OffGrid } from "../viewport/hit-test";
import { zoomPercentOf, zoomViewportToPhysical } from "../viewport/physical";
import {
  cellScreenSize,
  clampPan,
  panViewport,
  rotateViewport,
  zoomViewportBy,
  zoomViewportTo,
  type Viewport,
} from "../viewport/viewport";
import { releaseCanvas } from "../tiles/canvas";
import { fittedViewport, selectionViewport, zoomLimitsOf } from "./fit";
import { addDamage, overlaysFollowCells } from "./damage";
import { fillBackdrop, renderFrame } from "./frame";
import { finishedFits, finishedInUse } from "./finished-step";
import { finishedCanvasPixels, releaseFinished } from "./finished-view";
import { ChartOverlaySetters } from "./overlay-setters";
import {
  createRendererState,
  dropCachedContent,
  dropOverview,
  paletteTableOf,
  recountJoins,
  type ClientRect,
  type FrameStats,
  type MarginFit,
  type RendererOptions,
} from "./state";

/** Display settings whose change makes every cached tile wrong. */
const TILE_SETTINGS: readonly (keyof DisplaySettings)[] = [
  "minSymbolCellPx",
  "fontFamily",
  "overviewBelowPx",
  "finishedLook",
  "finishedMinCellPx",
  "finishedStitch",
  "finishedTurned",
  "finishedDrape",
  "showNoStitch",
];

/**
 * The live, tiled view of one chart on one canvas. It draws only when asked:
 * every change requests at most one frame, requests before the frame
 * coalesce, and a timer wakes it for animations. New tiles are made only in
 * the first 0.75 of the frame budget; edited tiles are repaired in the frame
 * of the edit.
 *
 * With `finishedLook` on, the virtual modes draw the finished piece from the
 * finished-look renderer's tiles (half of `tileCacheMaxBytes`), its reduced
 * picture far out and while tiles are being made.
 */
export class ChartRenderer extends ChartOverlaySetters {
  constructor(options: RendererOptions) {
    super(createRendererState(options));
  }

  /** Whether the platform granted the low-latency context asked for. */
  get lowLatency(): boolean {
    return this.s.lowLatency;
  }

  // --- source and content ---

  getSource(): RenderSource {
    return this.s.source;
  }

  setSource(source: RenderSource): void {
    const s = this.s;
    const prev = s.source;
    s.source = source;
    const a = prev.grid;
    const b = source.grid;
    if (
      a.cols !== b.cols ||
      a.rows !== b.rows ||
      a.cellAspect !== b.cellAspect ||
      (a.offset ?? "none") !== (b.offset ?? "none") ||
      prev.cells !== source.cells
    ) {
      s.lut = paletteTableOf(s);
      this.dropAllContent();
      s.layers.dropAll();
      s.cellsVersion++;
      recountJoins(s);
      this.requestRender();
    } else if (prev.palette !== source.palette || prev.craft !== source.craft || prev.fabric !== source.fabric) {
      this.invalidatePalette();
    } else if (prev.fractional !== source.fractional) {
      this.invalidate();
    } else {
      this.requestRender();
    }
  }

  /** Announces changed cells of the same cells array; without a rectangle everything is redrawn. */
  invalidate(rect?: CellRect): void {
    const s = this.s;
    s.cellsVersion++;
    s.outlines.clear();
    if (!rect) {
      this.dropAllContent();
      s.layers.drop("highlight", "flash");
      recountJoins(s);
      this.requestRender();
      return;
    }
    const { cols, rows } = s.source.grid;
    const col = Math.max(0, rect.col);
    const row = Math.max(0, rect.row);
    const clipped = {
      col,
      row,
      cols: Math.min(cols, rect.col + rect.cols) - col,
      rows: Math.min(rows, rect.row + rect.rows) - row,
    };
    if (clipped.cols <= 0 || clipped.rows <= 0) return;
    s.store.invalidate(clipped);
    s.finished?.renderer.invalidate(clipped);
    s.overview?.fillFromCells(s.source.cells, cols, s.lut.packed, s.lut.missing.word, clipped);
    s.layers.refresh(clipped, s.source, s.overlays, s.lut, s.paints.dimWord);
    s.joins?.update(clipped);
    // a changed stitch of the finished look can reach past its cell (drape, carried strands, fringe)
    this.requestRender(overlaysFollowCells(s.overlays) || finishedInUse(s) ? undefined : clipped);
  }

  invalidatePalette(): void {
    const s = this.s;
    s.lut = paletteTableOf(s);
    const finished = s.finished;
    s.finished = null;
    dropCachedContent(s);
    if (finished && finishedFits(finished.renderer.source, s.source)) {
      // the same stitches in new colours: the finished look re-reads its palette and keeps its masks
      finished.renderer.setSource(s.source);
      finished.settled = 0;
      s.finished = finished;
    } else releaseFinished(finished);
    dropOverview(s);
    s.layers.drop("highlight", "flash");
    s.cellsVersion++;
    this.requestRender();
  }

  // --- display ---

  getMode(): DisplayMode {
    return this.s.mode;
  }

  setMode(mode: DisplayMode): void {
    if (mode === this.s.mode) return;
    this.s.mode = mode;
    dropCachedContent(this.s);
    this.requestRender();
  }

  setTheme(theme: RenderTheme): void {
    const s = this.s;
    s.theme = theme;
    s.paints = deriveThemePaints(theme);
    if (s.overlays.spotlight) {
      s.lut = paletteTableOf(s);
      dropOverview(s);
    }
    dropCachedContent(s);
    s.layers.drop("highlight", "progress", "selection");
    this.requestRender();
  }

  setSymbolProvider(provider: SymbolProvider | null): void {
    this.s.symbols.setProvider(provider);
    this.s.atlas.clear();
    this.s.pictures.clear();
    dropCachedContent(this.s);
    this.requestRender();
  }

  getDisplay(): DisplaySettings {
    return this.s.display;
  }

  setDisplay(partial: DisplaySettingsPatch): void {
    const before = this.s.display;
    const after = mergeDisplaySettings(before, partial);
    this.s.display = after;
    const changed =
      TILE_SETTINGS.some((k) => before[k] !== after[k]) || !finishedEdgesEqual(before.finishedEdge, after.finishedEdge);
    if (changed) dropCachedContent(this.s);
    this.requestRender();
  }

  // --- viewport ---

  getViewport(): Viewport {
    return this.s.viewport;
  }

  setViewport(vp: Viewport): void {
    this.s.fitDue = false;
    this.applyViewport(vp);
  }

  private applyViewport(vp: Viewport): void {
    this.s.viewport = vp;
    this.s.options.onViewportChange?.(vp);
    this.requestRender();
  }

  /** Sizes the canvas for a CSS box; the first non-empty size fits the chart. */
  resize(cssWidth: number, cssHeight: number, dpr: number, deviceWidth?: number, deviceHeight?: number): void {
    const s = this.s;
    const size = canvasSizeFor(cssWidth, cssHeight, dpr, deviceWidth, deviceHeight);
    if (s.canvas.width !== size.width || s.canvas.height !== size.height) {
      s.canvas.width = size.width;
      s.canvas.height = size.height;
      // a resized canvas is blank (black, being opaque) until the next frame:
      // show the backdrop at once, which also has the platform make the
      // canvas's new pixels here rather than inside that frame
      if (!s.destroyed && size.width > 0 && size.height > 0) fillBackdrop(s);
    }
    s.clientRect = null;
    s.viewport = { ...s.viewport, width: cssWidth, height: cssHeight, dpr: size.dpr };
    if (cssWidth > 0 && cssHeight > 0 && (s.fitDue || s.marginFit)) {
      s.fitDue = false;
      s.viewport = fittedViewport(s);
    }
    this.applyViewport(s.viewport);
  }

  getZoomLimits(): ZoomLimits {
    return zoomLimitsOf(this.s);
  }

  private moveTo(vp: Viewport): void {
    this.setViewport(clampPan(vp, this.s.source.grid));
  }

  panBy(dx: number, dy: number): void {
    this.moveTo(panViewport(this.s.viewport, dx, dy));
  }

  zoomAt(factor: number, x: number, y: number): void {
    this.moveTo(zoomViewportBy(this.s.viewport, this.s.source.grid, factor, x, y, this.getZoomLimits()));
  }

  setZoom(zoom: number, x = this.s.viewport.width / 2, y = this.s.viewport.height / 2): void {
    this.moveTo(zoomViewportTo(this.s.viewport, this.s.source.grid, zoom, x, y, this.getZoomLimits()));
  }

  zoomToFit(): void {
    this.setViewport(fittedViewport(this.s));
  }

  /** Keeps the margins as the fit while a margin preview shows, and fits them. */
  zoomToMarginPreview(margins?: MarginFit): void {
    this.s.marginFit = margins ?? { top: 0, bottom: 0, left: 0, right: 0 };
    this.setViewport(fittedViewport(this.s));
  }

  zoomToSelection(rect?: CellRect): void {
    const target = rect ?? this.s.overlays.selection?.bounds;
    if (target) this.setViewport(selectionViewport(this.s, target));
  }

  zoom100(x?: number, y?: number): void {
    this.setViewport(zoomViewportToPhysical(this.s.viewport, this.s.source.grid, this.s.source, x, y));
  }

  zoomPercent(): number {
    return zoomPercentOf(this.s.viewport, this.s.source);
  }

  rotate(quarterTurns: number, x?: number, y?: number): void {
    this.setViewport(rotateViewport(this.s.viewport, this.s.source.grid, quarterTurns, x, y));
  }

  cellScreenSize(): { width: number; height: number } {
    return cellScreenSize(this.s.viewport, this.s.source.grid);
  }

  visibleRange(): CellRange {
    return visibleCells(
      deviceGeometry(this.s.viewport, this.s.source.grid, { width: this.s.canvas.width, height: this.s.canvas.height }),
    );
  }

  // --- hit testing ---

  refreshClientRect(): void {
    this.s.clientRect = null;
  }

  private clientRect(): ClientRect | null {
    const s = this.s;
    if (!s.clientRect) {
      const own = s.options.getClientRect;
      s.clientRect = own ? own() : "getBoundingClientRect" in s.canvas ? s.canvas.getBoundingClientRect() : null;
    }
    return s.clientRect;
  }

  /**
   * The cell under a client point, with client coordinates scaled to the
   * viewport when the canvas is shown at another size. Every conversion of
   * a client point to a cell goes through here, with the one canvas
   * rectangle the renderer keeps (`refreshClientRect` drops it).
   */
  hitTest(clientX: number, clientY: number, out: CellHit, offGrid: OffGrid = "none"): boolean {
    const rect = this.clientRect();
    if (!rect) return false;
    const vp = this.s.viewport;
    const kx = rect.width === 0 ? 1 : vp.width / rect.width;
    const ky = rect.height === 0 ? 1 : vp.height / rect.height;
    return hitTestCell(vp, this.s.source.grid, (clientX - rect.left) * kx, (clientY - rect.top) * ky, out, offGrid);
  }

  /** The cell under a client point; off the grid none, or with `offGrid` the nearest cell or the cell past the edge. */
  cellAtClientPoint(x: number, y: number, options: { offGrid?: OffGrid } = {}): CellHit | null {
    const out: CellHit = { col: 0, row: 0, fx: 0, fy: 0 };
    return this.hitTest(x, y, out, options.offGrid ?? "none") ? out : null;
  }

  clientRectForCell(col: number, row: number): { x: number; y: number; width: number; height: number } {
    const box = cellViewRect(this.s.viewport, this.s.source.grid, col, row);
    const rect = this.clientRect();
    if (!rect) return box;
    const vp = this.s.viewport;
    const kx = vp.width > 0 ? rect.width / vp.width : 1;
    const ky = vp.height > 0 ? rect.height / vp.height : 1;
    return { x: rect.left + box.x * kx, y: rect.top + box.y * ky, width: box.width * kx, height: box.height * ky };
  }

  // --- frames ---

  /** Asks for a frame; one that only changed cells passes them, and the frame repaints only around them. */
  requestRender(changedCells?: CellRect): void {
    const s = this.s;
    s.damage = addDamage(s.damage, changedCells);
    if (s.destroyed || s.pendingFrame !== null) return;
    s.pendingFrame = s.scheduler.requestFrame((time) => {
      s.pendingFrame = null;
      this.render(time);
    });
  }

  /** Draws one frame now: all of it, or only around the changed cells when nothing else asked for a frame. */
  render(time = this.s.scheduler.now()): FrameStats {
    const s = this.s;
    const damage = s.damage ?? "all";
    s.damage = null;
    const { stats, wakeAfterMs } = renderFrame(s, time, damage);
    if (s.destroyed) return stats;
    if (wakeAfterMs === 0 && stats.tilesPending > 0) {
      this.requestRender();
    } else if (wakeAfterMs !== null) {
      if (s.wakeTimer !== null) s.scheduler.clearTimer(s.wakeTimer);
      s.wakeTimer = s.scheduler.setTimer(
        () => {
          s.wakeTimer = null;
          this.requestRender();
        },
        Math.max(0, wakeAfterMs),
      );
    }
    s.options.onFrame?.(stats);
    return stats;
  }

  destroy(): void {
    const s = this.s;
    s.destroyed = true;
    if (s.pendingFrame !== null) s.scheduler.cancelFrame(s.pendingFrame);
    if (s.wakeTimer !== null) s.scheduler.clearTimer(s.wakeTimer);
    s.pendingFrame = null;
    s.wakeTimer = null;
    s.store.clear();
    s.atlas.clear();
    s.pictures.clear();
    dropOverview(s);
    s.layers.dropAll();
    if (s.back) releaseCanvas(s.back.canvas);
    s.back = null;
    releaseFinished(s.finished);
    s.finished = null;
  }

  /** Bytes of canvas memory held: tiles, overview, mask layers, the sprite atlas's pages, the back buffer and the finished look's canvases. */
  memoryBytes(): number {
    const s = this.s;
    const overview = s.overview ? s.overview.pixelWidth * s.overview.pixelHeight : 0;
    const atlas = s.atlas.count > 0 ? s.atlas.pixels : 0;
    const back = s.back ? s.back.canvas.width * s.back.canvas.height : 0;
    return 4 * (s.store.pixelCount + overview + s.layers.pixels + atlas + back + finishedCanvasPixels(s.finished));
  }

  private dropAllContent(): void {
    dropCachedContent(this.s);
    dropOverview(this.s);
  }
}
