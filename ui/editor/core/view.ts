import type { CellRect } from "../../base/vocabulary";
import { DISPLAY_SETTINGS_DEFAULTS, ZOOM_STEP, type ZoomLimits } from "../../render";
import type { EditorCore } from "./core";

/** 100 % shows the smaller side of a cell 16 screen pixels long. */
const PX_AT_100 = 16;
const READABLE_ZOOM = 6;
const TINY_BELOW_PX = 2;

const aspectFactor = (core: EditorCore): number => Math.min(1, core.pattern.grid.cellAspect || 1);

/** Screen pixels of the smaller side of a cell (16 without a renderer). */
export function blockScreenPx(core: EditorCore): number {
  const r = core.renderer;
  if (!r) return PX_AT_100;
  const size = r.cellScreenSize();
  return Math.min(size.width, size.height);
}

export function zoomPercent(core: EditorCore): number {
  return (blockScreenPx(core) / PX_AT_100) * 100;
}

export function zoomPercentLimits(core: EditorCore): ZoomLimits {
  const limits = core.renderer?.getZoomLimits() ?? DISPLAY_SETTINGS_DEFAULTS.zoomLimits;
  const k = (aspectFactor(core) * 100) / PX_AT_100;
  return { min: limits.min * k, max: limits.max * k };
}

/** The renderer's zoom (pixels per cell row) for a percent. */
export function zoomForPercent(core: EditorCore, percent: number): number {
  return ((percent / 100) * PX_AT_100) / aspectFactor(core);
}

function viewCentre(core: EditorCore): { x: number; y: number } {
  const vp = core.renderer!.getViewport();
  return { x: vp.width / 2, y: vp.height / 2 };
}

function touched(core: EditorCore): void {
  core.view.touched = true;
  core.runFrameSoon();
}

export function setZoomPercent(core: EditorCore, percent: number): void {
  if (!core.renderer || typeof percent !== "number" || !Number.isFinite(percent) || percent <= 0) return;
  core.renderer.setZoom(zoomForPercent(core, percent));
  touched(core);
}

/** Zooms by one step (or back) about the view's centre. */
export function zoomStep(core: EditorCore, direction: 1 | -1): void {
  if (!core.renderer) return;
  const c = viewCentre(core);
  core.renderer.zoomAt(direction > 0 ? ZOOM_STEP : 1 / ZOOM_STEP, c.x, c.y);
  touched(core);
}

/** The renderer's real-size zoom: a cell as large on screen as the fabric count or gauge makes it in the work, about the view's centre. */
export function actualSize(core: EditorCore): void {
  if (!core.renderer) return;
  core.renderer.zoom100();
  touched(core);
}

export function zoomFit(core: EditorCore): void {
  core.view.touched = false;
  core.renderer?.zoomToFit();
  core.runFrameSoon();
}

/** Zooms and pans so that the cells of `rect` fill the view. */
export function zoomToCells(core: EditorCore, rect: CellRect): void {
  if (!core.renderer) return;
  core.renderer.zoomToSelection(rect);
  touched(core);
}

export function zoomToReadable(core: EditorCore): void {
  if (core.renderer) {
    const c = viewCentre(core);
    core.renderer.setZoom(READABLE_ZOOM, c.x, c.y);
    touched(core);
  }
  core.store.set({ tinyBlocksDismissed: false });
}

export function blocksAreTiny(core: EditorCore): boolean {
  return blockScreenPx(core) < TINY_BELOW_PX;
}

/** Pans by quarters of the view in the given directions; the chart moves the other way. */
export function panQuarter(core: EditorCore, dx: number, dy: number): void {
  if (!core.renderer) return;
  const vp = core.renderer.getViewport();
  core.renderer.panBy((-dx * vp.width) / 4 || 0, (-dy * vp.height) / 4 || 0);
  touched(core);
}

export function panBy(core: EditorCore, dx: number, dy: number): void {
  if (!core.renderer || (dx === 0 && dy === 0)) return;
  core.renderer.panBy(dx, dy);
  touched(core);
}

export function zoomAt(core: EditorCore, factor: number, x: number, y: number): void {
  if (!core.renderer || !Number.isFinite(factor) || factor <= 0) return;
  core.renderer.zoomAt(factor, x, y);
  touched(core);
}

/** Until the user pans or zooms, a resized canvas fits the chart again. */
export function onCanvasResized(core: EditorCore): void {
  core.renderer?.refreshClientRect();
  if (!core.view.touched) core.renderer?.zoomToFit();
  core.runFrameSoon();
}

export function setZoomCardInsetBottom(core: EditorCore, px: number): void {
  if (!Number.isFinite(px) || px < 0 || px === core.view.zoomCardInsetBottom) return;
  core.view.zoomCardInsetBottom = px;
  core.applyDisplay();
  onCanvasResized(core);
}
