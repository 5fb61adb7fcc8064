import type { CellRect } from "../../base/vocabulary";
import type { NoStitchPaint } from "../source/theme";
import { lutCss, type PaletteLut } from "../source/palette-lut";
import type { CellSource, PaintTarget } from "./target";

/** Positions of the cells of a rectangle, as the painter computes them. */
export interface CellBoxes {
  left(col: number, row: number): number;
  right(col: number, row: number): number;
  top(row: number, col: number): number;
  bottom(row: number, col: number): number;
}

/**
 * No-stitch marks: the colour kept under the mark, a wash, a hatch that runs
 * on unbroken across tiles, and a line of the full edge width centred on the
 * boundary between marked and unmarked cells (half from each side, so tiles
 * painted apart still give one line). The chart's outer edge gets none.
 */
export function paintNoStitch(
  target: PaintTarget,
  source: CellSource,
  lut: PaletteLut,
  rect: CellRect,
  boxes: CellBoxes,
  paint: NoStitchPaint,
  showUnder: boolean,
): void {
  const marks = source.noStitch;
  if (!marks) return;
  const { ctx, cw, ch } = target;
  const a = Math.min(cw, ch);
  const spacing = Math.max(3, Math.round(a / 3));
  const hatchWidth = Math.max(1, 0.07 * a);
  const edgeWidth = Math.max(1.5, a * (paint.edgeScale ?? 0.12));
  const merge = target.offset === "none";
  const toChartX = Math.round(target.originCol * cw) - target.shiftX;
  const toChartY = Math.round(target.originRow * ch) - target.shiftY;
  const marked = (col: number, row: number): boolean => marks.mask[row * source.cols + col] !== 0;

  for (let row = rect.row; row < rect.row + rect.rows; row++) {
    let col = rect.col;
    while (col < rect.col + rect.cols) {
      if (!marked(col, row)) {
        col++;
        continue;
      }
      let end = col + 1;
      if (merge) while (end < rect.col + rect.cols && marked(end, row)) end++;
      const x0 = boxes.left(col, row);
      const x1 = boxes.right(end - 1, row);
      const y0 = boxes.top(row, col);
      const y1 = boxes.bottom(row, col);
      if (showUnder) {
        for (let c = col; c < end; c++) {
          const key = marks.under[row * source.cols + c];
          if (!key) continue;
          ctx.fillStyle = lutCss(lut, key);
          ctx.fillRect(boxes.left(c, row), y0, boxes.right(c, row) - boxes.left(c, row), y1 - y0);
        }
      }
      for (const css of [paint.fill, paint.wash]) {
        if (!css) continue;
        ctx.fillStyle = css;
        ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
      }
      if (paint.hatch) hatch(target, paint.hatch, hatchWidth, spacing, x0, y0, x1, y1, toChartX, toChartY);
      col = end;
    }
  }

  if (target.offset !== "none") return;
  ctx.fillStyle = paint.edge;
  const half = edgeWidth / 2;
  for (let row = rect.row; row < rect.row + rect.rows; row++) {
    for (let col = rect.col; col < rect.col + rect.cols; col++) {
      const m = marked(col, row);
      const x0 = boxes.left(col, row);
      const x1 = boxes.right(col, row);
      const y0 = boxes.top(row, col);
      const y1 = boxes.bottom(row, col);
      if (col > 0 && marked(col - 1, row) !== m) ctx.fillRect(x0, y0, half, y1 - y0);
      if (col < source.cols - 1 && marked(col + 1, row) !== m) ctx.fillRect(x1 - half, y0, half, y1 - y0);
      if (row > 0 && marked(col, row - 1) !== m) ctx.fillRect(x0, y0, x1 - x0, half);
      if (row < source.rows - 1 && marked(col, row + 1) !== m) ctx.fillRect(x0, y1 - half, x1 - x0, half);
    }
  }
}

/** Lines rising to the right where x + y is a multiple of the spacing in chart pixels, clipped to the run. */
function hatch(
  target: PaintTarget,
  css: string,
  width: number,
  spacing: number,
  x0: number,
  y0: number,
  x1: number,
  y1: number,
  toChartX: number,
  toChartY: number,
): void {
  const { ctx } = target;
  ctx.save();
  ctx.beginPath();
  ctx.rect(x0, y0, x1 - x0, y1 - y0);
  ctx.clip();
  ctx.beginPath();
  const pad = Math.ceil(width);
  const lo = x0 + toChartX + y0 + toChartY - pad;
  const hi = x1 + toChartX + y1 + toChartY + pad;
  for (let s = Math.ceil(lo / spacing) * spacing; s <= hi; s += spacing) {
    // x + y = s in chart pixels, from the bottom of the run to its top
    const yb = y1 + toChartY + pad;
    const yt = y0 + toChartY - pad;
    ctx.moveTo(s - yb - toChartX, yb - toChartY);
    ctx.lineTo(s - yt - toChartX, yt - toChartY);
  }
  ctx.strokeStyle = css;
  ctx.lineWidth = width;
  ctx.lineCap = "butt";
  ctx.stroke();
  ctx.restore();
}
