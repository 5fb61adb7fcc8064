import type { GridOffset } from "../../../../base/vocabulary";
import type { ChartPrintDocument } from "../../document";
import { INK_COLORS } from "../../../core/ink";
import type { ChartTile } from "../pagination";
import type { PrintTarget, Rgb } from "../../../core/target";
import { drawTextRun, measureTextRun } from "../../../text/print-text";
import { numberStep } from "./geometry";
import { gridBitFor, gridNudge } from "../../../buyer-mark/grid";
import { paintMarkPart } from "../../../buyer-mark/plan";

/** Where a tile's grid was drawn: its top-left corner, size and cell size. */
export interface TileGeometry {
  readonly x0: number;
  readonly y0: number;
  readonly gridW: number;
  readonly gridH: number;
  readonly cw: number;
  readonly ch: number;
}

/** A tile placed on the page, as the grid's layers read it. */
export interface TileFrame extends TileGeometry {
  readonly doc: ChartPrintDocument;
  readonly tile: ChartTile;
  readonly offset: GridOffset | "none";
  readonly compact: boolean;
}

/** Minor, major and border widths: heavier with large cells of a given size. */
export function lineWidths(frame: Pick<TileFrame, "doc" | "cw" | "ch" | "compact">): {
  minor: number;
  major: number;
  border: number;
} {
  const s = Math.min(frame.cw, frame.ch);
  if (!frame.compact && frame.doc.settings.sizing === "cell")
    return { minor: Math.max(0.25, s * 0.022), major: Math.max(0.8, s * 0.07), border: Math.max(1.1, s * 0.09) };
  return { minor: 0.25, major: 0.8, border: 1.1 };
}

/** Whether a boundary before chart column (or row) `index` falls on a printed multiple of 10. */
function isMajor(index: number, count: number, reversed: boolean): boolean {
  return (reversed ? count - index : index) % 10 === 0;
}

/**
 * Minor lines (when cells are at least 2.5 pt; carrying the buyer mark's
 * bits as tiny nudges unless the axis has a half-cell offset), then major
 * lines at printed multiples of 10. With an offset, lines across the shifted
 * axis are drawn one cell long each, following the shift.
 */
export function drawGridLines(target: PrintTarget, frame: TileFrame, fills: boolean): void {
  const { doc, tile, x0, y0, gridW, gridH, cw, ch, offset, compact } = frame;
  const widths = lineWidths(frame);
  const mark = doc.buyerMark;
  const bits = mark?.gridBits;
  const minorColour: Rgb = compact && fills ? INK_COLORS.minorGridOnColor : INK_COLORS.minorGrid;
  const minorWidth = compact && fills ? 0.6 : widths.minor;
  const { cols, rows } = doc.pattern.grid;

  const vertical = (k: number, colour: Rgb, width: number, nudge: number) => {
    const x = x0 + k * cw + nudge;
    if (offset !== "rows") return target.line(x, y0, x, y0 + gridH, colour, width);
    for (let r = 0; r < tile.rows; r++) {
      const shift = (tile.row + r) % 2 === 1 ? cw / 2 : 0;
      target.line(x + shift, y0 + r * ch, x + shift, y0 + (r + 1) * ch, colour, width);
    }
  };
  const horizontal = (k: number, colour: Rgb, width: number, nudge: number) => {
    const y = y0 + k * ch + nudge;
    if (offset !== "columns") return target.line(x0, y, x0 + gridW, y, colour, width);
    for (let c = 0; c < tile.cols; c++) {
      const shift = (tile.col + c) % 2 === 1 ? ch / 2 : 0;
      target.line(x0 + c * cw, y + shift, x0 + (c + 1) * cw, y + shift, colour, width);
    }
  };
  const nudge = (bit: number | undefined, size: number) => (bit === undefined ? 0 : (bit ? 1 : -1) * gridNudge(size));
  const majorCol = (k: number) => isMajor(tile.col + k, cols, doc.colsRightToLeft);
  const majorRow = (k: number) => isMajor(tile.row + k, rows, doc.rowsBottomUp);

  // A line carrying a bit is a part of the mark: each copy moves it its own way.
  const minor = (draw: typeof vertical, k: number, bit: number, size: number, carries: boolean) => {
    if (!carries || !mark) return draw(k, minorColour, minorWidth, 0);
    paintMarkPart(target, mark, (copy) => draw(k, minorColour, minorWidth, nudge(copy.gridBits?.[bit], size)));
  };
  if (Math.min(cw, ch) >= 2.5) {
    for (let k = 1; k < tile.cols; k++)
      if (!majorCol(k)) minor(vertical, k, gridBitFor("v", k), cw, offset !== "rows" && bits !== undefined);
    for (let k = 1; k < tile.rows; k++)
      if (!majorRow(k)) minor(horizontal, k, gridBitFor("h", k), ch, offset !== "columns" && bits !== undefined);
  }
  for (let k = 1; k < tile.cols; k++) if (majorCol(k)) vertical(k, INK_COLORS.major, widths.major, 0);
  for (let k = 1; k < tile.rows; k++) if (majorRow(k)) horizontal(k, INK_COLORS.major, widths.major, 0);
}

/**
 * Black bars along every edge between a no-stitch cell and a stitched one
 * inside the chart, merged along each grid line; the chart's border is not
 * outlined.
 */
export function drawNoStitchOutline(target: PrintTarget, frame: TileFrame, mask: Uint8Array): void {
  const { doc, tile, x0, y0, cw, ch } = frame;
  const { cols, rows } = doc.pattern.grid;
  const t = Math.max(0.9, Math.min(cw, ch) * 0.14);
  const masked = (r: number, c: number) => mask[r * cols + c] !== 0;
  // horizontal edges: between chart rows r - 1 and r
  for (let r = Math.max(1, tile.row); r <= Math.min(rows - 1, tile.row + tile.rows); r++) {
    const y = y0 + (r - tile.row) * ch;
    let start = -1;
    for (let c = tile.col; c <= tile.col + tile.cols; c++) {
      const edge = c < tile.col + tile.cols && masked(r - 1, c) !== masked(r, c);
      if (edge && start < 0) start = c;
      if (!edge && start >= 0) {
        target.fillRect(x0 + (start - tile.col) * cw - t / 2, y - t / 2, (c - start) * cw + t, t, INK_COLORS.black);
        start = -1;
      }
    }
  }
  // vertical edges: between chart columns c - 1 and c
  for (let c = Math.max(1, tile.col); c <= Math.min(cols - 1, tile.col + tile.cols); c++) {
    const x = x0 + (c - tile.col) * cw;
    let start = -1;
    for (let r = tile.row; r <= tile.row + tile.rows; r++) {
      const edge = r < tile.row + tile.rows && masked(r, c - 1) !== masked(r, c);
      if (edge && start < 0) start = r;
      if (!edge && start >= 0) {
        target.fillRect(x - t / 2, y0 + (start - tile.row) * ch - t / 2, t, (r - start) * ch + t, INK_COLORS.black);
        start = -1;
      }
    }
  }
}

/** Row numbers at both sides and column numbers above and below (left and top only when compact). */
export function drawNumbers(target: PrintTarget, frame: TileFrame): void {
  const { doc, tile, x0, y0, gridW, gridH, cw, ch, offset, compact } = frame;
  const z = doc.chart.numberSize;
  const { cols, rows } = doc.pattern.grid;
  const fonts = doc.fonts;
  const ink = INK_COLORS.secondary;
  const widest = measureTextRun(fonts, doc.wording.formatNumber(cols), "mono", z);
  const rowStep = compact ? 10 : numberStep(ch, 1.6 * z);
  const colStep = compact ? 10 : numberStep(cw, widest + 3);
  const shown = (n: number, step: number) => n % step === 0 || (n === 1 && step <= 5);
  for (let r = tile.row; r < tile.row + tile.rows; r++) {
    const n = doc.rowsBottomUp ? rows - r : r + 1;
    if (!shown(n, rowStep)) continue;
    const y = y0 + (r - tile.row + 0.5) * ch + 0.35 * z + (offset === "columns" ? 0.25 * ch : 0);
    const text = doc.wording.formatNumber(n);
    drawTextRun(target, fonts, text, x0 - 3, y, "mono", z, ink, "right");
    if (!compact) drawTextRun(target, fonts, text, x0 + gridW + 3, y, "mono", z, ink, "left");
  }
  for (let c = tile.col; c < tile.col + tile.cols; c++) {
    const n = doc.colsRightToLeft ? cols - c : c + 1;
    if (!shown(n, colStep)) continue;
    const x = x0 + (c - tile.col + 0.5) * cw + (offset === "rows" ? 0.25 * cw : 0);
    const text = doc.wording.formatNumber(n);
    drawTextRun(target, fonts, text, x, y0 - 3, "mono", z, ink, "center");
    if (!compact) drawTextRun(target, fonts, text, x, y0 + gridH + z + 2, "mono", z, ink, "center");
  }
}
