import type { CellRect } from "../../base/vocabulary";
import type { ZoomLimits } from "../source/settings";
import type { RenderGrid } from "../source/types";

/**
 * What part of a chart a canvas shows. Zoom is CSS pixels per cell row;
 * the origin is the chart's top-left corner in content space (CSS pixels
 * before rotation); the view shows content space turned `rotation` quarter
 * turns clockwise about its centre. Every function here returns a new record.
 */
export interface Viewport {
  readonly zoom: number;
  readonly originX: number;
  readonly originY: number;
  readonly width: number;
  readonly height: number;
  readonly dpr: number;
  readonly rotation: number;
}

export interface Point {
  readonly x: number;
  readonly y: number;
}

/** CSS pixels kept free on each side of the view when fitting. */
export interface Insets {
  readonly top?: number;
  readonly right?: number;
  readonly bottom?: number;
  readonly left?: number;
}

export const ZOOM_STEP = 1.25;
export const DEFAULT_ZOOM_LIMITS: ZoomLimits = { min: 0.5, max: 400 };

export function createViewport(width: number, height: number, dpr = 1, zoom = 20): Viewport {
  return { zoom, originX: 0, originY: 0, width, height, dpr: dpr > 0 ? dpr : 1, rotation: 0 };
}

/** Rotation as 0..3. */
export const quarterTurns = (rotation: number): 0 | 1 | 2 | 3 =>
  (((Math.round(rotation) % 4) + 4) % 4) as 0 | 1 | 2 | 3;
export const ratioOf = (vp: Viewport): number => (vp.dpr > 0 ? vp.dpr : 1);

/** The view's size in content space (swapped for odd rotations). */
export function viewContentSize(vp: Viewport): { width: number; height: number } {
  return quarterTurns(vp.rotation) % 2
    ? { width: vp.height, height: vp.width }
    : { width: vp.width, height: vp.height };
}

export function viewToContent(vp: Viewport, x: number, y: number): Point {
  switch (quarterTurns(vp.rotation)) {
    case 1:
      return { x: y, y: vp.width - x };
    case 2:
      return { x: vp.width - x, y: vp.height - y };
    case 3:
      return { x: vp.height - y, y: x };
    default:
      return { x, y };
  }
}

export function contentToView(vp: Viewport, x: number, y: number): Point {
  switch (quarterTurns(vp.rotation)) {
    case 1:
      return { x: vp.width - y, y: x };
    case 2:
      return { x: vp.width - x, y: vp.height - y };
    case 3:
      return { x: y, y: vp.height - x };
    default:
      return { x, y };
  }
}

/** A view-space movement turned into content space. */
export function viewDeltaToContent(vp: Viewport, dx: number, dy: number): Point {
  switch (quarterTurns(vp.rotation)) {
    case 1:
      return { x: dy, y: -dx };
    case 2:
      return { x: -dx, y: -dy };
    case 3:
      return { x: -dy, y: dx };
    default:
      return { x: dx, y: dy };
  }
}

/** Columns and rows of content, with the half cell that a staggered grid sticks out. */
export function contentCells(grid: RenderGrid): { cols: number; rows: number } {
  return {
    cols: Math.max(1, grid.cols + (grid.offset === "rows" ? 0.5 : 0)),
    rows: Math.max(1, grid.rows + (grid.offset === "columns" ? 0.5 : 0)),
  };
}

/** CSS size of one cell on screen (swapped for odd rotations). */
export function cellScreenSize(vp: Viewport, grid: RenderGrid): { width: number; height: number } {
  const w = vp.zoom * grid.cellAspect;
  return quarterTurns(vp.rotation) % 2 ? { width: vp.zoom, height: w } : { width: w, height: vp.zoom };
}

/** View insets expressed on the sides of content space. */
function contentInsets(vp: Viewport, insets: Insets | undefined): Required<Insets> {
  const i = { top: insets?.top ?? 0, right: insets?.right ?? 0, bottom: insets?.bottom ?? 0, left: insets?.left ?? 0 };
  switch (quarterTurns(vp.rotation)) {
    case 1:
      return { left: i.top, top: i.right, right: i.bottom, bottom: i.left };
    case 2:
      return { left: i.right, top: i.bottom, right: i.left, bottom: i.top };
    case 3:
      return { left: i.bottom, top: i.left, right: i.top, bottom: i.right };
    default:
      return i;
  }
}

function available(vp: Viewport, padding: number, insets: Insets | undefined) {
  const size = viewContentSize(vp);
  const i = contentInsets(vp, insets);
  return {
    width: Math.max(1, size.width - i.left - i.right - 2 * padding),
    height: Math.max(1, size.height - i.top - i.bottom - 2 * padding),
    centreX: i.left + (size.width - i.left - i.right) / 2,
    centreY: i.top + (size.height - i.top - i.bottom) / 2,
  };
}

/** The zoom at which the whole grid fits the view. */
export function fitZoom(vp: Viewport, grid: RenderGrid, padding = 24, insets?: Insets): number {
  const a = available(vp, padding, insets);
  const c = contentCells(grid);
  return Math.min(a.width / (c.cols * grid.cellAspect), a.height / c.rows);
}

/** Very large charts may zoom out below the configured minimum, to half their fit. */
export function zoomLimitsFor(vp: Viewport, grid: RenderGrid, limits: ZoomLimits = DEFAULT_ZOOM_LIMITS): ZoomLimits {
  return {
    min: Math.min(limits.min, fitZoom(vp, grid, 0) / 2),
    max: Math.max(limits.max, limits.min),
  };
}

export function clampZoom(zoom: number, limits: ZoomLimits): number {
  if (!Number.isFinite(zoom)) return limits.min;
  return Math.min(limits.max, Math.max(limits.min, zoom));
}

/** Sets the zoom while the content under the view point (anchorX, anchorY) stays put. */
export function zoomViewportTo(
  vp: Viewport,
  grid: RenderGrid,
  zoom: number,
  anchorX = vp.width / 2,
  anchorY = vp.height / 2,
  limits: ZoomLimits = zoomLimitsFor(vp, grid),
): Viewport {
  const z = clampZoom(zoom, limits);
  const c = viewToContent(vp, anchorX, anchorY);
  const k = z / vp.zoom;
  return { ...vp, zoom: z, originX: c.x - (c.x - vp.originX) * k, originY: c.y - (c.y - vp.originY) * k };
}

export function zoomViewportBy(
  vp: Viewport,
  grid: RenderGrid,
  factor: number,
  anchorX = vp.width / 2,
  anchorY = vp.height / 2,
  limits?: ZoomLimits,
): Viewport {
  return zoomViewportTo(vp, grid, vp.zoom * factor, anchorX, anchorY, limits);
}

/** Zoom factor of a wheel turn (deltaMode 1 = lines, 2 = pages), clamped to [0.5, 2]. */
export function wheelZoomFactor(delta: number, deltaMode = 0, pinch = false): number {
  const px = delta * (deltaMode === 1 ? 16 : deltaMode === 2 ? 400 : 1);
  const factor = Math.exp(-px * (pinch ? 0.01 : 0.0015));
  return Math.min(2, Math.max(0.5, factor));
}

/** Two touches: view-space centre and distance. */
export interface PinchPoint {
  readonly x: number;
  readonly y: number;
  readonly dist: number;
}

/** Zooms by the change of touch distance and moves the content under the start centre to the current centre. */
export function pinchViewport(
  vp: Viewport,
  grid: RenderGrid,
  start: PinchPoint,
  now: PinchPoint,
  limits: ZoomLimits = zoomLimitsFor(vp, grid),
): Viewport {
  const factor = start.dist > 0 ? now.dist / start.dist : 1;
  const z = clampZoom(vp.zoom * factor, limits);
  const k = z / vp.zoom;
  const s = viewToContent(vp, start.x, start.y);
  const n = viewToContent(vp, now.x, now.y);
  return { ...vp, zoom: z, originX: n.x - (s.x - vp.originX) * k, originY: n.y - (s.y - vp.originY) * k };
}

export function panViewport(vp: Viewport, dx: number, dy: number): Viewport {
  const d = viewDeltaToContent(vp, dx, dy);
  return { ...vp, originX: vp.originX + d.x, originY: vp.originY + d.y };
}

/** Keeps at least `keep` CSS pixels of the chart (all of a smaller chart) in view. */
export function clampPan(vp: Viewport, grid: RenderGrid, keep = 48): Viewport {
  const c = contentCells(grid);
  const a = c.cols * grid.cellAspect * vp.zoom;
  const b = c.rows * vp.zoom;
  const view = viewContentSize(vp);
  const keepX = Math.min(keep, a, view.width);
  const keepY = Math.min(keep, b, view.height);
  const originX = Math.min(view.width - keepX, Math.max(keepX - a, vp.originX));
  const originY = Math.min(view.height - keepY, Math.max(keepY - b, vp.originY));
  return originX === vp.originX && originY === vp.originY ? vp : { ...vp, originX, originY };
}

export interface FitOptions {
  readonly padding?: number;
  readonly insets?: Insets;
  readonly limits?: ZoomLimits;
}

/** Zooms so the (possibly fractional, possibly negative) cell rectangle fills the view and centres it. */
export function fitViewportToRect(vp: Viewport, grid: RenderGrid, rect: CellRect, options: FitOptions = {}): Viewport {
  const a = available(vp, options.padding ?? 24, options.insets);
  const limits = options.limits ?? zoomLimitsFor(vp, grid);
  const zoom = clampZoom(
    Math.min(a.width / (Math.max(1, rect.cols) * grid.cellAspect), a.height / Math.max(1, rect.rows)),
    limits,
  );
  const cellW = zoom * grid.cellAspect;
  return {
    ...vp,
    zoom,
    originX: a.centreX - (rect.col + rect.cols / 2) * cellW,
    originY: a.centreY - (rect.row + rect.rows / 2) * zoom,
  };
}

export function fitViewportToGrid(vp: Viewport, grid: RenderGrid, options: FitOptions = {}): Viewport {
  const c = contentCells(grid);
  return fitViewportToRect(vp, grid, { col: 0, row: 0, cols: c.cols, rows: c.rows }, options);
}

export function fitViewportToSelection(
  vp: Viewport,
  grid: RenderGrid,
  rect: CellRect,
  options: FitOptions = {},
): Viewport {
  return fitViewportToRect(vp, grid, rect, { ...options, padding: options.padding ?? 48 });
}

/** Turns the view by quarter turns while the chart position under the anchor stays under it. */
export function rotateViewport(
  vp: Viewport,
  _grid: RenderGrid,
  turns: number,
  anchorX = vp.width / 2,
  anchorY = vp.height / 2,
): Viewport {
  const before = viewToContent(vp, anchorX, anchorY);
  const turned = { ...vp, rotation: quarterTurns(vp.rotation + Math.round(turns)) };
  const after = viewToContent(turned, anchorX, anchorY);
  return { ...turned, originX: after.x - (before.x - vp.originX), originY: after.y - (before.y - vp.originY) };
}
