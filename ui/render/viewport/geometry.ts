import type { GridOffset } from "../../base/vocabulary";
import type { RenderGrid } from "../source/types";
import { quarterTurns, ratioOf, type Viewport } from "./viewport";

/**
 * The device geometry of one frame. Every cell edge any part of the package
 * draws comes from `halfEdgeX`/`halfEdgeY`: the k-th half-cell boundary lies
 * at origin + round(k × cell / 2), so cells, tiles, overlays and grid lines
 * of one view meet on the same whole device pixel.
 */
export interface DeviceGeometry {
  readonly dpr: number;
  /** Device pixels per cell, not rounded. */
  readonly cw: number;
  readonly ch: number;
  /** Device position of the chart's top-left corner, rounded. */
  readonly ox: number;
  readonly oy: number;
  readonly cols: number;
  readonly rows: number;
  readonly offset: GridOffset | "none";
  readonly canvasWidth: number;
  readonly canvasHeight: number;
  /** The canvas size in content orientation. */
  readonly deviceWidth: number;
  readonly deviceHeight: number;
  readonly rotation: 0 | 1 | 2 | 3;
}

/** A half-open range of cells; an empty range is all zeros. */
export interface CellRange {
  readonly col0: number;
  readonly row0: number;
  readonly col1: number;
  readonly row1: number;
}

export const EMPTY_RANGE: CellRange = { col0: 0, row0: 0, col1: 0, row1: 0 };

export function cellRange(col0: number, row0: number, col1: number, row1: number): CellRange {
  return col0 >= col1 || row0 >= row1 ? EMPTY_RANGE : { col0, row0, col1, row1 };
}

export const isEmptyRange = (r: CellRange): boolean => r.col0 >= r.col1 || r.row0 >= r.row1;

export function deviceGeometry(
  vp: Viewport,
  grid: RenderGrid,
  canvasSize?: { readonly width: number; readonly height: number },
): DeviceGeometry {
  const dpr = ratioOf(vp);
  const rotation = quarterTurns(vp.rotation);
  const canvasWidth = Math.max(0, canvasSize ? canvasSize.width : Math.round(vp.width * dpr));
  const canvasHeight = Math.max(0, canvasSize ? canvasSize.height : Math.round(vp.height * dpr));
  const odd = rotation % 2 === 1;
  return {
    dpr,
    cw: vp.zoom * grid.cellAspect * dpr,
    ch: vp.zoom * dpr,
    ox: Math.round(vp.originX * dpr),
    oy: Math.round(vp.originY * dpr),
    cols: grid.cols,
    rows: grid.rows,
    offset: grid.offset ?? "none",
    canvasWidth,
    canvasHeight,
    deviceWidth: odd ? canvasHeight : canvasWidth,
    deviceHeight: odd ? canvasWidth : canvasHeight,
    rotation,
  };
}

/** Maps (x, y) to (a x + c y + e, b x + d y + f). */
export interface Matrix {
  readonly a: number;
  readonly b: number;
  readonly c: number;
  readonly d: number;
  readonly e: number;
  readonly f: number;
}

const COS = [1, 0, -1, 0];
const SIN = [0, 1, 0, -1];

/** The canvas transform that maps content-space device pixels into the rotated canvas. */
export function canvasTransform(g: DeviceGeometry): Matrix {
  const c = COS[g.rotation];
  const s = SIN[g.rotation];
  const W = g.canvasWidth;
  const H = g.canvasHeight;
  const w = g.deviceWidth;
  const h = g.deviceHeight;
  return { a: c, b: s, c: -s, d: c, e: W / 2 - (w / 2) * c + (h / 2) * s, f: H / 2 - (w / 2) * s - (h / 2) * c };
}

/** 1 for odd n (negative n too), else 0. */
export const parity = (n: number): 0 | 1 => (((n % 2) + 2) % 2) as 0 | 1;

export const halfEdgeX = (g: DeviceGeometry, k: number): number => g.ox + Math.round((k * g.cw) / 2);
export const halfEdgeY = (g: DeviceGeometry, k: number): number => g.oy + Math.round((k * g.ch) / 2);

/** Left edge of a cell; odd rows of a "rows" offset grid sit half a cell to the right. */
export function cellLeft(g: DeviceGeometry, col: number, row = 0): number {
  return halfEdgeX(g, 2 * col + (g.offset === "rows" ? parity(row) : 0));
}

/** Top edge of a cell; odd columns of a "columns" offset grid sit half a cell lower. */
export function cellTop(g: DeviceGeometry, row: number, col = 0): number {
  return halfEdgeY(g, 2 * row + (g.offset === "columns" ? parity(col) : 0));
}

/** Where painting a range of cells starts: its first cell and that cell's corner, with the cell size and offset. */
export function rangeOrigin(g: DeviceGeometry, range: CellRange) {
  return {
    cw: g.cw,
    ch: g.ch,
    originCol: range.col0,
    originRow: range.row0,
    shiftX: cellLeft(g, range.col0),
    shiftY: cellTop(g, range.row0),
    offset: g.offset,
  };
}

/** The index a with edge(a) ≤ pos < edge(a + 1), edge(a) = origin + round((2a + shift) × size / 2). */
export function cellIndexAt(pos: number, origin: number, size: number, shift = 0): number {
  const edge = (a: number): number => origin + Math.round(((2 * a + shift) * size) / 2);
  let a = Math.floor((pos - origin) / size - shift / 2);
  while (edge(a) > pos) a--;
  while (edge(a + 1) <= pos) a++;
  return a;
}

/** Cells that can touch the canvas (one extra on a staggered axis for the shifted half). */
export function visibleCells(g: DeviceGeometry): CellRange {
  if (g.cols <= 0 || g.rows <= 0 || g.cw <= 0 || g.ch <= 0 || g.deviceWidth <= 0 || g.deviceHeight <= 0) {
    return EMPTY_RANGE;
  }
  const r = g.offset === "rows" ? 1 : 0;
  const c = g.offset === "columns" ? 1 : 0;
  return cellRange(
    Math.max(0, cellIndexAt(0, g.ox, g.cw) - r),
    Math.max(0, cellIndexAt(0, g.oy, g.ch) - c),
    Math.min(g.cols, cellIndexAt(g.deviceWidth - 1, g.ox, g.cw) + 1 + r),
    Math.min(g.rows, cellIndexAt(g.deviceHeight - 1, g.oy, g.ch) + 1 + c),
  );
}

/** Minor and major grid line widths in whole device pixels. */
export function gridLineWidths(dpr: number): { minor: number; major: number } {
  const minor = Math.max(1, Math.floor(dpr));
  return { minor, major: Math.max(minor + 1, Math.round(1.6 * dpr)) };
}

/** The pixel-aligned band of a line of whole-pixel width centred on a position. */
export function lineRect(center: number, width: number): { start: number; size: number } {
  return { start: lineStart(center, width), size: width };
}

/** Where the band of `lineRect` starts. */
export function lineStart(center: number, width: number): number {
  return Math.round(center) - Math.floor(width / 2);
}

export const MAX_CANVAS_PIXELS = 16_777_216;

/**
 * The canvas pixel size for a CSS box. A measured device size within 2 pixels
 * of css × ratio is kept (it is the browser's own rounding); a canvas over
 * `maxPixels` is scaled down and the effective ratio follows.
 */
export function canvasSizeFor(
  cssWidth: number,
  cssHeight: number,
  dpr: number,
  deviceWidth?: number,
  deviceHeight?: number,
  maxPixels = MAX_CANVAS_PIXELS,
): { width: number; height: number; dpr: number } {
  const s = dpr > 0 ? dpr : 1;
  const side = (css: number, measured: number | undefined): number =>
    measured !== undefined && Number.isFinite(measured) && Math.abs(measured - css * s) <= 2
      ? Math.max(0, measured)
      : Math.max(0, Math.round(css * s));
  const width = side(cssWidth, deviceWidth);
  const height = side(cssHeight, deviceHeight);
  if (width * height <= maxPixels) return { width, height, dpr: s };
  const k = Math.sqrt(maxPixels / (width * height));
  const w = Math.floor(width * k);
  const h = Math.floor(height * k);
  return { width: w, height: h, dpr: cssWidth > 0 ? w / cssWidth : s * k };
}
