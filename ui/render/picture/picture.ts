import type { CellRect } from "../../base/vocabulary";
import { drawBorder, drawCenterMarkers, drawGrid } from "../grid/grid-lines";
import { paintCells } from "../paint/paint-cells";
import { SpriteAtlas } from "../paint/sprite-atlas";
import { stitchStyleFor } from "../paint/style";
import { SymbolPathCache, type PathFactory, type SymbolProvider } from "../paint/symbol-path-cache";
import { WHITE, cssRgb, inkFor, resolveCssColor } from "../source/color";
import { buildPaletteLut } from "../source/palette-lut";
import {
  DEFAULT_FONT_FAMILY,
  DEFAULT_NUMBERING,
  type CenterStyle,
  type DisplayMode,
  type Numbering,
} from "../source/settings";
import { RENDER_THEME_DEFAULTS, type NoStitchPaint, type RenderTheme } from "../source/theme";
import type { RenderSource } from "../source/types";
import {
  defaultCanvasFactory,
  getContext2d,
  type AnyCanvas,
  type AnyContext2d,
  type CanvasFactory,
} from "../tiles/canvas";
import { CellColorMap } from "../tiles/cell-color-map";
import {
  cellLeft,
  cellTop,
  gridLineWidths,
  MAX_CANVAS_PIXELS,
  type CellRange,
  type DeviceGeometry,
} from "../viewport/geometry";

export { MAX_CANVAS_PIXELS };
/** The longest side of a picture (also used when PDF pages are rasterised for chart reading). */
export const MAX_PICTURE_SIDE = 16_384;

/** Cell pixels of exported chart pictures. */
export const pictureSizes = { small: 17, medium: 24, large: 42, extraLarge: 56 } as const;

export type PictureNoStitch = "shaded" | "blank" | "hidden";

/** How no-stitch marks look in pictures; "hidden" draws none. */
export const PICTURE_NO_STITCH_PAINT: Readonly<Record<Exclude<PictureNoStitch, "hidden">, NoStitchPaint>> = {
  shaded: { showUnder: false, fill: "#e4e4e4", wash: null, hatch: "#8a8a8a", edge: "#000000", edgeScale: 0.14 },
  blank: { showUnder: false, fill: "#ffffff", wash: null, hatch: null, edge: "#000000", edgeScale: 0.14 },
};

export interface PictureOptions {
  /** Device pixels per cell row (at least 0.001); a cell is cellPx × cellAspect wide. */
  readonly cellPx: number;
  /** Part of the chart to draw, clipped to the grid; default the whole grid. */
  readonly region?: CellRect;
  readonly theme?: RenderTheme;
  readonly showGrid?: boolean;
  /** Default: as `showGrid`. */
  readonly border?: boolean;
  readonly center?: CenterStyle;
  readonly majorEvery?: number;
  readonly numbering?: Numbering;
  /** Default "blocks". */
  readonly mode?: DisplayMode;
  readonly symbols?: SymbolProvider | null;
  readonly pathFactory?: PathFactory;
  readonly fontFamily?: string;
  /** Smallest cell side in pixels at which symbols are drawn (6). */
  readonly minSymbolCellPx?: number;
  readonly noStitch?: PictureNoStitch;
  /** "backdrop" fills the canvas with `chartBackdrop` first; anything else leaves it transparent. */
  readonly background?: "backdrop" | "transparent";
  /** The pixel ratio of line widths; default max(1, round(cellPx / 24)). */
  readonly lineScale?: number;
  readonly maxPixels?: number;
  readonly maxSide?: number;
  readonly canvasFactory?: CanvasFactory;
}

export interface ChartPicture {
  readonly canvas: AnyCanvas;
  readonly width: number;
  readonly height: number;
  /** Cell size after any downscaling. */
  readonly cellWidthPx: number;
  readonly cellHeightPx: number;
  readonly downscaled: boolean;
  /** The region drawn, clipped to the grid. */
  readonly region: CellRect;
  /** Pixels around the cells. */
  readonly margin: number;
}

function clipRegion(source: RenderSource, region: CellRect | undefined): CellRect {
  const { cols, rows } = source.grid;
  if (!region) return { col: 0, row: 0, cols, rows };
  const col = Math.min(cols, Math.max(0, region.col));
  const row = Math.min(rows, Math.max(0, region.row));
  return {
    col,
    row,
    cols: Math.max(0, Math.min(cols, region.col + region.cols) - col),
    rows: Math.max(0, Math.min(rows, region.row + region.rows) - row),
  };
}

interface Layout {
  readonly cellPx: number;
  readonly lineScale: number;
  readonly margin: number;
  /** Pixels of the cells alone, without the margin. */
  readonly cellsWidth: number;
  readonly cellsHeight: number;
}

/**
 * Places the picture's cells at a cell size: the line scale, the margin
 * (half a border line, plus room for centre markers outside the frame) and
 * the pixels the cells cover.
 */
function layoutAt(source: RenderSource, region: CellRect, cellPx: number, options: PictureOptions): Layout {
  const { cellAspect, offset } = source.grid;
  const lineScale = options.lineScale ?? Math.max(1, Math.round(cellPx / 24));
  const border = options.border ?? options.showGrid ?? true;
  const center = options.center ?? "none";
  const margin =
    (border ? Math.ceil(gridLineWidths(lineScale).major / 2) : 0) +
    (center !== "none" ? Math.round(12 * lineScale) : 0);
  const cw = cellPx * cellAspect;
  const sx = offset === "rows" ? 1 : 0;
  const sy = offset === "columns" ? 1 : 0;
  return {
    cellPx,
    lineScale,
    margin,
    // an empty region is the margin alone
    cellsWidth: isEmptyRegion(region)
      ? 0
      : Math.round((region.col + region.cols + sx / 2) * cw) - Math.round(region.col * cw),
    cellsHeight: isEmptyRegion(region)
      ? 0
      : Math.round((region.row + region.rows + sy / 2) * cellPx) - Math.round(region.row * cellPx),
  };
}

const sizeOf = (l: Layout) => ({
  width: Math.max(1, l.cellsWidth + 2 * l.margin),
  height: Math.max(1, l.cellsHeight + 2 * l.margin),
});

const isEmptyRegion = (r: CellRect): boolean => r.cols <= 0 || r.rows <= 0;
const fits = (l: Layout, maxPixels: number, maxSide: number): boolean => {
  const s = sizeOf(l);
  return s.width * s.height <= maxPixels && s.width <= maxSide && s.height <= maxSide;
};

/**
 * The largest scale k for which cells of a × b pixels plus a fixed margin m
 * on each side stay within the limits. The scale is taken on the cell area
 * alone: scaling the whole picture, margin included, would leave the margin
 * (which does not shrink with the cells) pushing the result over the limit.
 */
function scaleForCells(a: number, b: number, m: number, maxPixels: number, maxSide: number): number {
  const e = 2 * m;
  // (a k + e)(b k + e) = maxPixels
  const qa = a * b;
  const qb = e * (a + b);
  const qc = e * e - maxPixels;
  const byArea = qa > 0 ? (-qb + Math.sqrt(Math.max(0, qb * qb - 4 * qa * qc))) / (2 * qa) : Infinity;
  const bySide = Math.min(a > 0 ? (maxSide - e) / a : Infinity, b > 0 ? (maxSide - e) / b : Infinity);
  return Math.max(0, Math.min(byArea, bySide));
}

/** Scales the cells down until the picture fits the limits; the margin follows the new line scale. */
function fitLimits(
  source: RenderSource,
  region: CellRect,
  options: PictureOptions,
  first: Layout,
  maxPixels: number,
  maxSide: number,
): Layout {
  let layout = first;
  let k = 1;
  for (let attempt = 0; attempt < 8 && !fits(layout, maxPixels, maxSide); attempt++) {
    const next = scaleForCells(layout.cellsWidth / k, layout.cellsHeight / k, layout.margin, maxPixels, maxSide);
    k = Math.max(1e-6, Math.min(k * 0.999, next * 0.999));
    layout = layoutAt(source, region, Math.max(0.001, first.cellPx * k), options);
  }
  return layout;
}

/**
 * Draws a chart (or a region of it) as a still picture: cells, grid, border
 * and centre markers, scaled down when the canvas would pass the limits.
 * Part stitches and backstitch are not drawn.
 */
export function renderChartPicture(source: RenderSource, options: PictureOptions): ChartPicture {
  const region = clipRegion(source, options.region);
  const maxPixels = options.maxPixels ?? MAX_CANVAS_PIXELS;
  const maxSide = options.maxSide ?? MAX_PICTURE_SIDE;
  const first = layoutAt(source, region, Math.max(0.001, options.cellPx), options);
  const layout = fits(first, maxPixels, maxSide)
    ? first
    : fitLimits(source, region, options, first, maxPixels, maxSide);
  const { width, height } = sizeOf(layout);
  const factory = options.canvasFactory ?? defaultCanvasFactory;
  const theme = options.theme ?? RENDER_THEME_DEFAULTS;
  const canvas = factory.create(width, height);
  const ctx = getContext2d(canvas);
  if ((options.background ?? "backdrop") === "backdrop") {
    ctx.fillStyle = theme.chartBackdrop;
    ctx.fillRect(0, 0, width, height);
  }
  const p = layout.margin;
  const cw = layout.cellPx * source.grid.cellAspect;
  const ch = layout.cellPx;
  const g: DeviceGeometry = {
    dpr: layout.lineScale,
    cw,
    ch,
    ox: p - Math.round(region.col * cw),
    oy: p - Math.round(region.row * ch),
    cols: source.grid.cols,
    rows: source.grid.rows,
    offset: source.grid.offset ?? "none",
    canvasWidth: width,
    canvasHeight: height,
    deviceWidth: width,
    deviceHeight: height,
    rotation: 0,
  };
  if (!isEmptyRegion(region)) {
    drawPictureCells(ctx, source, region, g, options, theme, factory);
    const range: CellRange = {
      col0: region.col,
      row0: region.row,
      col1: region.col + region.cols,
      row1: region.row + region.rows,
    };
    if (options.showGrid ?? true) {
      drawGrid(ctx, g, range, theme, {
        majorEvery: options.majorEvery ?? 10,
        numbering: options.numbering ?? DEFAULT_NUMBERING,
        minMinorPx: 0,
        minMajorPx: 0,
      });
    }
    if (options.border ?? options.showGrid ?? true) drawBorder(ctx, g, theme.gridLineMajor, range);
    drawCenterMarkers(ctx, g, theme.centerMarker, options.center ?? "none", range);
  }
  return {
    canvas,
    width,
    height,
    cellWidthPx: cw,
    cellHeightPx: ch,
    downscaled: layout !== first,
    region,
    margin: p,
  };
}

/**
 * The cells of a picture: from the one-pixel-per-cell map below 3 pixels a
 * cell (no symbol or glyph could be read there), else by the cell painter
 * with a fresh sprite atlas that is cleared afterwards.
 */
function drawPictureCells(
  ctx: AnyContext2d,
  source: RenderSource,
  region: CellRect,
  g: DeviceGeometry,
  options: PictureOptions,
  theme: RenderTheme,
  factory: CanvasFactory,
): void {
  const lut = buildPaletteLut(source.palette);
  const range: CellRange = {
    col0: region.col,
    row0: region.row,
    col1: region.col + region.cols,
    row1: region.row + region.rows,
  };
  if (Math.min(g.cw, g.ch) < 3) {
    const map = new CellColorMap(factory, region.col, region.row, region.cols, region.rows, g.offset);
    map.fillFromCells(source.cells, source.grid.cols, lut.packed, lut.missing.word);
    map.draw(ctx, g, range, g.cw < 1 || g.ch < 1);
    map.release();
    return;
  }
  const resolved = resolveCssColor(theme.chartBackdrop);
  const backdrop = resolved ? { r: resolved.r, g: resolved.g, b: resolved.b } : WHITE;
  const mode = options.mode ?? "blocks";
  const noStitch = options.noStitch ?? "shaded";
  const atlas = new SpriteAtlas(2048, factory);
  paintCells(
    {
      ctx,
      cw: g.cw,
      ch: g.ch,
      originCol: region.col,
      originRow: region.row,
      shiftX: cellLeft(g, region.col),
      shiftY: cellTop(g, region.row),
      offset: g.offset,
    },
    {
      cells: source.cells,
      cols: source.grid.cols,
      rows: source.grid.rows,
      fractional: null,
      noStitch: source.noStitch ?? null,
    },
    lut,
    region,
    {
      mode,
      showSymbols: mode !== "blocks" && mode !== "virtual" && Math.min(g.cw, g.ch) >= (options.minSymbolCellPx ?? 6),
      symbolInk: inkFor(backdrop),
      backdrop,
      virtualStyle: stitchStyleFor(source.craft),
      fabricCss: source.fabric?.color ? cssRgb(source.fabric.color) : null,
      fontFamily: options.fontFamily ?? DEFAULT_FONT_FAMILY,
      noStitch: noStitch === "hidden" ? null : PICTURE_NO_STITCH_PAINT[noStitch],
    },
    { symbols: new SymbolPathCache(options.symbols ?? null, options.pathFactory), atlas },
  );
  atlas.clear();
}

export interface FitPictureOptions {
  readonly maxWidth: number;
  readonly maxHeight: number;
  readonly mode?: DisplayMode;
  readonly theme?: RenderTheme;
  readonly symbols?: SymbolProvider | null;
  readonly canvasFactory?: CanvasFactory;
  readonly pathFactory?: PathFactory;
}

/** A plain picture of the whole chart fitted into a box (thumbnails): no grid, no border. */
export function fitPictureSize(source: RenderSource, options: FitPictureOptions): ChartPicture {
  const { cols, rows, cellAspect } = source.grid;
  const cellPx = Math.min(options.maxWidth / Math.max(1, cols * cellAspect), options.maxHeight / Math.max(1, rows));
  return renderChartPicture(source, {
    cellPx,
    mode: options.mode ?? "blocks",
    theme: options.theme,
    symbols: options.symbols,
    canvasFactory: options.canvasFactory,
    pathFactory: options.pathFactory,
    showGrid: false,
    border: false,
  });
}
