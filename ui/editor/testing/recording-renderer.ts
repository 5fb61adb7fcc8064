import {
  clampZoom,
  createViewport,
  zoomViewportBy,
  zoomViewportTo,
  zoomViewportToPhysical,
  type OffGrid,
  type RenderSource,
  type Viewport,
} from "../../render";
import type { EditorRenderer } from "../core/renderer-port";

export interface RendererCall {
  readonly name: string;
  readonly args: readonly unknown[];
}

/**
 * A stand-in for the live renderer that draws nothing: it keeps a viewport
 * (zoom is pixels per cell row, one cell per zoom pixels from the origin)
 * and records every call, so tests can see what the controller asked for.
 */
export class RecordingRenderer implements EditorRenderer {
  readonly calls: RendererCall[] = [];
  source: RenderSource | null = null;
  viewport: Viewport;
  fitZoom = 10;

  constructor(width = 800, height = 600) {
    this.viewport = createViewport(width, height, 1, this.fitZoom);
  }

  named(name: string): RendererCall[] {
    return this.calls.filter((c) => c.name === name);
  }

  private record(name: string, ...args: unknown[]): void {
    this.calls.push({ name, args });
  }

  private grid() {
    return this.source?.grid ?? { cols: 1, rows: 1, cellAspect: 1 };
  }

  setSource(source: RenderSource): void {
    this.source = source;
    this.record("setSource", source);
  }
  invalidate(rect?: { col: number; row: number; cols: number; rows: number }): void {
    this.record("invalidate", rect);
  }
  invalidatePalette(): void {
    this.record("invalidatePalette");
  }
  setMode(mode: string): void {
    this.record("setMode", mode);
  }
  setDisplay(settings: object): void {
    this.record("setDisplay", settings);
  }
  setTheme(theme: object): void {
    this.record("setTheme", theme);
  }
  setHighlight(key: number | null): void {
    this.record("setHighlight", key);
  }
  flashColor(key: number, options?: { times?: number; periodMs?: number }): void {
    this.record("flashColor", key, options);
  }
  stopFlash(): void {
    this.record("stopFlash");
  }
  setProgress(progress: unknown): void {
    this.record("setProgress", progress);
  }
  setLineHighlight(highlight: unknown): void {
    this.record("setLineHighlight", highlight);
  }
  setC2C(guide: unknown): void {
    this.record("setC2C", guide);
  }
  spotlightJoins: number | null = null;
  setSpotlight(spotlight: unknown): void {
    this.record("setSpotlight", spotlight);
  }
  setCellCursor(cell: unknown): void {
    this.record("setCellCursor", cell);
  }
  setHover(cell: unknown): void {
    this.record("setHover", cell);
  }
  setBackstitchPreview(preview: unknown): void {
    this.record("setBackstitchPreview", preview);
  }
  setLatticeSnap(point: unknown): void {
    this.record("setLatticeSnap", point);
  }
  setSelection(selection: unknown): void {
    this.record("setSelection", selection);
  }
  setSelectionPreview(preview: unknown): void {
    this.record("setSelectionPreview", preview);
  }
  setReferenceImages(images: unknown): void {
    this.record("setReferenceImages", images);
  }
  setReview(review: unknown): void {
    this.record("setReview", review);
  }
  zoomToSelection(rect?: unknown): void {
    this.record("zoomToSelection", rect);
  }
  setMarginPreview(preview: unknown): void {
    this.record("setMarginPreview", preview);
  }
  zoomToMarginPreview(margins?: unknown): void {
    this.record("zoomToMarginPreview", margins);
  }
  setStroke(stroke: unknown): void {
    this.record("setStroke", stroke);
  }
  setGhost(ghost: unknown): void {
    this.record("setGhost", ghost);
  }
  setFrames(frames: unknown): void {
    this.record("setFrames", frames);
  }
  getSpotlightJoinCount(): number | null {
    return this.spotlightJoins;
  }
  getViewport(): Viewport {
    return this.viewport;
  }
  setViewport(vp: Viewport): void {
    this.viewport = vp;
    this.record("setViewport", vp);
  }
  getZoomLimits() {
    return { min: 0.5, max: 400 };
  }
  cellScreenSize() {
    const g = this.grid();
    return { width: this.viewport.zoom * g.cellAspect, height: this.viewport.zoom };
  }
  visibleRange() {
    const g = this.grid();
    return { col0: 0, row0: 0, col1: g.cols, row1: g.rows };
  }
  panBy(dx: number, dy: number): void {
    this.viewport = { ...this.viewport, originX: this.viewport.originX + dx, originY: this.viewport.originY + dy };
    this.record("panBy", dx, dy);
  }
  zoomAt(factor: number, x: number, y: number): void {
    this.viewport = zoomViewportBy(this.viewport, this.grid(), factor, x, y, this.getZoomLimits());
    this.record("zoomAt", factor, x, y);
  }
  setZoom(zoom: number, x?: number, y?: number): void {
    this.viewport = zoomViewportTo(
      this.viewport,
      this.grid(),
      clampZoom(zoom, this.getZoomLimits()),
      x,
      y,
      this.getZoomLimits(),
    );
    this.record("setZoom", zoom);
  }
  /** Actual size: the renderer's own physical zoom for the source's fabric or gauge. */
  zoom100(x?: number, y?: number): void {
    if (this.source) this.viewport = zoomViewportToPhysical(this.viewport, this.grid(), this.source, x, y);
    this.record("zoom100");
  }
  zoomToFit(): void {
    this.viewport = { ...this.viewport, zoom: this.fitZoom, originX: 0, originY: 0 };
    this.record("zoomToFit");
  }
  /** Client point (x, y) over cell (x / zoom, y / zoom) from the origin at the page's top-left. */
  cellAtClientPoint(x: number, y: number, options: { offGrid?: OffGrid } = {}) {
    const g = this.grid();
    const cx = (x - this.viewport.originX) / (this.viewport.zoom * g.cellAspect);
    const cy = (y - this.viewport.originY) / this.viewport.zoom;
    let col = Math.floor(cx);
    let row = Math.floor(cy);
    const offGrid = options.offGrid ?? "none";
    if (col >= 0 && row >= 0 && col < g.cols && row < g.rows) return { col, row, fx: cx - col, fy: cy - row };
    if (offGrid === "none") return null;
    if (offGrid === "clamp") {
      col = Math.min(g.cols - 1, Math.max(0, col));
      row = Math.min(g.rows - 1, Math.max(0, row));
    }
    // Off the grid, as on the real canvas, the position within the cell found is kept.
    const frac = (v: number): number => Math.min(0.999999, Math.max(0, v));
    return { col, row, fx: frac(cx - col), fy: frac(cy - row) };
  }
  clientRectForCell(col: number, row: number) {
    const w = this.viewport.zoom * this.grid().cellAspect;
    return {
      x: this.viewport.originX + col * w,
      y: this.viewport.originY + row * this.viewport.zoom,
      width: w,
      height: this.viewport.zoom,
    };
  }
  refreshClientRect(): void {
    this.record("refreshClientRect");
  }
}
