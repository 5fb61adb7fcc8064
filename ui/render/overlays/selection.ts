import { cellLeft, cellTop, gridLineWidths, lineRect } from "../viewport/geometry";
import { cellBox, type OverlayFrame } from "./context";
import type { SelectionOverlay } from "./types";

/** Milliseconds per step of the marching ants. */
export const ANTS_STEP_MS = 90;

type Run = [x0: number, y0: number, x1: number, y1: number];

function isSelected(s: SelectionOverlay, col: number, row: number): boolean {
  const b = s.bounds;
  if (col < b.col || row < b.row || col >= b.col + b.cols || row >= b.row + b.rows) return false;
  return !s.mask || s.mask[(row - b.row) * b.cols + (col - b.col)] !== 0;
}

/**
 * The edges between selected and unselected cells within the visible cells,
 * merged into runs where the grid is not staggered along them, each placed at
 * the centre of the minor-width band of its edge and clipped to the canvas
 * widened by one minor width.
 */
export function selectionOutline(f: OverlayFrame, s: SelectionOverlay): Run[] {
  const { g, range } = f;
  const minor = gridLineWidths(g.dpr).minor;
  const centre = (edge: number): number => lineRect(edge, minor).start + minor / 2;
  const b = s.bounds;
  const c0 = Math.max(b.col, range.col0);
  const c1 = Math.min(b.col + b.cols, range.col1);
  const r0 = Math.max(b.row, range.row0);
  const r1 = Math.min(b.row + b.rows, range.row1);
  const runs: Run[] = [];
  if (c0 >= c1 || r0 >= r1) return runs;

  // horizontal edges on the row boundaries r0..r1
  for (let r = r0; r <= r1; r++) {
    let start = -1;
    let runRow = r;
    const flush = (end: number): void => {
      if (start < 0) return;
      const y = centre(cellTop(g, r, start));
      runs.push([cellLeft(g, start, runRow), y, cellLeft(g, end, runRow), y]);
      start = -1;
    };
    for (let col = c0; col <= c1; col++) {
      const above = col < c1 && isSelected(s, col, r - 1);
      const below = col < c1 && isSelected(s, col, r);
      const edge = above !== below;
      const row = below ? r : r - 1;
      if (edge && start >= 0 && (g.offset === "columns" || (g.offset === "rows" && row !== runRow))) flush(col);
      if (edge && start < 0) {
        start = col;
        runRow = row;
      }
      if (!edge) flush(col);
    }
  }
  // vertical edges on the column boundaries c0..c1
  for (let c = c0; c <= c1; c++) {
    let start = -1;
    let runCol = c;
    const flush = (end: number): void => {
      if (start < 0) return;
      const x = centre(cellLeft(g, c, start));
      runs.push([x, cellTop(g, start, runCol), x, cellTop(g, end, runCol)]);
      start = -1;
    };
    for (let row = r0; row <= r1; row++) {
      const left = row < r1 && isSelected(s, c - 1, row);
      const right = row < r1 && isSelected(s, c, row);
      const edge = left !== right;
      const col = right ? c : c - 1;
      if (edge && start >= 0 && (g.offset === "rows" || (g.offset === "columns" && col !== runCol))) flush(row);
      if (edge && start < 0) {
        start = row;
        runCol = col;
      }
      if (!edge) flush(row);
    }
  }
  const lo = -minor;
  const hiX = g.deviceWidth + minor;
  const hiY = g.deviceHeight + minor;
  const clip = (v: number, hi: number): number => Math.min(hi, Math.max(lo, v));
  return runs
    .filter(
      ([x0, y0, x1, y1]) =>
        Math.max(x0, x1) >= lo && Math.min(x0, x1) <= hiX && Math.max(y0, y1) >= lo && Math.min(y0, y1) <= hiY,
    )
    .map(([x0, y0, x1, y1]) => [clip(x0, hiX), clip(y0, hiY), clip(x1, hiX), clip(y1, hiY)]);
}

function strokeRuns(f: OverlayFrame, runs: readonly Run[]): void {
  const { ctx } = f;
  ctx.beginPath();
  for (const [x0, y0, x1, y1] of runs) {
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
  }
  ctx.stroke();
}

/** The selection: its fill (a layer for a shaped one), then the marching ants. */
export function drawSelection(f: OverlayFrame): void {
  const s = f.overlays.selection;
  if (!s || s.bounds.cols <= 0 || s.bounds.rows <= 0) return;
  const { ctx, g } = f;
  if (s.mask) {
    f.layers
      .selection({ ...s, mask: s.mask }, g.offset, f.paints.selectionWord)
      .draw(ctx, g, f.range, g.cw < 1 || g.ch < 1);
  } else {
    const b = s.bounds;
    ctx.beginPath();
    if (g.offset === "none") {
      const x0 = cellLeft(g, b.col);
      const y0 = cellTop(g, b.row);
      ctx.rect(x0, y0, cellLeft(g, b.col + b.cols) - x0, cellTop(g, b.row + b.rows) - y0);
    } else {
      for (let row = Math.max(b.row, f.range.row0); row < Math.min(b.row + b.rows, f.range.row1); row++) {
        for (let col = Math.max(b.col, f.range.col0); col < Math.min(b.col + b.cols, f.range.col1); col++) {
          const c = cellBox(g, col, row);
          ctx.rect(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
        }
      }
    }
    ctx.fillStyle = f.theme.selectionFill;
    ctx.fill();
  }
  const runs = selectionOutline(f, s);
  if (runs.length === 0) return;
  const minor = gridLineWidths(g.dpr).minor;
  ctx.lineCap = "butt";
  ctx.lineWidth = minor;
  ctx.strokeStyle = "#ffffff";
  strokeRuns(f, runs);
  const dash = Math.max(3, Math.round(4 * g.dpr));
  const reduced = f.display.reducedMotion;
  const phase = reduced ? 0 : Math.floor(f.now / ANTS_STEP_MS) % 1000;
  ctx.setLineDash([dash, dash]);
  ctx.lineDashOffset = -phase * Math.max(1, Math.round(g.dpr));
  ctx.strokeStyle = "#000000";
  strokeRuns(f, runs);
  ctx.setLineDash([]);
  ctx.lineDashOffset = 0;
  if (!reduced) f.wake(ANTS_STEP_MS - (f.now % ANTS_STEP_MS) + 1);
}

/** The outline of a selection being made: solid, in the accent, square caps. */
export function drawSelectionPreview(f: OverlayFrame): void {
  const s = f.overlays.selectionPreview;
  if (!s || s.bounds.cols <= 0 || s.bounds.rows <= 0) return;
  const runs = selectionOutline(f, s);
  if (runs.length === 0) return;
  f.ctx.lineCap = "square";
  f.ctx.lineWidth = Math.max(2, 2 * gridLineWidths(f.g.dpr).minor);
  f.ctx.strokeStyle = f.theme.accent;
  strokeRuns(f, runs);
  f.ctx.lineCap = "butt";
}
