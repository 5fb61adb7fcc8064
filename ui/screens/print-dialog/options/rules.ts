// Which of More options' conditional controls the dialog shows, and the
// suggestion that makes a chart's symbols large enough to print.
import {
  CELL_MM_PRESETS,
  expandColorways,
  MIN_SYMBOL_CELL_PT,
  offsetExtents,
  paginateChart,
  symbolsLegible,
  type PrintDocument,
  type PrintSettings,
} from "../../../print";
import type { Pattern } from "../../../document";

export type BwSheetReason = "print.include.bwSheet.already" | "print.include.bwSheet.tooSmall";

export interface OptionsShown {
  /** Chart pages: Fill the page. */
  readonly fill: boolean;
  readonly noStitch: boolean;
  readonly pieceNames: boolean;
  readonly notes: boolean;
  readonly dyeLots: boolean;
  readonly colorway: boolean;
  readonly coverPicture: boolean;
  readonly bwSheet: boolean;
  /** Why black-and-white sheets do not print, or null when they can. */
  readonly bwSheetReason: BwSheetReason | null;
  /** The symbols do not fit their cells: the note offers a size that makes them fit. */
  readonly symbolsNote: boolean;
  /** The colour check counts pairs hard to tell apart without symbols. */
  readonly colorCheck: boolean;
}

export interface OptionsContext {
  readonly settings: PrintSettings;
  readonly chart: Pattern;
  /** The document the preview shows, once laid out. */
  readonly doc: PrintDocument | null;
  /** Every document the preview turns the pages of, when several (the shown one among them). */
  readonly docs?: readonly PrintDocument[];
  /** Some palette entry has a dye lot from the stash. */
  readonly lots: boolean;
  /** The remote switch that shows the finished look's edges and drape. */
  readonly finishedRedesign: boolean;
}

/** The chart has notes that are more than blanks. */
export const hasNotes = (chart: Pattern): boolean => chart.meta.notes.trim() !== "";

/** The colourways the chart stores; a chart without any counts one. */
export const colorwayCount = (chart: Pattern): number => expandColorways(chart, "all").length;

/** What More options shows for these settings, this chart and the document in the preview. */
export function optionsShown({ settings, chart, doc, docs, lots, finishedRedesign }: OptionsContext): OptionsShown {
  const { sections, mode } = settings;
  // The no-stitch controls follow every document in preview: a garment piece's own and its bust companion's.
  const shaped = (docs ?? (doc ? [doc] : [])).filter((one) => one.noStitch != null);
  const pieceCount = Math.max(0, ...shaped.map((one) => one.pieces?.length ?? 0));
  const noStitch = sections.chart && shaped.length > 0;
  const legible = symbolsLegible(doc?.pagination);
  return {
    fill: sections.chart,
    noStitch,
    pieceNames: noStitch && pieceCount >= 2,
    notes: hasNotes(chart),
    dyeLots: lots && sections.materials,
    colorway: colorwayCount(chart) >= 2 && (sections.materials || sections.chart),
    coverPicture: finishedRedesign && sections.cover,
    bwSheet: sections.chart,
    bwSheetReason:
      mode === "symbols" ? "print.include.bwSheet.already" : legible ? null : "print.include.bwSheet.tooSmall",
    symbolsNote: mode !== "blocks" && doc?.pagination !== undefined && !legible,
    colorCheck: mode === "blocks" && !settings.bwSheet,
  };
}

/** A change of chart size that makes the symbols legible, and the pages the document then has. */
export interface SymbolFit {
  readonly settings: PrintSettings;
  readonly pages: number;
}

const isChartPage = (page: { readonly kind: string }) => page.kind === "chart";

/**
 * The chart size that makes the document's symbols legible with the fewest
 * pages (the first on a tie): the small cells, unless they are set, and,
 * when the sizing is not by cell, as many across each page as fit at the
 * smallest legible cell. Null when neither makes them legible or the
 * document holds no chart.
 */
export function symbolFitSuggestion(doc: PrintDocument, settings: PrintSettings): SymbolFit | null {
  const { chart: frame, pagination } = doc;
  if (!frame || !pagination) return null;
  const { cols, rows, cellAspect, offset } = doc.pattern.grid;
  const candidates: PrintSettings[] = [];
  if (settings.sizing !== "cell" || settings.cellMm !== CELL_MM_PRESETS.small)
    candidates.push({ ...settings, sizing: "cell", cellMm: CELL_MM_PRESETS.small });
  if (settings.sizing !== "cell") {
    const fits = Math.floor(frame.area.w / (MIN_SYMBOL_CELL_PT * Math.max(1, cellAspect)) - offsetExtents(offset).ox);
    const across = Math.min(300, fits, Math.max(cols, 5));
    if (across >= 5 && !(settings.sizing === "perPage" && settings.colsPerPage === across))
      candidates.push({ ...settings, sizing: "perPage", colsPerPage: across });
  }
  const chartPages = doc.pages.filter(isChartPage).length;
  const sheetsPerTile =
    expandColorways(doc.pattern, settings.colorwayId).length +
    (settings.bwSheet && settings.mode !== "symbols" ? 1 : 0);
  let best: SymbolFit | null = null;
  for (const candidate of candidates) {
    const cut = paginateChart({
      cols,
      rows,
      cellAspect,
      ...(offset ? { offset } : {}),
      areaWidth: frame.area.w,
      areaHeight: frame.area.h,
      sizing: candidate.sizing,
      cellMm: candidate.cellMm,
      colsPerPage: candidate.colsPerPage,
      overlap: candidate.overlap,
      rowsBottomUp: false,
      colsRightToLeft: false,
    });
    if (!symbolsLegible(cut)) continue;
    const pages = doc.pages.length - chartPages + cut.tiles.length * sheetsPerTile;
    if (!best || pages < best.pages) best = { settings: candidate, pages };
  }
  return best;
}

/**
 * The dye lots the stash gives for the chart's colours, by palette key;
 * null when it gives none (or there is no stash with lots).
 */
export function stashLots(
  chart: Pattern,
  lotOf: ((entry: Pattern["palette"][number]) => string) | undefined,
): Readonly<Record<number, string>> | null {
  if (!lotOf) return null;
  const found = chart.palette.flatMap((entry) => {
    const lot = lotOf(entry).trim();
    return lot === "" ? [] : [[entry.key, lot] as const];
  });
  return found.length > 0 ? Object.fromEntries(found) : null;
}
