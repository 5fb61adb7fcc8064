import { noStitchOf, type Pattern } from "../../document";
import type { InstructionWording } from "../../instructions";
import type { RgbaPicture } from "../../base/services/types";
import type { ChartPage } from "../pages/chart/types";
import type { NotesPage, PrintDocument, PrintPage } from "../pages/document";
import { NOTICE_LAYOUT } from "../core/ink";
import { BUYER_MARK_BAND, planBuyerMarkForPrint } from "../buyer-mark/plan";
import type { BuyerMark } from "../buyer-mark/mark";
import { layoutCover } from "../pages/cover/layout";
import { buildPrintInfo, type PrintInfo } from "../info/info";
import { chartPreviewSteps } from "../info/preview";
import { expandColorways } from "../legend/colorways";
import { buildPrintLegend } from "../legend/legend";
import type { ChartEstimate, MaterialTotals, PrintLegend, StitchObjects, YarnLookup } from "../legend/types";
import { layoutMaterialsPages } from "../pages/materials/layout";
import { brandHeaderHeight, type PrintBrand } from "../settings/brand";
import { MARGINS, pageSize } from "../settings/geometry";
import type { PrintSettings } from "../settings/print-settings";
import type { PrintFontSet } from "../fonts/print-fonts";
import { runSteps, runStepsInSlices, type SliceOptions, type Steps } from "../core/steps";
import { fitText, wrapText } from "../text/print-text";
import { readPrintLanguageChoice } from "../languages/languages";
import { printLanguagePack, type PrintLanguagePack } from "../languages/pack";
import { translatePrintEnglish } from "../wording/default-wording";
import { instructionSections } from "../pages/written/blocks";
import { cachedInstructionBlockSteps } from "../pages/written/block-cache";
import { instructionsLede, layoutInstructionPages, refusedInstructionsPage } from "../pages/written/pages";
import { instructionsForPrint } from "../pages/written/for-print";
import { makingEssentialsLines } from "../pages/written/essentials";
import { c2cGeometryNotes } from "../pages/written/graph-geometry";
import { refersToChart } from "../pages/written/refers-to-chart";
import type { WrittenInstructions, WrittenPiece } from "../pages/written/types";
import { bwSheetsWanted, colourSheets, layoutChart, symbolSheets } from "../pages/chart/layout";
import { buildSizeLineGeometry, SIZE_LINES_TITLE, type SizeLineInput } from "../pages/chart/size-lines";
import { linkPageReferences } from "./references";
import { brandTermsInfo, layoutTermsPages, type BrandTermsSource } from "../pages/terms/layout";
import { chunkLines, linesPerPage, wrapTexts } from "../pages/text-pages";

/** What a pattern document is built from; only the chart, its settings and the fonts are required. */
export interface PrintDocumentRequest {
  /** With `materialTotals` (the materials of several charts), the key prints those counts and amounts. */
  readonly pattern: Pattern & { readonly materialTotals?: MaterialTotals };
  readonly settings: PrintSettings;
  readonly fonts: PrintFontSet;
  /** The words of the document's language; without them, the chart's own choice with "en-US" numbers. */
  readonly language?: PrintLanguagePack;
  readonly brand?: PrintBrand | null;
  /** Replaces entries of the document info; missing values are ignored. */
  readonly info?: Partial<PrintInfo>;
  /** The seller's brand kit: its terms and the pattern's number, version and shop print on the terms pages. */
  readonly brandKit?: BrandTermsSource | null;
  /** One line of notice printed on every page. */
  readonly noticeLine?: string;
  readonly objects?: StitchObjects;
  readonly yarnLookup?: YarnLookup | null;
  /** The yarn tools' amounts for the key. */
  readonly estimate?: ChartEstimate | null;
  /** Amounts are printed unless this is false. */
  readonly yarnAmounts?: boolean;
  /** Written instructions already made (by the preparation step); without them the builder writes the chart's own. */
  readonly written?: WrittenInstructions;
  /** Colour letters of the written instructions. */
  readonly letters?: ReadonlyMap<number, string>;
  /** The labels under which the written instructions name each colour, by key. */
  readonly writtenColorLabels?: ReadonlyMap<number, string | readonly string[]>;
  /** A making-essentials document: without chart pages, they are printed after all when its words need them. */
  readonly includeMakingEssentials?: boolean;
  /** Materials essentials: each material spelled out under the key, on flowing materials pages. */
  readonly includeMaterialsEssentials?: boolean;
  /** Replaces the essentials note for a material whose amount cannot be worked out. */
  readonly amountsUnavailableNote?: string;
  /** Printed in place of the total amount when amounts are left out. */
  readonly amountsWithheldNote?: string;
  /** Corner-to-corner charts printed without written rows: notes on where rows start and corners turn. */
  readonly includeGraphGeometry?: boolean;
  /** Replaces the note that says the required chart pages were added. */
  readonly requiredChartsNote?: string;
  /** With making essentials: text earlier documents of the same file printed, which this one's rows leave out. */
  readonly alreadyPrintedNotes?: string;
  /** With making essentials: the bust shaping schedule was printed by another document of the same file. */
  readonly bustScheduleAlreadyPrinted?: boolean;
  readonly coverPicture?: RgbaPicture | null;
  /** Pages of earlier documents of the same file. */
  readonly pageOffset?: number;
  /** A buyer copy's plan: its mark goes into every page and, unless hidden, its "Licensed to" line. */
  readonly buyerMark?: BuyerMark | null;
  /** Sizes outlined over the chart (a chart of several sizes), and the legend's title ("Size lines" when absent). */
  readonly sizeLines?: readonly SizeLineInput[];
  readonly sizeLinesLabel?: string;
}

const MOSAIC = new Set(["mosaicOverlay", "mosaicInset"]);
export const REQUIRED_CHARTS_NOTE = "This written section refers to the chart. The required chart pages are included.";
const TEXT_TOP = 26;
const TEXT_BOTTOM = 22;

/**
 * Wraps the notice into at most two lines: a longer notice keeps its first
 * line and squeezes the rest into the second, cut with "…".
 */
export function wrapNoticeLines(text: string, fonts: PrintFontSet, width: number): string[] {
  const clean = text.replace(/\s+/g, " ").trim();
  if (clean === "" || !(width > 0)) return [];
  const lines = wrapText(fonts, "sans", NOTICE_LAYOUT.size, clean, width);
  if (lines.length <= NOTICE_LAYOUT.maxLines) return lines;
  return [lines[0], fitText(fonts, "sans", NOTICE_LAYOUT.size, lines.slice(1).join(" "), width)];
}

const validPicture = (p: RgbaPicture | null | undefined): RgbaPicture | null =>
  p && p.width > 0 && p.height > 0 && p.data.length === p.width * p.height * 4 ? p : null;

function withInfo(base: PrintInfo, overrides: Partial<PrintInfo> | undefined): PrintInfo {
  const set = Object.entries(overrides ?? {}).filter(([, v]) => v !== undefined && v !== null);
  return { ...base, ...Object.fromEntries(set) };
}

/**
 * The written rows (the caller's, else the chart's own) and the settings
 * the document prints with: a making-essentials document without chart
 * pages gets them after all when its rows are missing or its words (notes
 * or rows) send the maker to the chart.
 */
function writtenPart(
  request: PrintDocumentRequest,
  pattern: Pattern,
  notes: string,
  wording: InstructionWording,
): { written: WrittenInstructions; chartRequired: boolean; settings: PrintSettings } {
  const asked = request.settings.sections;
  // Rows beside making essentials leave out the garment notes this document or an earlier one prints.
  const printed = request.includeMakingEssentials
    ? {
        printedNotes: [asked.notes ? notes : "", request.alreadyPrintedNotes ?? ""].filter((t) => t !== "").join("\n"),
        bustScheduleAlreadyPrinted: request.bustScheduleAlreadyPrinted === true,
        abbreviationsPrinted: request.alreadyPrintedNotes ?? "",
      }
    : {};
  const written = asked.instructions
    ? (request.written ?? instructionsForPrint(pattern, { section: true, wording, ...printed }))
    : instructionsForPrint(pattern, { section: false });
  const chartRequired =
    request.includeMakingEssentials === true &&
    asked.instructions &&
    !asked.chart &&
    (written.state !== "included" || refersToChart(asked.notes ? notes : "") || refersToChart(written.text));
  const sections = chartRequired ? { ...asked, chart: true } : asked;
  // "The whole chart on a single page" is one page: filling pages, whose cell never shrinks below its smallest, gives way
  const fill = request.settings.sizing === "fitPage" ? { fillChartPages: false } : {};
  const settings = { ...request.settings, sections, ...fill };
  return { written, chartRequired, settings };
}

/**
 * What a making-essentials document without written rows prints in their
 * place: the chart's making lines not yet printed and, without the
 * materials pages, the tool, gauge and finished size.
 */
function essentialsInPlaceOfRows(
  request: PrintDocumentRequest,
  pattern: Pattern,
  info: PrintInfo,
  language: PrintLanguagePack,
  sections: PrintSettings["sections"],
): string[] {
  const earlier = request.alreadyPrintedNotes ?? "";
  const printedNotes = [sections.notes ? info.notes : "", earlier].filter((t) => t !== "").join("\n");
  const { wording } = language;
  const lines = makingEssentialsLines(
    {
      pattern,
      wording,
      algorithmWording: language.algorithmWording,
      bustScheduleAlreadyPrinted: request.bustScheduleAlreadyPrinted === true,
    },
    printedNotes,
  ).filter((line) => earlier === "" || !earlier.includes(line));
  if (sections.materials) return lines;
  const specs: [string, string][] = [
    [wording.specTool(info.tool), info.hookText],
    [wording.specGauge, info.gaugeText],
    [wording.specFinished, info.finishedText],
  ];
  return [...lines, ...specs.filter(([, value]) => value.trim() !== "").map(([label, value]) => `${label}: ${value}`)];
}

/**
 * The garment pieces a chart's no-stitch marks split it into: those of the
 * printed rows, else (the section is off) of the rows written for the
 * chart all the same. Refused or unwritable rows give none.
 */
function garmentPieces(
  request: PrintDocumentRequest,
  pattern: Pattern,
  written: WrittenInstructions,
  wording: InstructionWording,
): readonly WrittenPiece[] {
  const source =
    written.state === "off" ? (request.written ?? instructionsForPrint(pattern, { section: true, wording })) : written;
  return source.state === "included" ? (source.pieces ?? []) : [];
}

/**
 * Lays out one chart as a pattern document: page size and content box,
 * cover, notes, for each colourway its materials then its colour sheets,
 * the black-and-white sheets, the written instructions and the terms, with
 * the cross references between chart and instruction pages. Pure: the same
 * request gives the same document.
 */
export const buildPrintDocument = (request: PrintDocumentRequest): PrintDocument =>
  runSteps(printDocumentSteps(request));

/**
 * The same document built in slices on the calling thread: between slices
 * the interface draws and takes input, so a large chart's layout never
 * holds the thread for long; a fired signal stops it at the next pause
 * with `JobCancelled`.
 */
export const buildPrintDocumentInSlices = (
  request: PrintDocumentRequest,
  options: SliceOptions = {},
): Promise<PrintDocument> => runStepsInSlices(printDocumentSteps(request), options);

/** The words a document prints in: the request's, else the chart's own choice in English with "en-US" numbers. */
export function documentLanguage(request: PrintDocumentRequest, pattern: Pattern = request.pattern): PrintLanguagePack {
  return (
    request.language ?? printLanguagePack(translatePrintEnglish, "en-US", pattern, readPrintLanguageChoice(pattern))
  );
}

/** The builder's work in steps: it pauses between sections, between the rows of the written instructions and while drawing the chart's picture. */
export function* printDocumentSteps(request: PrintDocumentRequest): Steps<PrintDocument> {
  const { fonts } = request;
  const brand = request.brand ?? null;
  const colorways = expandColorways(request.pattern, request.settings.colorwayId);
  const pattern = colorways[0].pattern;
  const several = colorways.length > 1;
  const language = documentLanguage(request, pattern);
  const { wording } = language;
  const info = withInfo({ ...buildPrintInfo(pattern, language), ...brandTermsInfo(request.brandKit) }, request.info);
  const { written, chartRequired, settings } = writtenPart(request, pattern, info.notes, language.algorithmWording);
  const { width, height } = pageSize(settings);
  const margin = MARGINS[settings.margin];
  const brandHeight = brandHeaderHeight(brand);
  const noticeLines = wrapNoticeLines(request.noticeLine ?? "", fonts, width - 2 * margin);
  const noticeHeight = noticeLines.length > 0 ? noticeLines.length * NOTICE_LAYOUT.leading + NOTICE_LAYOUT.gap : 0;
  const buyerMark = planBuyerMarkForPrint(request.buyerMark, wording, fonts);
  const buyerMarkHeight = buyerMark && buyerMark.placement !== "hidden" ? BUYER_MARK_BAND : 0;
  const markOnTop = buyerMark?.placement === "top" ? buyerMarkHeight : 0;
  const content = {
    x: margin,
    y: margin + TEXT_TOP + markOnTop,
    w: width - 2 * margin,
    h: height - 2 * margin - TEXT_TOP - TEXT_BOTTOM - brandHeight - buyerMarkHeight - noticeHeight,
  };
  const mask = noStitchOf(pattern);
  const noStitch = mask ? { style: settings.noStitch, mask: mask.mask } : null;
  const essentials = request.includeMakingEssentials === true || request.includeMaterialsEssentials === true;
  const pieces = noStitch ? garmentPieces(request, pattern, written, language.algorithmWording) : [];
  const legendFor = (chart: Pattern): PrintLegend =>
    buildPrintLegend(chart, wording, {
      objects: request.objects,
      yarnLookup: request.yarnLookup,
      noStitchMask: noStitch?.mask,
      withAmounts: request.yarnAmounts !== false,
      estimate: request.estimate,
      letters: request.letters,
      essentials,
      totals: request.pattern.materialTotals ?? null,
      ...(request.writtenColorLabels ? { writtenLabels: request.writtenColorLabels } : {}),
    });
  const legend = legendFor(pattern);
  yield;
  const sections = settings.sections;
  const coverPicture = validPicture(request.coverPicture);

  const front: PrintPage[] = [];
  if (sections.cover) {
    front.push({
      kind: "cover",
      ...layoutCover({ content, fonts, info, wording, pattern, colorCount: legend.rows.length, brand, coverPicture }),
    });
  }
  const notesPages = (texts: readonly string[], mandatory: boolean): NotesPage[] =>
    chunkLines(wrapTexts(texts, fonts, content.w), linesPerPage(content.h)).map((lines, i) => ({
      kind: "notes",
      lines,
      continued: i > 0,
      ...(mandatory ? { mandatory } : {}),
    }));
  if (MOSAIC.has(pattern.craft)) front.push(...notesPages([wording.mosaicDisclosure, wording.mosaicConventions], true));
  if (sections.notes && info.notes.trim() !== "") front.push(...notesPages([info.notes], false));
  if (request.includeGraphGeometry && !request.includeMakingEssentials && sections.notes) {
    const geometry = c2cGeometryNotes(pattern, info.notes, language.algorithmWording);
    if (geometry.length > 0) front.push(...notesPages(geometry, false));
  }
  if (chartRequired) front.push(...notesPages([request.requiredChartsNote ?? REQUIRED_CHARTS_NOTE], true));
  const included = written.state === "included";
  if (request.includeMakingEssentials && !included) {
    const lines = essentialsInPlaceOfRows(request, pattern, info, language, settings.sections);
    if (lines.length > 0) front.push(...notesPages(lines, false));
  }
  yield;

  const hasGrid = pattern.grid.cols > 0 && pattern.grid.rows > 0;
  const sizeLines = request.sizeLines && request.sizeLines.length > 0 ? buildSizeLineGeometry(request.sizeLines) : null;
  const layout = hasGrid
    ? layoutChart({
        pattern,
        settings,
        fonts,
        content,
        pageWidth: width,
        pageHeight: height,
        legend,
        withRefs: bwSheetsWanted(settings) || included,
        pieceCount: pieces.length,
        ...(sizeLines ? { sizeLines: request.sizeLines, sizeLinesLabel: request.sizeLinesLabel } : {}),
      })
    : null;
  const body: PrintPage[] = [];
  for (const [i, cw] of colorways.entries()) {
    const own = i === 0 ? legend : legendFor(cw.pattern);
    const name = several ? cw.colorway.name : undefined;
    if (sections.materials) {
      const pages = layoutMaterialsPages({
        content,
        legend: own,
        wording,
        fonts,
        info,
        pattern: cw.pattern,
        noStitchStyle: settings.noStitch,
        hasNoStitchRecord: noStitch !== null,
        pieces,
        essentials,
        withAmounts: request.yarnAmounts !== false,
        amountsUnavailableNote: request.amountsUnavailableNote,
        amountsWithheldNote: request.amountsWithheldNote,
      });
      body.push(
        ...pages.map((p) => ({
          ...p,
          ...(name !== undefined ? { colorwayName: name } : {}),
          ...(i > 0 ? { legendOverride: own } : {}),
        })),
      );
    }
    if (sections.chart && layout) {
      body.push(
        ...colourSheets({
          pattern: cw.pattern,
          layout,
          info,
          wording,
          colorwayName: name,
          legendOverride: i > 0 ? own : undefined,
          mandatory: chartRequired,
        }),
      );
    }
    yield;
  }
  if (sections.chart && layout && bwSheetsWanted(settings)) body.push(...symbolSheets(pattern, layout, info, wording));
  if (included) {
    const blocks = yield* cachedInstructionBlockSteps(written, fonts, wording, content.w);
    const lede = instructionsLede(pattern, wording, info, fonts, content.w, language.algorithmWording);
    body.push(...layoutInstructionPages({ written, blocks, content, wording, info, legend, lede }));
  } else if (written.state === "refused") {
    body.push(refusedInstructionsPage(written.refused ?? "comingSoon", content, fonts, wording, info));
  }
  if (sections.terms) body.push(...layoutTermsPages({ info, wording, fonts, content }));
  yield;

  const rounds = included && written.rows.some((row) => row.round === true);
  const pages = linkPageReferences([...front, ...body], wording, request.pageOffset ?? 0, rounds);
  const chartMode = layout?.chartMode ?? settings.mode;
  const bwPrinted = pages.some(
    (p) => p.kind === "chart" && (p as ChartPage).style === "symbols" && chartMode !== "symbols",
  );
  const picture = yield* chartPreviewSteps(pattern, 600, noStitch);
  return {
    width,
    height,
    margin,
    content,
    pages,
    ...(request.pageOffset ? { pageOffset: request.pageOffset } : {}),
    info,
    wording,
    settings,
    chartMode,
    keyMode: chartMode === "blocks" && bwPrinted ? "symbols" : chartMode,
    brand,
    brandHeight,
    buyerMark,
    buyerMarkHeight,
    coverPicture,
    noticeLines,
    noticeHeight,
    headName:
      info.designer.trim() !== "" ? info.designer.trim() : brand?.scope === "every" ? brand.businessName.trim() : "",
    pattern,
    fonts,
    rowsBottomUp: layout?.rowsBottomUp ?? true,
    colsRightToLeft: layout?.colsRightToLeft ?? false,
    noStitch,
    legend,
    objects: request.objects ?? {},
    picture,
    instructions: written.state,
    instructionSections: included ? instructionSections(written.rows, wording) : [],
    ...(included && written.pieces ? { pieces: written.pieces } : pieces.length >= 2 ? { pieces } : {}),
    ...(layout ? { pagination: layout.pagination, chart: layout.chart } : {}),
    ...(sizeLines ? { sizeLines, sizeLinesLabel: request.sizeLinesLabel ?? SIZE_LINES_TITLE } : {}),
  };
}
