import type { Pattern } from "../../document";
import type { ChartPrintDocument } from "../pages/document";
import { buildPrintLegend } from "../legend/legend";
import type { StitchObjects } from "../legend/types";
import { layoutChartPageFrame } from "../pages/chart/chart-frame";
import {
  colsCountRightToLeft,
  effectiveChartStyle,
  paginateChart,
  paginateFilledChart,
  rowsCountBottomUp,
} from "../pages/chart/pagination";
import { MM_TO_PT } from "../settings/geometry";
import type { ChartMode, NoStitchStyle } from "../settings/print-settings";
import type { PrintFontSet } from "../fonts/print-fonts";
import { DEFAULT_PRINT_WORDING } from "../wording/default-wording";
import { printDocumentWith } from "./print-document";

export interface ChartDocumentOptions {
  readonly mode?: ChartMode;
  /** Printed cell side in points; the chart fits the page when absent. */
  readonly cellPt?: number;
  readonly overlap?: number;
  readonly fill?: boolean;
  readonly noStitch?: { readonly mask: Uint8Array; readonly style: NoStitchStyle };
  readonly objects?: StitchObjects;
  readonly gridBits?: readonly number[];
}

/**
 * A letter-size document holding the chart: its colour key, the chart page
 * frame and the pagination, in the mode the cells allow. Stands in for the
 * document builder in tests and the print scenes.
 */
export function chartPrintDocumentWith(
  fonts: PrintFontSet,
  pattern: Pattern,
  options: ChartDocumentOptions = {},
): ChartPrintDocument {
  const plain = printDocumentWith(fonts, { pattern }, 1);
  const settings = {
    ...plain.settings,
    mode: options.mode ?? "blocksSymbols",
    sizing: options.cellPt === undefined ? ("fitPage" as const) : ("cell" as const),
    cellMm: (options.cellPt ?? 10) / MM_TO_PT,
    overlap: options.overlap ?? 0,
    fillChartPages: options.fill ?? false,
    keyOnChartPages: false,
  };
  const legend = buildPrintLegend(pattern, DEFAULT_PRINT_WORDING, {
    objects: options.objects,
    noStitchMask: options.noStitch?.mask,
  });
  const chart = layoutChartPageFrame(
    {
      pattern,
      settings,
      fonts,
      content: plain.content,
      pageWidth: plain.width,
      pageHeight: plain.height,
      keyEntries: legend.rows.length,
    },
    false,
  );
  const rowsBottomUp = rowsCountBottomUp(pattern);
  const colsRightToLeft = colsCountRightToLeft(pattern);
  const request = {
    ...pattern.grid,
    areaWidth: chart.area.w,
    areaHeight: chart.area.h,
    sizing: settings.sizing,
    cellMm: settings.cellMm,
    colsPerPage: settings.colsPerPage,
    overlap: settings.overlap,
    rowsBottomUp,
    colsRightToLeft,
  };
  const pagination = settings.fillChartPages ? paginateFilledChart(request) : paginateChart(request);
  const chartMode = effectiveChartStyle(settings.mode, pagination);
  return {
    ...plain,
    pages: pagination.tiles.map((tile) => ({ kind: "chart", tile })),
    settings,
    chartMode,
    keyMode: chartMode,
    rowsBottomUp,
    colsRightToLeft,
    legend,
    chart,
    pagination,
    noStitch: options.noStitch ?? null,
    objects: options.objects ?? {},
    buyerMark: options.gridBits ? { token: "K7Q2", line: null, placement: "bottom", gridBits: options.gridBits } : null,
  };
}
