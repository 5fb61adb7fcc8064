import { DISPLAY_SETTINGS_DEFAULTS, ZOOM_STEP, type ZoomLimits } from "../../render";
import type { EditorController } from "./controller";

/** 100 % shows the smaller side of a cell 16 screen pixels long. */
const PX_AT_100 = 16;
const READABLE_ZOOM = 6;
const TINY_BELOW_PX = 2;

const aspectFactor = (ctl: EditorController): number => Math.min(1, ctl.pattern.grid.cellAspect || 1);

/** Screen pixels of the smaller side of a cell (16 without a renderer). */
export function blockScreenPx(ctl: EditorController): number {
  const r = ctl.renderer;
  if (!r) return PX_AT_100;
  const size = r.cellScreenSize();
  return Math.min(size.width, size.height);
}

export function zoomPercent(ctl: EditorController): number {
  return (blockScreenPx(ctl) / PX_AT_100) * 100;
}

export function zoomPercentLimits(ctl: EditorController): ZoomLimits {
  const limits = ctl.renderer?.getZoomLimits() ?? DISPLAY_SETTINGS_DEFAULTS.zoomLimits;
  const k = (aspectFactor(ctl) * 100) / PX_AT_100;
  return { min: limits.min * k, max: limits.max * k };
}

/** The renderer's zoom (pixels per cell row) for a percent. */
export function zoomForPercent(ctl: EditorController, percent: number): number {
  return ((percent / 100) * PX_AT_100) / aspectFactor(ctl);
}

function viewCentre(ctl: EditorController): { x: number; y: number } {
  const vp = ctl.renderer!.getViewport();
  return { x: vp.width / 2, y: vp.height / 2 };
}

function touched(ctl: EditorController): void {
  ctl.viewTouched = true;
  ctl.runFrameSoon();
}

export function setZoomPercent(ctl: EditorController, percent: number): void {
  if (!ctl.renderer || typeof percent !== "number" || !Number.isFinite(percent) || percent <= 0) return;
  ctl.renderer.setZoom(zoomForPercent(ctl, percent));
  touched(ctl);
}

/** Zooms by one step (or back) about the view's centre. */
export function zoomStep(ctl: EditorController, direction: 1 | -1): void {
  if (!ctl.renderer) return;
  const c = viewCentre(ctl);
  ctl.renderer.zoomAt(direction > 0 ? ZOOM_STEP : 1 / ZOOM_STEP, c.x, c.y);
  touched(ctl);
}

export function zoomFit(ctl: EditorController): void {
  ctl.viewTouched = false;
  ctl.renderer?.zoomToFit();
  ctl.runFrameSoon();
}

export function zoomToReadable(ctl: EditorController): void {
  if (ctl.renderer) {
    const c = viewCentre(ctl);
    ctl.renderer.setZoom(READABLE_ZOOM, c.x, c.y);
    touched(ctl);
  }
  ctl.store.set({ tinyBlocksDismissed: false });
}

export function blocksAreTiny(ctl: EditorController): boolean {
  return blockScreenPx(ctl) < TINY_BELOW_PX;
}

/** Pans by quarters of the view in the given directions; the chart moves the other way. */
export function panQuarter(ctl: EditorController, dx: number, dy: number): void {
  if (!ctl.renderer) return;
  const vp = ctl.renderer.getViewport();
  ctl.renderer.panBy((-dx * vp.width) / 4 || 0, (-dy * vp.height) / 4 || 0);
  touched(ctl);
}

export function panBy(ctl: EditorController, dx: number, dy: number): void {
  if (!ctl.renderer || (dx === 0 && dy === 0)) return;
  ctl.renderer.panBy(dx, dy);
  touched(ctl);
}

export function zoomAt(ctl: EditorController, factor: number, x: number, y: number): void {
  if (!ctl.renderer || !Number.isFinite(factor) || factor <= 0) return;
  ctl.renderer.zoomAt(factor, x, y);
  touched(ctl);
}

/** Until the user pans or zooms, a resized canvas fits the chart again. */
export function onCanvasResized(ctl: EditorController): void {
  ctl.renderer?.refreshClientRect();
  if (!ctl.viewTouched) ctl.renderer?.zoomToFit();
  ctl.runFrameSoon();
}

export function setZoomCardInsetBottom(ctl: EditorController, px: number): void {
  if (!Number.isFinite(px) || px < 0 || px === ctl.zoomCardInsetBottom) return;
  ctl.zoomCardInsetBottom = px;
  ctl.applyDisplay();
  onCanvasResized(ctl);
}
