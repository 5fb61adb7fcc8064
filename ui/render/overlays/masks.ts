import { cellLeft, cellTop, halfEdgeX, halfEdgeY, type DeviceGeometry } from "../viewport/geometry";
import { fillCellIndices, type OverlayFrame } from "./context";
import type { FlashOverlay } from "./types";

export interface FlashPhase {
  readonly ended: boolean;
  readonly visible: boolean;
  /** When the frame must be drawn again. */
  readonly wakeAfterMs: number;
}

/**
 * Where a flash stands at a time: shown in the first half of each period,
 * ended after times × period. The wake-up is the end of the current half
 * period (with reduced motion, when it stays on: the end of the flash),
 * at least 1 ms and at most the remaining time + 1.
 */
export function flashPhase(flash: FlashOverlay, now: number, reducedMotion: boolean): FlashPhase {
  const total = flash.times * flash.period;
  const elapsed = Math.max(0, now - flash.start);
  const remaining = total - elapsed;
  if (remaining <= 0) return { ended: true, visible: false, wakeAfterMs: 0 };
  const clamp = (ms: number): number => Math.min(remaining + 1, Math.max(1, ms));
  if (reducedMotion) return { ended: false, visible: true, wakeAfterMs: clamp(remaining) };
  const phase = elapsed % flash.period;
  const half = flash.period / 2;
  return phase < half
    ? { ended: false, visible: true, wakeAfterMs: clamp(half - phase) }
    : { ended: false, visible: false, wakeAfterMs: clamp(flash.period - phase) };
}

/** Runs of consecutive numbers of a set within [lo, hi). */
function runs(done: ReadonlySet<number>, lo: number, hi: number): [number, number][] {
  const out: [number, number][] = [];
  let start = -1;
  for (let i = lo; i <= hi; i++) {
    const on = i < hi && done.has(i);
    if (on && start < 0) start = i;
    if (!on && start >= 0) {
      out.push([start, i]);
      start = -1;
    }
  }
  return out;
}

const smooth = (g: DeviceGeometry): boolean => g.cw < 1 || g.ch < 1;

/** Worked rows or columns as rectangles in the dim veil; peyote passes and diagonals from their layer. */
function drawWorked(f: OverlayFrame): void {
  const p = f.overlays.progress;
  if (!p || p.done.size === 0) return;
  const { ctx, g, range } = f;
  if (p.unit === "rows" || p.unit === "columns") {
    ctx.beginPath();
    if (p.unit === "rows") {
      for (const [r0, r1] of runs(p.done, range.row0, range.row1)) {
        if (g.offset === "columns") {
          for (let col = range.col0; col < range.col1; col++) {
            ctx.rect(
              cellLeft(g, col),
              cellTop(g, r0, col),
              cellLeft(g, col + 1) - cellLeft(g, col),
              cellTop(g, r1, col) - cellTop(g, r0, col),
            );
          }
        } else {
          const x0 = halfEdgeX(g, 0);
          const x1 = halfEdgeX(g, 2 * g.cols + (g.offset === "rows" ? 1 : 0));
          ctx.rect(x0, halfEdgeY(g, 2 * r0), x1 - x0, halfEdgeY(g, 2 * r1) - halfEdgeY(g, 2 * r0));
        }
      }
    } else {
      for (const [c0, c1] of runs(p.done, range.col0, range.col1)) {
        if (g.offset === "rows") {
          for (let row = range.row0; row < range.row1; row++) {
            ctx.rect(
              cellLeft(g, c0, row),
              cellTop(g, row),
              cellLeft(g, c1, row) - cellLeft(g, c0, row),
              cellTop(g, row + 1) - cellTop(g, row),
            );
          }
        } else {
          const y0 = halfEdgeY(g, 0);
          const y1 = halfEdgeY(g, 2 * g.rows + (g.offset === "columns" ? 1 : 0));
          ctx.rect(halfEdgeX(g, 2 * c0), y0, halfEdgeX(g, 2 * c1) - halfEdgeX(g, 2 * c0), y1 - y0);
        }
      }
    }
    ctx.fillStyle = f.theme.dimOverlay;
    ctx.fill();
    return;
  }
  f.layers.progress(f.source, p, f.paints.dimWord).draw(ctx, g, range, smooth(g));
}

/**
 * Step 1 of the overlays: worked rows, the highlight veil and the flash.
 * A flash that has run its course is cleared here.
 */
export function drawMasks(f: OverlayFrame): void {
  const { ctx, g, range, overlays } = f;
  drawWorked(f);
  if (overlays.highlight !== null)
    f.layers.highlight(f.source, overlays.highlight, f.paints.dimWord).draw(ctx, g, range, smooth(g));
  const flash = overlays.flash;
  if (flash) {
    const phase = flashPhase(flash, f.now, f.display.reducedMotion);
    if (phase.ended) {
      overlays.flash = null;
      f.layers.drop("flash");
      return;
    }
    if (phase.visible) f.layers.flash(f.source, flash, f.lut).draw(ctx, g, range, smooth(g));
    f.wake(phase.wakeAfterMs);
  }
}

/** The colour of a key for previews; key 0 shows the backdrop. */
export const previewColor = (f: OverlayFrame, key: number): string =>
  key === 0 ? f.theme.chartBackdrop : keyCss(f, key);

const keyCss = (f: OverlayFrame, key: number): string => (key < f.lut.size ? f.lut.css[key] : f.lut.missing.css);

/** Step 2: the stroke being drawn, predicted cells fainter. */
export function drawStrokePreview(f: OverlayFrame): void {
  const s = f.overlays.stroke;
  if (!s) return;
  const css = previewColor(f, s.key);
  fillCellIndices(f, s.cells, css, 1);
  if (s.predicted?.length) fillCellIndices(f, s.predicted, css, 0.45);
}
