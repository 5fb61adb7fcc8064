import { AccentOutlines } from "../overlays/accent-outline";
import { OverlayLayers } from "../overlays/mask-layers";
import { SpotlightJoins } from "../overlays/spotlight-joins";
import { emptyOverlayState, type OverlayState } from "../overlays/types";
import { CellPictures } from "../paint/cell-pictures";
import { SpriteAtlas } from "../paint/sprite-atlas";
import { SymbolPathCache, type PathFactory, type SymbolProvider } from "../paint/symbol-path-cache";
import { buildPaletteLut, buildSpotlightLut, type PaletteLut } from "../source/palette-lut";
import {
  DISPLAY_SETTINGS_DEFAULTS,
  mergeDisplaySettings,
  type DisplayMode,
  type DisplaySettings,
  type DisplaySettingsPatch,
} from "../source/settings";
import { deriveThemePaints, type RenderTheme, type ThemePaints } from "../source/theme";
import type { RenderSource } from "../source/types";
import type { Damage } from "./damage";
import { releaseFinished, type FinishedView } from "./finished-view";
import {
  defaultCanvasFactory,
  defaultFrameScheduler,
  getContext2d,
  releaseCanvas,
  type AnyCanvas,
  type AnyContext2d,
  type CanvasFactory,
  type FrameScheduler,
} from "../tiles/canvas";
import { CellColorMap } from "../tiles/cell-color-map";
import { createTileZoomState, type TileZoomState } from "../tiles/draw-tiles";
import { TileStore } from "../tiles/tile-store";
import { createViewport, type Viewport } from "../viewport/viewport";

export interface ClientRect {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/** What one frame did. */
export interface FrameStats {
  readonly frame: number;
  cpuMs: number;
  level: "empty" | "overview" | "tiles" | "scaled";
  tilesDrawn: number;
  tilesRendered: number;
  tilesRepaired: number;
  tilesPending: number;
  cachedTiles: number;
  /** Tile pixels × 4. */
  cachedBytes: number;
  cellsPainted: number;
}

export interface RendererOptions {
  readonly canvas: AnyCanvas;
  readonly canvasFactory?: CanvasFactory;
  readonly scheduler?: FrameScheduler;
  /** The canvas's client rectangle; default its bounding rectangle, cached until the next frame. */
  readonly getClientRect?: () => ClientRect | null;
  readonly onViewportChange?: (viewport: Viewport) => void;
  readonly onFrame?: (stats: FrameStats) => void;
  /** Ask for a desynchronized 2D context. */
  readonly lowLatency?: boolean;
  readonly source: RenderSource;
  readonly mode?: DisplayMode;
  readonly display?: DisplaySettingsPatch;
  readonly symbols?: SymbolProvider | null;
  readonly pathFactory?: PathFactory;
  /** A starting viewport; without one the chart is fitted at the first non-empty resize. */
  readonly viewport?: Viewport;
  readonly theme: RenderTheme;
}

/** Cells to add on each side while a margin preview is fitted. */
export interface MarginFit {
  readonly top: number;
  readonly bottom: number;
  readonly left: number;
  readonly right: number;
}

/** Everything a live renderer keeps between frames. */
export interface RendererState {
  readonly canvas: AnyCanvas;
  readonly ctx: AnyContext2d;
  /** Whether the platform granted the desynchronized context asked for. */
  readonly lowLatency: boolean;
  readonly factory: CanvasFactory;
  readonly scheduler: FrameScheduler;
  readonly options: RendererOptions;
  source: RenderSource;
  /** The palette table in use: the plain one, or the spotlight table while a spotlight is on. */
  lut: PaletteLut;
  theme: RenderTheme;
  paints: ThemePaints;
  mode: DisplayMode;
  display: DisplaySettings;
  viewport: Viewport;
  fitDue: boolean;
  marginFit: MarginFit | null;
  readonly symbols: SymbolPathCache;
  readonly atlas: SpriteAtlas;
  /** Finished cell pixels that tiles are written from. */
  readonly pictures: CellPictures;
  readonly store: TileStore;
  tiles: TileZoomState;
  overview: CellColorMap | null;
  /** The finished look of the virtual modes, made when first drawn. */
  finished: FinishedView | null;
  /** Rows of the overview map filled so far (it is built a slice of rows at a time), and the frame of the last slice. */
  overviewRows: number;
  overviewSlicedIn: number;
  readonly layers: OverlayLayers;
  readonly overlays: OverlayState;
  readonly outlines: AccentOutlines;
  joins: SpotlightJoins | null;
  frame: number;
  pendingFrame: number | null;
  /** What the next frame repaints; null when nothing asked for one since the last. */
  damage: Damage | null;
  /** Where partial frames are drawn; `current` while it holds what the canvas shows. */
  back: { readonly canvas: AnyCanvas; readonly ctx: AnyContext2d; current: boolean } | null;
  wakeTimer: number | null;
  cellsVersion: number;
  clientRect: ClientRect | null;
  destroyed: boolean;
}

export function createRendererState(options: RendererOptions): RendererState {
  const factory = options.canvasFactory ?? defaultCanvasFactory;
  const attributes = { alpha: false, ...(options.lowLatency ? { desynchronized: true } : {}) };
  const ctx = getContext2d(options.canvas, attributes);
  const granted = !!options.lowLatency && !!(ctx as CanvasRenderingContext2D).getContextAttributes?.().desynchronized;
  const display = options.display
    ? mergeDisplaySettings(DISPLAY_SETTINGS_DEFAULTS, options.display)
    : DISPLAY_SETTINGS_DEFAULTS;
  return {
    canvas: options.canvas,
    ctx,
    lowLatency: granted,
    factory,
    scheduler: options.scheduler ?? defaultFrameScheduler,
    options,
    source: options.source,
    lut: buildPaletteLut(options.source.palette),
    theme: options.theme,
    paints: deriveThemePaints(options.theme),
    mode: options.mode ?? "blocksSymbols",
    display,
    viewport: options.viewport ?? createViewport(options.canvas.width, options.canvas.height),
    fitDue: !options.viewport,
    marginFit: null,
    symbols: new SymbolPathCache(options.symbols ?? null, options.pathFactory),
    atlas: new SpriteAtlas(2048, factory),
    pictures: new CellPictures(factory),
    store: new TileStore(releaseCanvas),
    tiles: createTileZoomState(),
    overview: null,
    finished: null,
    overviewRows: 0,
    overviewSlicedIn: 0,
    layers: new OverlayLayers(factory),
    overlays: emptyOverlayState(),
    outlines: new AccentOutlines(),
    joins: null,
    frame: 0,
    pendingFrame: null,
    damage: "all",
    back: null,
    wakeTimer: null,
    cellsVersion: 0,
    clientRect: null,
    destroyed: false,
  };
}

/** The palette table for the current source and spotlight. */
export function paletteTableOf(s: RendererState): PaletteLut {
  const spot = s.overlays.spotlight;
  return spot
    ? buildSpotlightLut(s.source.palette, spot.key, spot.rgb ?? null, s.paints.backdrop)
    : buildPaletteLut(s.source.palette);
}

/** Drops the tiles and what belongs to them: zoom keys, the accent-outline answers and the finished look. */
export function dropCachedContent(s: RendererState): void {
  s.store.clear();
  releaseFinished(s.finished);
  s.finished = null;
  s.tiles = createTileZoomState();
  s.outlines.clear();
}

export function dropOverview(s: RendererState): void {
  s.overview?.release();
  s.overview = null;
  s.overviewRows = 0;
}

/**
 * Cells filled into the overview map per slice: well under a millisecond of
 * work, and a few milliseconds for the first slice of a run, before the
 * script engine has compiled the filling loop.
 */
const OVERVIEW_SLICE_CELLS = 16_384;

/**
 * The one-pixel-per-cell map of the whole chart, built over the frames that
 * draw it: slices of rows are filled until the deadline has passed, at least
 * one per frame, so a large chart does not stall one frame. Rows not filled
 * yet are transparent. `complete` is false while rows remain.
 */
export function overviewOf(s: RendererState, deadline: number): { map: CellColorMap; complete: boolean } {
  const { cols, rows, offset } = s.source.grid;
  s.overview ??= new CellColorMap(s.factory, 0, 0, cols, rows, offset ?? "none");
  const slice = Math.max(1, Math.floor(OVERVIEW_SLICE_CELLS / Math.max(1, cols)));
  while (s.overviewRows < rows && (s.overviewSlicedIn !== s.frame || s.scheduler.now() < deadline)) {
    const row = s.overviewRows;
    s.overviewRows = Math.min(rows, row + slice);
    s.overviewSlicedIn = s.frame;
    s.overview.fillFromCells(s.source.cells, cols, s.lut.packed, s.lut.missing.word, {
      col: 0,
      row,
      cols,
      rows: s.overviewRows - row,
    });
  }
  return { map: s.overview, complete: s.overviewRows >= rows };
}

/** Recounts the spotlight joins from scratch (or forgets them without a spotlight). */
export function recountJoins(s: RendererState): void {
  const spot = s.overlays.spotlight;
  if (!spot) {
    s.joins = null;
    return;
  }
  const { cols, rows } = s.source.grid;
  if (s.joins) s.joins.reset(s.source.cells, cols, rows, spot.key);
  else s.joins = new SpotlightJoins(s.source.cells, cols, rows, spot.key);
}
