import type { CellRect, FractionalCell } from "../../base/vocabulary";
import type { PaletteLut } from "../source/palette-lut";
import { lutCss } from "../source/palette-lut";
import type { AnyContext2d } from "../tiles/canvas";
import { fractionalPieces } from "./fractional";
import type { CellBoxes } from "./no-stitch";
import type { CellSource } from "./target";

/** Smallest cell side in device pixels at which part stitches carry their symbols. */
const PIECE_SYMBOL_MIN_PX = 16;

export interface FractionalStyle {
  /** Fill each piece in its colour (false when the base is "none"). */
  readonly fill: boolean;
  readonly symbols: boolean;
  readonly lineWidth: number;
  readonly lineColor: (key: number) => string;
  readonly ink: (key: number) => string;
  readonly draw: (key: number, x: number, y: number, w: number, h: number, color: string) => void;
}

/** Paints the part stitches of the cells in the rectangle; answers how many cells had some. */
export function paintFractional(
  ctx: AnyContext2d,
  source: CellSource,
  lut: PaletteLut,
  r: CellRect,
  boxes: CellBoxes,
  style: FractionalStyle,
): number {
  const view = source.fractional;
  if (!view) return 0;
  const found: [number, FractionalCell][] = [];
  if (view.size <= r.cols * r.rows) {
    for (const [index, cell] of view.entries()) {
      const col = index % source.cols;
      const row = Math.floor(index / source.cols);
      if (col >= r.col && col < r.col + r.cols && row >= r.row && row < r.row + r.rows) found.push([index, cell]);
    }
  } else {
    for (let row = r.row; row < r.row + r.rows; row++) {
      for (let col = r.col; col < r.col + r.cols; col++) {
        const cell = view.get(row * source.cols + col);
        if (cell) found.push([row * source.cols + col, cell]);
      }
    }
  }
  for (const [index, cell] of found) {
    const col = index % source.cols;
    const row = Math.floor(index / source.cols);
    const x = boxes.left(col, row);
    const y = boxes.top(row, col);
    const w = boxes.right(col, row) - x;
    const h = boxes.bottom(row, col) - y;
    for (const piece of fractionalPieces(cell)) {
      const p = piece.points;
      if (style.fill) {
        ctx.beginPath();
        ctx.moveTo(x + p[0] * w, y + p[1] * h);
        for (let i = 2; i < p.length; i += 2) ctx.lineTo(x + p[i] * w, y + p[i + 1] * h);
        ctx.closePath();
        ctx.fillStyle = lutCss(lut, piece.key);
        ctx.fill();
      }
      if (!style.symbols) continue;
      const [x0, y0, x1, y1] = piece.line;
      ctx.beginPath();
      ctx.moveTo(x + x0 * w, y + y0 * h);
      ctx.lineTo(x + x1 * w, y + y1 * h);
      ctx.strokeStyle = style.lineColor(piece.key);
      ctx.lineWidth = style.lineWidth;
      ctx.lineCap = "round";
      ctx.stroke();
      if (Math.min(w, h) >= PIECE_SYMBOL_MIN_PX) {
        const [bx, by, bw, bh] = piece.symbolBox;
        style.draw(piece.key, x + bx * w, y + by * h, bw * w, bh * h, style.ink(piece.key));
      }
    }
  }
  return found.length;
}
