import type { ChartPrintDocument } from "../document";
import { BUYER_MARK_BAND_LAYOUT, BUYER_MARK_HIDDEN_PREFIX, INK_COLORS } from "../../core/ink";
import { drawPageHeading } from "../page-frame";
import { drawChartTile } from "./grid/draw-tile";
import { chartStartCorner, tileHoldsStartCell } from "./pagination";
import type { PrintTarget } from "../../core/target";
import { paintMarkPart } from "../../buyer-mark/plan";
import { drawTextRun, fitText, measureText } from "../../text/print-text";
import { chartStyleLabel } from "../../wording/wording";
import {
  drawCentreArrows,
  drawKeyStrip,
  drawPageMap,
  drawPieceBand,
  drawSizeLineLegend,
  drawStartMark,
} from "./decorations";
import { tileRangeText } from "./ranges";
import type { ChartPage, ChartSample } from "./types";

const FILLED_MARGIN = 18;

/** The document a chart page draws with: a further colourway's key and picture in place of the document's. */
function drawingDocument(doc: ChartPrintDocument, page: ChartPage): ChartPrintDocument {
  if (!page.legendOverride && !page.pictureOverride) return doc;
  return { ...doc, legend: page.legendOverride ?? doc.legend, picture: page.pictureOverride ?? doc.picture };
}

/** The heading of a chart page: the graphic, the sheet or "Chart", with the colourway. */
export function chartPageTitle(doc: ChartPrintDocument, page: ChartPage): string {
  const w = doc.wording;
  const tiles = doc.pagination.tiles.length;
  const title = doc.graphic
    ? `${w.chartTitle} · ${doc.graphic.label}`
    : tiles > 1
      ? w.chartSheet(page.sheet, tiles)
      : w.chartTitle;
  return page.colorwayName ? w.colorwayHeading(title, page.colorwayName) : title;
}

/** The document a sample draws with: its own fields and chart over the sheet's, the sheet's fonts and wording, no stitch objects. */
function sampleDrawingDocument(sheet: ChartPrintDocument, sample: ChartSample): ChartPrintDocument {
  const own = sample.document;
  const doc = {
    ...sheet,
    ...own,
    pattern: { ...sheet.pattern, ...own.pattern },
    fonts: sheet.fonts,
    wording: sheet.wording,
    objects: {},
    pages: [sample.page],
  };
  return drawingDocument(doc as ChartPrintDocument, sample.page);
}

/** A sample sheet: each sample's title lines, its tile in its own style and its start mark; nothing else. */
function drawSampleSheet(target: PrintTarget, sheet: ChartPrintDocument, samples: readonly ChartSample[]): void {
  for (const sample of samples) {
    const doc = sampleDrawingDocument(sheet, sample);
    sample.title.forEach((line, i) =>
      drawTextRun(target, doc.fonts, line, sample.x, sample.y + 10 + 14 * i, "sansBold", 10, INK_COLORS.ink),
    );
    const geometry = drawChartTile(target, doc, sample.page.tile, sample.page.style);
    drawStartMark(target, doc, sample.page.tile, geometry);
  }
}

/** Draws a chart page in its ordinary or filled form, or the samples of a sample sheet. */
export function drawChartPage(target: PrintTarget, document: ChartPrintDocument, page: ChartPage): void {
  if (page.samples) {
    drawSampleSheet(target, document, page.samples);
    return;
  }
  const doc = drawingDocument(document, page);
  if (doc.settings.fillChartPages) drawFilledChartPage(target, doc, page);
  else drawOrdinaryChartPage(target, doc, page);
}

function drawOrdinaryChartPage(target: PrintTarget, doc: ChartPrintDocument, page: ChartPage): void {
  const { content, fonts, chart } = doc;
  const tile = page.tile;
  const map = chart.mapBox && doc.pagination.tiles.length > 1 ? chart.mapBox : null;
  const mapRoom = map ? map.w + 12 : 0;
  const title = chartPageTitle(doc, page);
  // The heading band keeps room under the map for the sheet tag, which the
  // map would otherwise cover at the heading's right end.
  if (map) {
    drawPageHeading(target, doc, title);
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "mono", 7, page.tag, map.w + 90),
      content.x + content.w,
      content.y + map.h + 11,
      "mono",
      7,
      INK_COLORS.secondary,
      "right",
    );
  } else {
    drawPageHeading(target, doc, title, page.tag);
  }
  const textWidth = content.w - mapRoom;
  drawTextRun(
    target,
    fonts,
    fitText(fonts, "sans", 7.5, page.lede, textWidth),
    content.x,
    content.y + 34,
    "sans",
    7.5,
    INK_COLORS.ink,
  );
  if (tile.bandLeft + tile.bandRight + tile.bandTop + tile.bandBottom > 0) {
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "sans", 7, doc.wording.overlapNote, textWidth),
      content.x,
      content.y + 47,
      "sans",
      7,
      INK_COLORS.secondary,
    );
  }
  if (map) drawPageMap(target, doc, tile, content.x + content.w - map.w, content.y, map.w, map.h, page.style);
  drawSizeLineLegend(target, doc);
  const geometry = drawChartTile(target, doc, tile, page.style);
  drawStartMark(target, doc, tile, geometry);
  drawCentreArrows(target, doc, tile, geometry);
  drawPieceBand(target, doc, tile, geometry);
  drawKeyStrip(target, doc, tile, page.style);
  if (page.refs.length > 0) {
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "sans", 7, page.refs.join(" "), content.w),
      content.x,
      content.y + content.h - 2,
      "sans",
      7,
      INK_COLORS.secondary,
    );
  }
}

/** The buyer line a filled chart page shows, and where: filled pages have no frame, so they carry it themselves. */
function filledBuyerLine(doc: ChartPrintDocument, page: ChartPage): "top" | "bottom" | null {
  const mark = doc.buyerMark;
  if (!mark?.line) return null;
  if (mark.placement === "hidden") return null;
  if (mark.placement === "firstPage" && doc.pages.indexOf(page) + (doc.pageOffset ?? 0) !== 0) return null;
  return mark.placement === "top" ? "top" : "bottom";
}

function drawFilledChartPage(target: PrintTarget, doc: ChartPrintDocument, page: ChartPage): void {
  const { fonts, wording, width, height } = doc;
  const m = FILLED_MARGIN;
  const ranges = tileRangeText(doc, page.tile, page.lineRange);
  const label = wording.compactChartLabel(wording.chartSheet(page.sheet, page.sheets), ranges.rows, ranges.cols);
  const bw = doc.pages.some((p) => p.kind === "chart" && p.style === "symbols") && doc.chartMode !== "symbols";
  const left = [
    doc.graphic?.label ?? "",
    doc.info.title,
    page.colorwayName ?? "",
    bw ? chartStyleLabel(wording, page.style) : "",
  ]
    .filter((t) => t !== "")
    .join(" · ");
  const labelW = measureText(fonts, "mono", 7, label);
  // A buyer line sits in the middle of the head's or the foot's text line, the
  // texts beside it keeping to their sides: the same room for every copy.
  const buyerLine = filledBuyerLine(doc, page);
  const sideRoom = (width - 2 * m) / 3;
  const side = (room: number, at: "top" | "bottom") => (buyerLine === at ? Math.min(room, sideRoom - 8) : room);
  drawTextRun(target, fonts, label, width - m, 25, "mono", 7, INK_COLORS.ink, "right");
  drawTextRun(
    target,
    fonts,
    fitText(fonts, "sans", 7, left, side(width - 2 * m - labelW - 12, "top")),
    m,
    25,
    "sans",
    7,
    INK_COLORS.ink,
  );
  target.line(m + 0.2, 30, width - m - 0.2, 30, INK_COLORS.rule, 0.4);
  drawSizeLineLegend(target, doc);
  const geometry = drawChartTile(target, doc, page.tile, page.style, true);
  drawCentreArrows(target, doc, page.tile, geometry);
  if (doc.chart.refsHeight > 0) {
    const corner = chartStartCorner(doc.pattern);
    const start = corner && tileHoldsStartCell(doc.pattern, page.tile, corner) ? wording.chartStartAt(corner) : "";
    const total = doc.totalPages ?? doc.pages.length;
    const room = width - 2 * m - measureText(fonts, "mono", 7, wording.pageOf(total, total)) - 12;
    const text = [start, ...page.refs].filter((t) => t !== "").join(" ");
    drawTextRun(
      target,
      fonts,
      fitText(fonts, "sans", 7, text, side(room, "bottom")),
      m,
      height - 20,
      "sans",
      7,
      INK_COLORS.secondary,
    );
  }
  const mark = doc.buyerMark;
  if (!mark) return;
  paintMarkPart(target, mark, (copy) => target.hiddenText?.(BUYER_MARK_HIDDEN_PREFIX + copy.token, m, height - 18, 2));
  if (!buyerLine) return;
  // Between the label and the title at the head, the references and the page number at the foot.
  const lineRoom = buyerLine === "top" ? Math.min(sideRoom, width - 2 * m - 2 * (labelW + 8)) : sideRoom;
  const size = BUYER_MARK_BAND_LAYOUT.size;
  paintMarkPart(target, mark, (copy) => {
    const line = fitText(fonts, "sans", size, copy.line ?? "", lineRoom);
    const baseline = buyerLine === "top" ? 25 : height - 20;
    if (line !== "")
      drawTextRun(target, fonts, line, width / 2, baseline, "sans", size, INK_COLORS.secondary, "center");
  });
}
