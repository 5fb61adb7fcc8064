import { defaultCanvasFactory, getContext2d, type AnyCanvas, type CanvasFactory } from "../../render";
import type { TermsPage } from "../pages/terms/layout";
import { PrintCanvasTarget } from "../canvas/canvas-target";
import { chartPageTitle, drawChartPage } from "../pages/chart/draw";
import { tileRangeText } from "../pages/chart/ranges";
import type { ChartPage } from "../pages/chart/types";
import type { ChartPrintDocument, NotesPage, PrintDocument, PrintPage } from "../pages/document";
import { INK_COLORS } from "../core/ink";
import { drawPageFrame } from "../pages/page-frame";
import { drawChartTile } from "../pages/chart/grid/draw-tile";
import type { CoverLayout } from "../pages/cover/layout";
import { drawMaterialsPage, materialsPageTitle } from "../pages/materials/draw";
import type { MaterialsPage } from "../pages/materials/layout";
import { effectiveChartStyle } from "../pages/chart/pagination";
import { drawCoverPage } from "../pages/cover/draw";
import { drawInstructionsPage } from "../pages/written/draw";
import { drawTermsPage } from "../pages/terms/draw";
import { drawNotesPage } from "../pages/text-pages";
import { drawSizeTablePage, type SizeTablePage } from "../pages/size-table/draw";
import type { PrintTarget } from "../core/target";
import { drawTextRun } from "../text/print-text";
import { chartStyleLabel } from "../wording/wording";
import type { InstructionsPage } from "../pages/written/pages";

const hasChart = (doc: PrintDocument): doc is ChartPrintDocument =>
  doc.legend !== undefined && doc.pagination !== undefined && doc.chart !== undefined;

/**
 * Paints one page onto a target: white paper, the page frame (filled chart
 * pages have none and carry only their page number), then the page's own
 * drawing by kind. An index without a page paints nothing.
 */
export function paintPrintPage(doc: PrintDocument, pageIndex: number, target: PrintTarget): void {
  const page = doc.pages[pageIndex];
  if (!page) return;
  target.fillRect(0, 0, doc.width, doc.height, INK_COLORS.white);
  if (page.kind === "poster") {
    if (hasChart(doc))
      drawChartTile(target, doc, (page as ChartPage).tile, effectiveChartStyle(doc.chartMode, doc.pagination));
    return;
  }
  const filled = page.kind === "chart" && doc.settings.fillChartPages === true;
  if (!filled) drawPageFrame(target, doc, pageIndex);
  switch (page.kind) {
    case "cover":
      drawCoverPage(target, doc, (page as unknown as { cover: CoverLayout }).cover);
      return;
    case "notes":
      drawNotesPage(
        target,
        doc,
        page.lines as readonly string[],
        page.continued as boolean,
        page.title as string | undefined,
      );
      return;
    case "materials":
      drawMaterialsPage(target, doc, page as MaterialsPage);
      return;
    case "terms":
      drawTermsPage(target, doc, page as TermsPage);
      return;
    case "instructions":
      drawInstructionsPage(target, doc, page as InstructionsPage);
      return;
    case "chart":
      if (!hasChart(doc)) return;
      drawChartPage(target, doc, page as ChartPage);
      if (filled) {
        const total = doc.totalPages ?? doc.pages.length;
        const number = pageIndex + 1 + (doc.pageOffset ?? 0);
        drawTextRun(
          target,
          doc.fonts,
          doc.wording.pageOf(number, total),
          doc.width - 18,
          doc.height - 20,
          "mono",
          7,
          INK_COLORS.ink,
          "right",
        );
      }
      return;
    case "sizeTable":
      drawSizeTablePage(target, doc, page as SizeTablePage);
      return;
  }
}

/** A page's title for page lists; "" for an index without a page. */
export function printPageTitle(doc: PrintDocument, pageIndex: number): string {
  const page: PrintPage | undefined = doc.pages[pageIndex];
  if (!page) return "";
  const w = doc.wording;
  switch (page.kind) {
    case "cover":
    case "poster":
      return doc.info.title;
    case "notes":
      return (page as NotesPage).continued ? w.notesContinued : w.notesTitle;
    case "sizeTable":
      return String(page.title ?? "");
    case "materials":
      return materialsPageTitle(doc, page as MaterialsPage);
    case "terms":
      return (page as TermsPage).continued ? w.termsContinued : w.termsTitle;
    case "instructions":
      return (page as InstructionsPage).continued ? w.instructionsContinued : w.instructionsTitle;
    case "chart": {
      if (!hasChart(doc)) return w.chartTitle;
      const chart = page as ChartPage;
      if (chart.samples) return [doc.info.title, chartStyleLabel(w, chart.style)].join(" · ");
      const ranges = tileRangeText(doc, chart.tile);
      return [
        chartPageTitle(doc, { ...chart, colorwayName: undefined }),
        chartStyleLabel(w, chart.style),
        ranges.rows,
        ranges.cols,
      ].join(" · ");
    }
  }
}

export interface RenderPageOptions {
  /** Device pixels per point. */
  readonly scale: number;
  /** Reused, and resized only when its size differs. */
  readonly canvas?: AnyCanvas;
  readonly canvasFactory?: CanvasFactory;
}

/** Paints a page into a canvas of the page's size times the scale (at least one pixel each way). */
export function renderPrintPage(doc: PrintDocument, pageIndex: number, options: RenderPageOptions): AnyCanvas {
  const factory = options.canvasFactory ?? defaultCanvasFactory;
  const width = Math.max(1, Math.round(doc.width * options.scale));
  const height = Math.max(1, Math.round(doc.height * options.scale));
  const canvas = options.canvas ?? factory.create(width, height);
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  const ctx = getContext2d(canvas);
  paintPrintPage(
    doc,
    pageIndex,
    new PrintCanvasTarget(ctx, doc.fonts, { scale: options.scale, canvasFactory: factory }),
  );
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  return canvas;
}
