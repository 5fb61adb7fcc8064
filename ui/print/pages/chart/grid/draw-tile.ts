import { fractionalPieces } from "../../../../render";
import type { ChartPrintDocument } from "../../document";
import { drawHatch } from "../../hatch";
import { INK_COLORS, OVERLAP_SHADE_ALPHA } from "../../../core/ink";
import { UNKNOWN_KEY_RGB } from "../../../legend/legend";
import type { LegendRow } from "../../../legend/types";
import type { ChartTile } from "../pagination";
import { MIN_SYMBOL_CELL_PT } from "../pagination";
import type { ChartMode } from "../../../settings/print-settings";
import type { PrintTarget, Rgb } from "../../../core/target";
import { BLACK, contrastInk } from "../../../text/print-text";
import { clipSegment, runsOf } from "./geometry";
import {
  drawGridLines,
  drawNoStitchOutline,
  drawNumbers,
  lineWidths,
  type TileFrame,
  type TileGeometry,
} from "./grid-lines";
import { cellMarkerColour, drawCellMarker } from "../../cell-marker";
import { drawConstructionLabels } from "./construction";
import { drawSizeOutlines } from "./size-outlines";

export type { TileGeometry };

const UNKNOWN_ROW: Pick<LegendRow, "symbolIndex" | "label" | "rgb"> = {
  symbolIndex: -1,
  label: "?",
  rgb: UNKNOWN_KEY_RGB,
};

/**
 * Draws one tile of the chart in a print chart mode: colours, symbols or
 * letters, no-stitch cells, part stitches, overlap bands, grid lines, band
 * edges, the no-stitch outline, backstitch, border, graphic frame, size
 * lines, the row and column numbers and a garment piece's construction labels.
 * `compact` is the filled-page form: a lighter minor grid, numbers every 10
 * on the top and left only, thinner backstitch.
 */
export function drawChartTile(
  target: PrintTarget,
  doc: ChartPrintDocument,
  tile: ChartTile,
  mode: ChartMode = doc.chartMode,
  compact = false,
): TileGeometry {
  const { pattern, pagination, chart, legend } = doc;
  const { cols } = pattern.grid;
  const offset = pattern.grid.offset ?? "none";
  const cw = pagination.cellWidth;
  const ch = pagination.cellHeight;
  const gridW = (tile.cols + (offset === "rows" ? 0.5 : 0)) * cw;
  const gridH = (tile.rows + (offset === "columns" ? 0.5 : 0)) * ch;
  const x0 = chart.area.x + (chart.area.w - gridW) / 2;
  const y0 = chart.area.y;
  const frame: TileFrame = { doc, tile, x0, y0, gridW, gridH, cw, ch, offset, compact };
  const cellX = (r: number, c: number) => x0 + (c - tile.col) * cw + (offset === "rows" && r % 2 === 1 ? cw / 2 : 0);
  const cellY = (r: number, c: number) => y0 + (r - tile.row) * ch + (offset === "columns" && c % 2 === 1 ? ch / 2 : 0);
  const rows = new Map(legend.rows.map((row) => [row.key, row]));
  const fillOf = (key: number): Rgb => rows.get(key)?.rgb ?? UNKNOWN_KEY_RGB;
  const fills = mode !== "symbols";
  const markers = mode !== "blocks" && Math.min(cw, ch) >= MIN_SYMBOL_CELL_PT;
  const merge = offset !== "columns";

  for (let r = tile.row; r < tile.row + tile.rows; r++) {
    const from = r * cols + tile.col;
    if (fills) {
      if (merge) {
        for (const [a, b, key] of runsOf(pattern.cells, from, from + tile.cols, (k) => k === 0))
          target.fillRect(cellX(r, tile.col + a), cellY(r, tile.col), (b - a) * cw, ch, fillOf(key));
      } else {
        for (let c = tile.col; c < tile.col + tile.cols; c++) {
          const key = pattern.cells[r * cols + c];
          if (key !== 0) target.fillRect(cellX(r, c), cellY(r, c), cw, ch, fillOf(key));
        }
      }
    }
    if (markers) {
      for (let c = tile.col; c < tile.col + tile.cols; c++) {
        const key = pattern.cells[r * cols + c];
        if (key === 0) continue;
        const row = rows.get(key) ?? UNKNOWN_ROW;
        drawCellMarker(
          target,
          doc.fonts,
          row,
          cellX(r, c),
          cellY(r, c),
          cw,
          ch,
          rows.has(key) ? cellMarkerColour(mode, rows.get(key)!) : contrastInk(UNKNOWN_KEY_RGB),
        );
      }
    }
  }

  const mask = doc.noStitch?.mask && doc.noStitch.mask.length === pattern.cells.length ? doc.noStitch.mask : null;
  if (mask) {
    const shaded = doc.noStitch!.style !== "blank";
    const s = Math.min(cw, ch);
    for (let r = tile.row; r < tile.row + tile.rows; r++) {
      const from = r * cols + tile.col;
      const spans = merge ? runsOf(mask, from, from + tile.cols, (m) => m === 0) : [];
      if (!merge) for (let c = 0; c < tile.cols; c++) if (mask[from + c]) spans.push([c, c + 1, 1]);
      for (const [a, b] of spans) {
        const x = cellX(r, tile.col + a);
        const y = cellY(r, tile.col + a);
        target.fillRect(x, y, (b - a) * cw, ch, shaded ? INK_COLORS.noStitchFill : INK_COLORS.white);
        if (shaded)
          drawHatch(target, x, y, (b - a) * cw, ch, Math.max(1.6, s / 3), Math.max(0.25, s * 0.035), INK_COLORS.hatch);
      }
    }
  }

  drawFractional(target, doc, frame, rows, mode, markers);
  drawBands(target, frame);
  drawGridLines(target, frame, fills);
  drawBandEdges(target, frame);
  if (mask && offset === "none") drawNoStitchOutline(target, frame, mask);
  drawBackstitch(target, doc, frame, rows, mode);
  target.strokeRect(x0, y0, gridW, gridH, INK_COLORS.major, lineWidths(frame).border);
  drawGraphicFrame(target, doc, frame);
  drawSizeOutlines(target, frame);
  drawNumbers(target, frame);
  drawConstructionLabels(target, frame);
  return { x0, y0, gridW, gridH, cw, ch };
}

function drawFractional(
  target: PrintTarget,
  doc: ChartPrintDocument,
  frame: TileFrame,
  rows: ReadonlyMap<number, LegendRow>,
  mode: ChartMode,
  markers: boolean,
): void {
  const fractional = doc.objects?.fractional;
  if (!fractional || fractional.isEmpty()) return;
  const { tile, x0, y0, cw, ch } = frame;
  const { cols } = doc.pattern.grid;
  for (const [index, cell] of fractional.entries()) {
    const r = Math.floor(index / cols);
    const c = index % cols;
    if (r < tile.row || r >= tile.row + tile.rows || c < tile.col || c >= tile.col + tile.cols) continue;
    const x = x0 + (c - tile.col) * cw;
    const y = y0 + (r - tile.row) * ch;
    for (const piece of fractionalPieces(cell)) {
      const row = rows.get(piece.key);
      const colour = row?.rgb ?? UNKNOWN_KEY_RGB;
      if (mode !== "symbols")
        target.polygon(
          piece.points.map((v, i) => (i % 2 === 0 ? x + v * cw : y + v * ch)),
          colour,
        );
      const [lx0, ly0, lx1, ly1] = piece.line;
      target.line(
        x + lx0 * cw,
        y + ly0 * ch,
        x + lx1 * cw,
        y + ly1 * ch,
        mode === "symbols" ? BLACK : contrastInk(colour),
        0.4,
      );
      if (markers && row && Math.min(cw, ch) >= 9) {
        const [bx, by, bw, bh] = piece.symbolBox;
        drawCellMarker(target, doc.fonts, row, x + bx * cw, y + by * ch, bw * cw, bh * ch, cellMarkerColour(mode, row));
      }
    }
  }
}

function drawBands(target: PrintTarget, { tile, x0, y0, gridW, gridH, cw, ch }: TileFrame): void {
  const shade = (x: number, y: number, w: number, h: number) =>
    target.fillRect(x, y, w, h, INK_COLORS.overlapShade, OVERLAP_SHADE_ALPHA);
  if (tile.bandLeft > 0) shade(x0, y0, tile.bandLeft * cw, gridH);
  if (tile.bandRight > 0) shade(x0 + gridW - tile.bandRight * cw, y0, tile.bandRight * cw, gridH);
  if (tile.bandTop > 0) shade(x0, y0, gridW, tile.bandTop * ch);
  if (tile.bandBottom > 0) shade(x0, y0 + gridH - tile.bandBottom * ch, gridW, tile.bandBottom * ch);
}

function drawBandEdges(target: PrintTarget, { tile, x0, y0, gridW, gridH, cw, ch }: TileFrame): void {
  const dash = [2, 1.5];
  const edge = (xa: number, ya: number, xb: number, yb: number) =>
    target.line(xa, ya, xb, yb, INK_COLORS.major, 0.6, dash);
  if (tile.bandLeft > 0) edge(x0 + tile.bandLeft * cw, y0, x0 + tile.bandLeft * cw, y0 + gridH);
  if (tile.bandRight > 0) edge(x0 + gridW - tile.bandRight * cw, y0, x0 + gridW - tile.bandRight * cw, y0 + gridH);
  if (tile.bandTop > 0) edge(x0, y0 + tile.bandTop * ch, x0 + gridW, y0 + tile.bandTop * ch);
  if (tile.bandBottom > 0) edge(x0, y0 + gridH - tile.bandBottom * ch, x0 + gridW, y0 + gridH - tile.bandBottom * ch);
}

function drawBackstitch(
  target: PrintTarget,
  doc: ChartPrintDocument,
  frame: TileFrame,
  rows: ReadonlyMap<number, LegendRow>,
  mode: ChartMode,
): void {
  const lines = doc.objects?.backstitch?.lines() ?? [];
  if (lines.length === 0) return;
  const { tile, x0, y0, cw, ch, compact } = frame;
  const [left, top, right, bottom] = [
    2 * tile.col,
    2 * tile.row,
    2 * (tile.col + tile.cols),
    2 * (tile.row + tile.rows),
  ];
  const width = Math.max(0.7, Math.min(compact ? 4 : Infinity, Math.min(cw, ch) * 0.14));
  for (const l of lines) {
    if (
      Math.max(l.x0, l.x1) < left ||
      Math.min(l.x0, l.x1) > right ||
      Math.max(l.y0, l.y1) < top ||
      Math.min(l.y0, l.y1) > bottom
    )
      continue;
    const clipped = clipSegment(l.x0, l.y0, l.x1, l.y1, left, top, right, bottom);
    if (!clipped) continue;
    const row = rows.get(l.key);
    const colour = mode === "symbols" ? (row?.entry?.printSymbolColor ?? BLACK) : row ? row.rgb : BLACK;
    const px = (v: number) => x0 + (v / 2 - tile.col) * cw;
    const py = (v: number) => y0 + (v / 2 - tile.row) * ch;
    target.line(px(clipped[0]), py(clipped[1]), px(clipped[2]), py(clipped[3]), colour, width);
  }
}

function drawGraphicFrame(target: PrintTarget, doc: ChartPrintDocument, { tile, x0, y0, cw, ch }: TileFrame): void {
  const g = doc.graphic;
  if (!g) return;
  const left = Math.max(g.x, tile.col);
  const top = Math.max(g.y, tile.row);
  const right = Math.min(g.x + g.width, tile.col + tile.cols);
  const bottom = Math.min(g.y + g.height, tile.row + tile.rows);
  if (right <= left || bottom <= top) return;
  const box = [
    x0 + (left - tile.col) * cw,
    y0 + (top - tile.row) * ch,
    (right - left) * cw,
    (bottom - top) * ch,
  ] as const;
  target.strokeRect(...box, INK_COLORS.white, 1.8);
  target.strokeRect(...box, INK_COLORS.ink, 0.6);
}
