import type { ChartPrintDocument } from "../document";
import { drawNoStitchCell } from "../hatch";
import { INK_COLORS } from "../../core/ink";
import type { TileGeometry } from "./grid/draw-tile";
import { drawKeySwatch } from "../cell-marker";
import { chartStartCorner, type ChartTile } from "./pagination";
import type { ChartMode } from "../../settings/print-settings";
import type { PrintTarget } from "../../core/target";
import { drawTextRun, fitText, measureText } from "../../text/print-text";
import { SIZE_LINE_LAYOUT, SIZE_LINES_TITLE, sizeLineLegendLayout } from "./size-lines";

const WASH_ALPHA = 0.55;

function greyPreview(rgb: Uint8Array): Uint8Array {
  const out = new Uint8Array(rgb.length);
  for (let i = 0; i < rgb.length; i += 3) {
    const y = Math.round(0.2126 * rgb[i] + 0.7152 * rgb[i + 1] + 0.0722 * rgb[i + 2]);
    out[i] = out[i + 1] = out[i + 2] = y;
  }
  return out;
}
const greyCache = new WeakMap<Uint8Array, Uint8Array>();

/**
 * The small map of all tiles: the chart washed pale with every tile
 * outlined, the current tile's part unwashed and outlined in ink. The map
 * keeps the chart's proportions and sits at the top right of its box.
 */
export function drawPageMap(
  target: PrintTarget,
  doc: ChartPrintDocument,
  tile: ChartTile,
  x: number,
  y: number,
  w: number,
  h: number,
  mode: ChartMode,
): void {
  const picture = doc.picture;
  const { cols, rows, cellAspect } = {
    ...doc.pattern.grid,
    cellAspect: doc.pagination.cellWidth / doc.pagination.cellHeight,
  };
  if (!picture || cols === 0 || rows === 0) return;
  const aspect = (cols * cellAspect) / rows;
  const mw = Math.min(w, h * aspect);
  const mh = mw / aspect;
  const mx = x + w - mw;
  let rgb = picture.rgb;
  if (mode === "symbols") {
    let grey = greyCache.get(picture.rgb);
    if (!grey) greyCache.set(picture.rgb, (grey = greyPreview(picture.rgb)));
    rgb = grey;
  }
  target.cellsImage(mx, y, mw, mh, picture.cols, picture.rows, rgb);
  target.fillRect(mx, y, mw, mh, INK_COLORS.white, WASH_ALPHA);
  const sx = mw / cols;
  const sy = mh / rows;
  for (const other of doc.pagination.tiles) {
    if (other.index !== tile.index)
      target.strokeRect(
        mx + other.col * sx,
        y + other.row * sy,
        other.cols * sx,
        other.rows * sy,
        INK_COLORS.secondary,
        0.3,
      );
  }
  // The tile's own part of the preview, cut from the preview's pixels.
  const pc0 = Math.floor((tile.col / cols) * picture.cols);
  const pc1 = Math.max(pc0 + 1, Math.ceil(((tile.col + tile.cols) / cols) * picture.cols));
  const pr0 = Math.floor((tile.row / rows) * picture.rows);
  const pr1 = Math.max(pr0 + 1, Math.ceil(((tile.row + tile.rows) / rows) * picture.rows));
  const part = new Uint8Array((pc1 - pc0) * (pr1 - pr0) * 3);
  for (let r = pr0; r < pr1; r++)
    part.set(rgb.subarray((r * picture.cols + pc0) * 3, (r * picture.cols + pc1) * 3), (r - pr0) * (pc1 - pc0) * 3);
  const tx = mx + tile.col * sx;
  const ty = y + tile.row * sy;
  target.cellsImage(tx, ty, tile.cols * sx, tile.rows * sy, pc1 - pc0, pr1 - pr0, part);
  target.strokeRect(tx, ty, tile.cols * sx, tile.rows * sy, INK_COLORS.ink, 1.2);
  target.strokeRect(mx, y, mw, mh, INK_COLORS.secondary, 0.4);
}

/** The keys used in the tile (overlap bands included), in key order. */
function tileKeys(doc: ChartPrintDocument, tile: ChartTile): { keys: Set<number>; noStitch: boolean } {
  const { cols } = doc.pattern.grid;
  const keys = new Set<number>();
  let noStitch = false;
  const mask = doc.noStitch?.mask;
  for (let r = tile.row; r < tile.row + tile.rows; r++) {
    for (let c = tile.col; c < tile.col + tile.cols; c++) {
      const i = r * cols + c;
      if (mask && mask[i]) noStitch = true;
      else keys.add(doc.pattern.cells[i]);
    }
  }
  return { keys, noStitch };
}

/** The strip of keys used on the page, above the references. */
export function drawKeyStrip(target: PrintTarget, doc: ChartPrintDocument, tile: ChartTile, mode: ChartMode): void {
  const { content, fonts, chart } = doc;
  if (chart.keyStripHeight === 0 || chart.keyItemsPerRow === 0) return;
  const { keys, noStitch } = tileKeys(doc, tile);
  const rows = doc.legend.rows.filter((row) => keys.has(row.key));
  const top = content.y + content.h - chart.refsHeight - chart.keyStripHeight + 8;
  target.line(content.x, top - 4, content.x + content.w, top - 4, INK_COLORS.rule, 0.4);
  const colW = content.w / chart.keyItemsPerRow;
  const place = (k: number) => ({
    x: content.x + (k % chart.keyItemsPerRow) * colW,
    y: top + 13 * Math.floor(k / chart.keyItemsPerRow),
  });
  rows.forEach((row, k) => {
    const at = place(k);
    drawKeySwatch(target, fonts, row, at.x, at.y, 9, mode);
    const text = [row.letter, row.name, row.code === "" ? "" : `#${row.code}`].filter((t) => t !== "").join(" ");
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "sans", 7, text, colW - 17),
      at.x + 13,
      at.y + 7,
      "sans",
      7,
      INK_COLORS.ink,
    );
  });
  if (noStitch) {
    const at = place(rows.length);
    drawNoStitchCell(target, doc, at.x, at.y, 9, 9);
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "sans", 7, doc.wording.noStitchChip, colW - 17),
      at.x + 13,
      at.y + 7,
      "sans",
      7,
      INK_COLORS.ink,
    );
  }
}

/** The "Start here" corner, on the tile that holds the start cell. */
export function drawStartMark(target: PrintTarget, doc: ChartPrintDocument, tile: ChartTile, g: TileGeometry): void {
  const corner = chartStartCorner(doc.pattern);
  const mark = doc.chart.startMark;
  if (!corner || !mark) return;
  const left = corner.endsWith("Left");
  const row = mark === "top" ? 0 : doc.pattern.grid.rows - 1;
  const col = left ? 0 : doc.pattern.grid.cols - 1;
  if (row < tile.row || row >= tile.row + tile.rows || col < tile.col || col >= tile.col + tile.cols) return;
  const arm = Math.max(6, Math.min(16, 1.2 * Math.min(g.cw, g.ch)));
  const { rowGutter, colGutter } = doc.chart;
  const x = left ? g.x0 - rowGutter : g.x0 + g.gridW + rowGutter;
  const y = mark === "top" ? g.y0 - colGutter : g.y0 + g.gridH + colGutter + 3;
  target.line(x, y, x, y + (mark === "top" ? arm : -arm), INK_COLORS.ink, 1.4);
  target.line(x, y, x + (left ? arm : -arm), y, INK_COLORS.ink, 1.4);
  drawTextRun(
    target,
    doc.fonts,
    doc.wording.startHere,
    x,
    mark === "top" ? y - 5 : y + 11.5,
    "sansBold",
    6.5,
    INK_COLORS.ink,
    left ? "left" : "right",
  );
}

/** Cross stitch: triangles in the gutters pointing at the centre column and row. */
export function drawCentreArrows(target: PrintTarget, doc: ChartPrintDocument, tile: ChartTile, g: TileGeometry): void {
  if (doc.pattern.craft !== "crossStitch") return;
  const { cols, rows } = doc.pattern.grid;
  const { rowGutter, colGutter } = doc.chart;
  const cc = cols / 2;
  const cr = rows / 2;
  const triangle = (tipX: number, tipY: number, dx: number, dy: number) => {
    // Base 6 pt further out than the tip, 5 pt wide.
    const bx = tipX + dx * 6;
    const by = tipY + dy * 6;
    const px = dy * 2.5;
    const py = dx * 2.5;
    target.line(tipX, tipY, bx + px, by + py, INK_COLORS.ink, 0.7);
    target.line(bx + px, by + py, bx - px, by - py, INK_COLORS.ink, 0.7);
    target.line(bx - px, by - py, tipX, tipY, INK_COLORS.ink, 0.7);
  };
  if (cc >= tile.col && cc <= tile.col + tile.cols) {
    const x = g.x0 + (cc - tile.col) * g.cw;
    if (tile.row === 0) triangle(x, g.y0 - colGutter + 8, 0, -1);
    if (tile.row + tile.rows === rows) triangle(x, g.y0 + g.gridH + colGutter - 8, 0, 1);
  }
  if (cr >= tile.row && cr <= tile.row + tile.rows) {
    const y = g.y0 + (cr - tile.row) * g.ch;
    if (tile.col === 0) triangle(g.x0 - rowGutter + 8, y, -1, 0);
    if (tile.col + tile.cols === cols) triangle(g.x0 + g.gridW + rowGutter - 8, y, 1, 0);
  }
}

/**
 * The garment pieces above the grid: each piece's part of the tile's first
 * row, its tag and (where there is room) its name centred over that part
 * and underlined along it.
 */
export function drawPieceBand(target: PrintTarget, doc: ChartPrintDocument, tile: ChartTile, g: TileGeometry): void {
  if (doc.chart.pieceBand === 0 || !doc.pieces) return;
  const { fonts } = doc;
  const baseline = g.y0 - doc.chart.colGutter - 3;
  const last = tile.col + tile.cols - 1;
  for (const piece of doc.pieces) {
    const span = piece.spans.find((s) => s.chartRow === tile.row && s.hi >= tile.col && s.lo <= last);
    if (!span) continue;
    const left = g.x0 + (Math.max(span.lo, tile.col) - tile.col) * g.cw;
    const right = g.x0 + (Math.min(span.hi, last) + 1 - tile.col) * g.cw;
    const width = right - left;
    const tagWidth = measureText(fonts, "monoBold", 6.5, piece.tag);
    const name = width > tagWidth + 8 ? fitText(fonts, "sans", 6.5, piece.name, width - tagWidth - 3) : "";
    const pair = tagWidth + (name === "" ? 0 : 3 + measureText(fonts, "sans", 6.5, name));
    const start = left + (width - pair) / 2;
    drawTextRun(target, fonts, piece.tag, start, baseline, "monoBold", 6.5, INK_COLORS.ink);
    if (name !== "") drawTextRun(target, fonts, name, start + tagWidth + 3, baseline, "sans", 6.5, INK_COLORS.ink);
    target.line(left + 0.5, baseline + 2, right - 0.5, baseline + 2, INK_COLORS.secondary, 0.4);
  }
}

/** The legend band above the grid: its title, then each size's line sample and label, in rows. */
export function drawSizeLineLegend(target: PrintTarget, doc: ChartPrintDocument): void {
  const lines = doc.sizeLines;
  const { chart, fonts } = doc;
  if (!lines || lines.length === 0 || !chart.sizeLinesHeight) return;
  const L = SIZE_LINE_LAYOUT;
  const title = doc.sizeLinesLabel ?? SIZE_LINES_TITLE;
  const { area } = chart;
  const baseline =
    area.y - chart.colGutter - chart.pieceBand - chart.sizeLinesHeight - (chart.startMark === "top" ? 20 : 0) + 6;
  drawTextRun(target, fonts, title, area.x, baseline, "sansBold", L.labelSize, INK_COLORS.ink);
  for (const item of sizeLineLegendLayout(lines, fonts, area.w, title).items) {
    const line = lines[item.index];
    const x = area.x + item.x;
    const y = baseline + item.row * L.legendLeading;
    target.line(x, y - 2, x + L.sampleLength, y - 2, INK_COLORS.black, line.width, line.dash);
    drawTextRun(target, fonts, line.label, x + L.sampleLength + 4, y, "sans", L.labelSize, INK_COLORS.ink);
  }
}
