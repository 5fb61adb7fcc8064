import { halfEdgeX, halfEdgeY } from "../viewport/geometry";
import type { OverlayFrame } from "./context";

/**
 * The rows and columns a margin change would add: each band outside the
 * chart filled, its cell lines drawn when cells are large enough, and framed
 * with a dashed accent line.
 */
export function drawMarginPreview(f: OverlayFrame): void {
  const m = f.overlays.marginPreview;
  if (!m) return;
  const { ctx, g } = f;
  const r = g.dpr;
  const { cols, rows } = g;
  const x = (col: number): number => halfEdgeX(g, 2 * col);
  const y = (row: number): number => halfEdgeY(g, 2 * row);
  const bands = [
    { c0: -m.left, c1: cols + m.right, r0: -m.top, r1: 0 },
    { c0: -m.left, c1: cols + m.right, r0: rows, r1: rows + m.bottom },
    { c0: -m.left, c1: 0, r0: 0, r1: rows },
    { c0: cols, c1: cols + m.right, r0: 0, r1: rows },
  ].filter((b) => b.c1 > b.c0 && b.r1 > b.r0);
  const lines = Math.min(g.cw, g.ch) >= 4 * r;
  for (const b of bands) {
    const x0 = x(b.c0);
    const y0 = y(b.r0);
    const w = x(b.c1) - x0;
    const h = y(b.r1) - y0;
    ctx.fillStyle = f.theme.chartBackdrop;
    ctx.fillRect(x0, y0, w, h);
    ctx.fillStyle = f.theme.selectionFill;
    ctx.fillRect(x0, y0, w, h);
    if (lines) {
      ctx.beginPath();
      for (let c = b.c0 + 1; c < b.c1; c++) {
        ctx.moveTo(x(c), y0);
        ctx.lineTo(x(c), y0 + h);
      }
      for (let row = b.r0 + 1; row < b.r1; row++) {
        ctx.moveTo(x0, y(row));
        ctx.lineTo(x0 + w, y(row));
      }
      ctx.lineWidth = r;
      ctx.strokeStyle = f.theme.gridLine;
      ctx.stroke();
    }
    ctx.setLineDash([4 * r, 3 * r]);
    ctx.lineWidth = 2 * r;
    ctx.strokeStyle = f.theme.accent;
    ctx.strokeRect(x0, y0, w, h);
    ctx.setLineDash([]);
  }
}
