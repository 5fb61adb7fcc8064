import { asWornDirection, constructionEdgeLabels, type Pattern } from "../../../document";
import type { ChartPage } from "./types";
import { tileRanges } from "./ranges";
import type { Box } from "../../core/target";
import type { PrintInfo } from "../../info/info";
import { renderChartPreview } from "../../info/preview";
import type { PrintLegend } from "../../legend/types";
import { layoutChartPageFrame, type ChartPageFrame } from "./chart-frame";
import {
  chartStartCorner,
  colsCountRightToLeft,
  effectiveChartStyle,
  paginateChart,
  paginateFilledChart,
  rowsCountBottomUp,
  symbolsLegible,
  tileHoldsStartCell,
  type ChartPagination,
  type ChartTile,
} from "./pagination";
import type { ChartMode, PrintSettings } from "../../settings/print-settings";
import type { PrintFontSet } from "../../fonts/print-fonts";
import { chartStyleLabel, type PrintWording } from "../../wording/wording";
import { roundsText } from "./ranges";
import { withSizeLineRoom, type SizeLineInput } from "./size-lines";

/** The chart cut into sheets: frame, pagination and the style the cells allow. */
export interface ChartLayout {
  readonly chart: ChartPageFrame;
  readonly pagination: ChartPagination;
  readonly chartMode: ChartMode;
  readonly rowsBottomUp: boolean;
  readonly colsRightToLeft: boolean;
}

export interface ChartLayoutContext {
  readonly pattern: Pattern;
  readonly settings: PrintSettings;
  readonly fonts: PrintFontSet;
  readonly content: Box;
  readonly pageWidth: number;
  readonly pageHeight: number;
  readonly legend: PrintLegend;
  /** The chart pages carry a reference line. */
  readonly withRefs: boolean;
  /** Garment pieces the no-stitch marks split the chart into. */
  readonly pieceCount?: number;
  /** The sizes outlined over the chart, and the legend's title. */
  readonly sizeLines?: readonly SizeLineInput[];
  readonly sizeLinesLabel?: string;
}

/** Frames and paginates the chart; the style drops to blocks when cells are too small for symbols. */
export function layoutChart(context: ChartLayoutContext): ChartLayout {
  const { pattern, settings, legend } = context;
  const frame = layoutChartPageFrame(
    {
      pattern,
      settings,
      fonts: context.fonts,
      content: context.content,
      pageWidth: context.pageWidth,
      pageHeight: context.pageHeight,
      keyEntries: legend.rows.length + (legend.noStitchCells > 0 ? 1 : 0),
      ...(context.pieceCount ? { pieceCount: context.pieceCount } : {}),
      drawnAsWorn: constructionEdgeLabels(asWornDirection(pattern)).length > 0,
    },
    context.withRefs,
  );
  const sizeLines = context.sizeLines ?? [];
  const chart =
    sizeLines.length > 0 ? withSizeLineRoom(frame, sizeLines, context.fonts, context.sizeLinesLabel) : frame;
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
  return {
    chart,
    pagination,
    chartMode: effectiveChartStyle(settings.mode, pagination),
    rowsBottomUp,
    colsRightToLeft,
  };
}

/** Whether black-and-white symbol sheets print: asked for, the colour sheets are not symbols already, and symbols stay legible. */
export function bwSheetsWanted(settings: PrintSettings): boolean {
  return settings.sections.chart && settings.bwSheet && settings.mode !== "symbols";
}

/** Stranded or intarsia knitting worked in the round: its chart rows are rounds. */
const inTheRound = (pattern: Pattern): boolean =>
  (pattern.craft === "knitStranded" || pattern.craft === "knitIntarsia") &&
  pattern.instructions.knitConstruction === "inTheRound";

/** The rounds of a tile of a chart knitted in the round ("Rnd 1–Rnd 40"), or undefined for other charts. */
export function tileRounds(pattern: Pattern, layout: ChartLayout, tile: ChartTile): string | undefined {
  if (!inTheRound(pattern)) return undefined;
  const [first, last] = tileRanges(
    { pattern, rowsBottomUp: layout.rowsBottomUp, colsRightToLeft: layout.colsRightToLeft },
    tile,
  ).rows;
  return roundsText(first, last);
}

/** The lede of a sheet: the whole chart's size, or the sheet's rows (rounds) and columns, and where work starts. */
export function tileLede(
  pattern: Pattern,
  layout: ChartLayout,
  tile: ChartTile,
  info: PrintInfo,
  wording: PrintWording,
): string {
  if (layout.pagination.tiles.length === 1) return wording.chartLedeFull(info.sizeText, info.cellNoun);
  const { rows, cols } = tileRanges(
    { pattern, rowsBottomUp: layout.rowsBottomUp, colsRightToLeft: layout.colsRightToLeft },
    tile,
  );
  const range = `${tileRounds(pattern, layout, tile) ?? wording.rowsRange(rows[0], rows[1])} · ${wording.colsRange(cols[0], cols[1])}`;
  const lede = wording.chartLedeSheet(range, info.cellNoun);
  const corner = chartStartCorner(pattern);
  return corner && tileHoldsStartCell(pattern, tile, corner) ? `${lede} ${wording.chartStartAt(corner)}` : lede;
}

export interface ColourwaySheetsContext {
  readonly pattern: Pattern;
  readonly layout: ChartLayout;
  readonly info: PrintInfo;
  readonly wording: PrintWording;
  /** Several colourways print: each sheet names its colourway. */
  readonly colorwayName?: string;
  /** A further colourway: its own key and picture. */
  readonly legendOverride?: PrintLegend;
  readonly mandatory: boolean;
}

const roundsOf = (pattern: Pattern, layout: ChartLayout, tile: ChartTile): { lineRange?: string } => {
  const rounds = tileRounds(pattern, layout, tile);
  return rounds === undefined ? {} : { lineRange: rounds };
};

/** One colour sheet per tile of one colourway. */
export function colourSheets(context: ColourwaySheetsContext): ChartPage[] {
  const { layout, wording } = context;
  const tiles = layout.pagination.tiles;
  const style = layout.chartMode;
  const picture = context.legendOverride ? renderChartPreview(context.pattern, 600) : undefined;
  return tiles.map((tile, i) => ({
    kind: "chart",
    tile,
    sheet: i + 1,
    sheets: tiles.length,
    style,
    tag: wording.chartTag(chartStyleLabel(wording, style), i + 1, tiles.length),
    lede: tileLede(context.pattern, layout, tile, context.info, wording),
    refs: [],
    ...roundsOf(context.pattern, layout, tile),
    ...(context.mandatory ? { mandatory: true } : {}),
    ...(context.colorwayName !== undefined ? { colorwayName: context.colorwayName } : {}),
    ...(context.legendOverride ? { legendOverride: context.legendOverride } : {}),
    ...(picture ? { pictureOverride: picture } : {}),
  }));
}

/** The black-and-white symbol sheets, one per tile, when the cells are large enough for symbols. */
export function symbolSheets(
  pattern: Pattern,
  layout: ChartLayout,
  info: PrintInfo,
  wording: PrintWording,
): ChartPage[] {
  if (!symbolsLegible(layout.pagination)) return [];
  const tiles = layout.pagination.tiles;
  return tiles.map((tile, i) => ({
    kind: "chart",
    tile,
    sheet: i + 1,
    sheets: tiles.length,
    style: "symbols",
    bw: true,
    tag: wording.chartTag(chartStyleLabel(wording, "symbols"), i + 1, tiles.length),
    lede: tileLede(pattern, layout, tile, info, wording),
    refs: [],
    ...roundsOf(pattern, layout, tile),
  }));
}
