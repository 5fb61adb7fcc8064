import type { Craft } from "../../base/vocabulary";
import { craftTool, type CraftTool } from "../../document";
import type { ChartMode, NoStitchStyle } from "../settings/print-settings";

/** The catalogue: a key and its values to the text in the document's language. */
export type PrintTranslate = (key: string, values?: Readonly<Record<string, string | number>>) => string;

export type Corner = "topLeft" | "topRight" | "bottomLeft" | "bottomRight";
export type MaterialKind = "thread" | "yarn" | "cells";

/** The chart's facts the wording depends on; a document drawn without a chart passes null. */
export interface WordingChart {
  readonly craft: Craft;
  readonly instructions: { readonly terms: "US" | "UK" };
}

/** Every text a printed pattern document shows, in one language. Immutable once built. */
export interface PrintWording {
  readonly pageOf: (page: number, total: number) => string;
  readonly chartTitle: string;
  readonly chartSheet: (sheet: number, total: number) => string;
  readonly compactChartLabel: (chart: string, rows: string, cols: string) => string;
  readonly rowsRange: (first: number, last: number) => string;
  readonly colsRange: (first: number, last: number) => string;
  readonly chartTag: (style: string, sheet: number, total: number) => string;
  readonly colorwayHeading: (title: string, colorway: string) => string;
  readonly chartStyleBlocks: string;
  readonly chartStyleSymbols: string;
  readonly chartStyleBoth: string;
  readonly chartLedeFull: (size: string, cell: string) => string;
  readonly chartLedeSheet: (range: string, cell: string) => string;
  readonly chartStartAt: (corner: Corner) => string;
  readonly overlapNote: string;
  readonly startHere: string;
  readonly constructionLabel: (key: unknown) => string;
  readonly bwSheetRef: (first: number, last: number) => string;
  readonly writtenRowsRef: (first: number, last: number) => string;
  readonly rowsOnPageRef: (first: number, last: number, page: number) => string;
  /** The rounds of a neighbouring page worked in the round, already worded ("Rnd 5–Rnd 40"), and its page. */
  readonly roundsOnPageRef: (rounds: string, page: number) => string;
  readonly piecesOnPageRef: (first: string, last: string, page: number) => string;
  readonly verifiedOnPage: (checked: number, total: number) => string;
  readonly previewCaption: string;
  readonly byDesigner: (name: string) => string;
  readonly licensedTo: (name: string, order?: string) => string;

  readonly notesTitle: string;
  readonly notesContinued: string;
  readonly colorKeyTitle: string;
  readonly colorKeyContinued: string;
  readonly materialsTitle: string;
  readonly materialsContinued: string;
  readonly instructionsTitle: string;
  readonly instructionsContinued: string;
  readonly termsTitle: string;
  readonly termsContinued: string;
  readonly piecesTitle: string;

  readonly colSymbol: string;
  readonly colKey: string;
  readonly colColor: string;
  readonly colYarn: string;
  readonly colThread: string;
  readonly colCode: string;
  readonly colSkeins: string;
  readonly colSkeinsNoted: string;
  readonly colEstimate: string;
  readonly colLot: string;
  readonly colFractional: string;
  readonly colBackstitch: string;

  readonly formatNumber: (n: number) => string;
  readonly fractionalCell: (quarters: number) => string;
  readonly backstitchCell: (length: number) => string;
  readonly skeins: (n: number) => string;
  readonly yards: (x: number) => string;
  readonly meters: (x: number) => string;
  readonly yardsFine: (x: number) => string;
  readonly metersFine: (x: number) => string;
  readonly flossSmallAmount: (metric: boolean) => string;
  readonly strands: (n: number) => string;
  readonly totalAmount: (amounts: string) => string;
  readonly noStitchCount: (n: number) => string;
  readonly diagonalRows: (n: number) => string;
  readonly pieceStitches: (first: number, last: number) => string;
  readonly emptyCells: (n: number) => string;
  readonly itemCode: (code: string) => string;
  /** A recorded dye lot, as the materials essentials list it. */
  readonly lotNumber: (lot: string) => string;
  /** Why a material has no amount: measure it in a swatch. */
  readonly amountUnavailable: string;

  readonly materialsTag: (material: MaterialKind, tool: CraftTool | null, gauge: boolean) => string;
  readonly materialsLede: (material: MaterialKind, detail: string, colors: number) => string;
  readonly countsFromChart: (cellNoun: string) => string;
  readonly estimateNote: (waste: number) => string;
  readonly skeinNote: (cell: string, perCell: string, perSkein: string, waste: number) => string;
  readonly lotNote: string;
  readonly approximateNote: string;
  readonly approximateColorsNote: string;
  readonly unknownColor: string;
  readonly noLongerMade: string;
  readonly anyYarn: (weight?: number | null) => string;
  readonly yarnWeight: (n: number) => string;
  readonly invalidStrands: string;
  readonly crossScope: string;
  readonly filetScope: string;
  readonly filetYarn: string;
  readonly fractionalNote: string;
  readonly backstitchNote: string;

  readonly crossFabricSetup: (count: number, evenCount: number) => string;
  readonly crossFabricCut: (width: number, height: number, allowance: number, unit: "cm" | "in") => string;
  readonly crossFabricUnavailable: string;
  readonly crossMakingNotes: string;

  readonly instructionsLede: (cell: string) => string;
  readonly rowOrderAlternating: string;
  readonly rowOrderLeftToRight: string;
  readonly rowOrderRightToLeft: string;
  readonly sectionIncrease: string;
  readonly sectionDecrease: string;
  readonly sectionShaping: string;
  readonly sectionHeading: (label: string, first: number, last: number) => string;
  readonly sectionHeadingContinued: (label: string, first: number, last: number) => string;
  readonly pieceHeadingContinued: (heading: string) => string;
  readonly termsTag: (terms: string) => string;
  readonly mosaicDisclosure: string;
  readonly mosaicConventions: string;
  readonly noStitchRefused: (reason: string) => string;

  readonly specTool: (tool: CraftTool) => string;
  readonly specYarn: string;
  readonly specSize: string;
  readonly specFinished: string;
  readonly specGauge: string;
  readonly specColors: string;
  readonly specStitches: string;
  readonly specNotions: string;
  readonly specRows: string;
  readonly termsPattern: string;
  readonly termsDesigner: string;
  readonly termsPatternNumber: string;
  readonly termsVersion: string;
  readonly termsShop: string;

  readonly noStitchKey: string;
  readonly noStitchChip: string;
  readonly noStitchNote: (style: NoStitchStyle) => string;
}

const QUARTERS = ["", "¼", "½", "¾"];
const REFUSALS = new Set(["c2cHole", "inTheRound", "sideToSide"]);
const WEIGHTS = 8;

function numberFormat(locale: string, options: Intl.NumberFormatOptions = {}): Intl.NumberFormat {
  try {
    return new Intl.NumberFormat(locale, options);
  } catch {
    return new Intl.NumberFormat("en-US", options);
  }
}

/** The wording's label of a chart style. */
export function chartStyleLabel(wording: PrintWording, mode: ChartMode | string): string {
  if (mode === "blocks") return wording.chartStyleBlocks;
  if (mode === "symbols") return wording.chartStyleSymbols;
  return wording.chartStyleBoth;
}

/**
 * The wording of one document: every member read from the catalogue through
 * `translate`, numbers in the locale's format; the chart decides the gauge
 * label and the craft's noun for empty cells.
 */
export function buildPrintWording(translate: PrintTranslate, locale: string, chart: WordingChart | null): PrintWording {
  const t = translate;
  const plain = numberFormat(locale);
  const whole = numberFormat(locale, { maximumFractionDigits: 0 });
  const oneDecimal = numberFormat(locale, { maximumFractionDigits: 1 });
  const twoDecimals = numberFormat(locale, { maximumFractionDigits: 2 });
  const num = (n: number) => plain.format(n);
  const range = (
    one: string,
    many: string,
    first: number,
    last: number,
    extra: Record<string, string | number> = {},
  ) =>
    first === last
      ? t(one, { first: num(first), page: num(first), ...extra })
      : t(many, { first: num(first), last: num(last), ...extra });
  const weightWord = (n: number) => t("photo.yarn.weightWordN", { word: t(`newPattern.weightWord.${n}`), n: num(n) });
  const isWeight = (n: unknown): n is number => Number.isInteger(n) && (n as number) >= 0 && (n as number) < WEIGHTS;

  /** The craft's own pieces (drills) as a materials heading. */
  const piecesWord = () => upperFirst(t(`noun.cellsPlural.${chart?.craft ?? "graphghan"}`), locale);

  let specGauge = t("print.doc.spec.gauge");
  if (chart?.craft === "crossStitch") specGauge = t("print.doc.spec.fabric");
  else if (chart && craftTool(chart.craft) === "hook" && chart.instructions.terms === "UK")
    specGauge = t("print.doc.spec.gauge.UK");

  return Object.freeze({
    pageOf: (page, total) => t("print.doc.pageOf", { page: num(page), total: num(total) }),
    chartTitle: t("print.doc.chart"),
    chartSheet: (sheet, total) => t("print.doc.chartSheet", { sheet: num(sheet), total: num(total) }),
    compactChartLabel: (chartLabel, rows, cols) => t("print.doc.compactChartLabel", { chart: chartLabel, rows, cols }),
    rowsRange: (first, last) => range("print.doc.row", "print.doc.rows", first, last),
    colsRange: (first, last) => range("print.doc.col", "print.doc.cols", first, last),
    chartTag: (style, sheet, total) => t("print.doc.chartTag", { style, sheet: num(sheet), total: num(total) }),
    colorwayHeading: (title, colorway) => t("print.doc.colorwayHeading", { title, colorway }),
    chartStyleBlocks: t("print.doc.chartStyle.blocks"),
    chartStyleSymbols: t("print.doc.chartStyle.symbols"),
    chartStyleBoth: t("print.doc.chartStyle.both"),
    chartLedeFull: (size, cell) => t("print.doc.chartLede.full", { size, cell }),
    chartLedeSheet: (rangeText, cell) => t("print.doc.chartLede.sheet", { range: rangeText, cell }),
    chartStartAt: (corner) => t("print.doc.chartStartAt", { corner: t(`corner.${corner}`) }),
    overlapNote: t("print.doc.overlapNote"),
    startHere: t("print.doc.startHere"),
    constructionLabel: (key) => (typeof key === "string" ? t(key) : ""),
    bwSheetRef: (first, last) => range("print.doc.ref.bw.one", "print.doc.ref.bw.many", first, last),
    writtenRowsRef: (first, last) => range("print.doc.ref.rows.one", "print.doc.ref.rows.many", first, last),
    rowsOnPageRef: (first, last, page) =>
      first === last
        ? t("print.doc.ref.rowsOn.one", { row: num(first), page: num(page) })
        : t("print.doc.ref.rowsOn.many", { first: num(first), last: num(last), page: num(page) }),
    roundsOnPageRef: (rounds, page) => t("print.doc.ref.roundsOn", { rounds, page: num(page) }),
    piecesOnPageRef: (first, last, page) =>
      first === last
        ? t("print.doc.ref.piecesOn.one", { tag: first, page: num(page) })
        : t("print.doc.ref.piecesOn.many", { first, last, page: num(page) }),
    verifiedOnPage: (checked, total) => t("print.doc.verifiedOnPage", { checked: num(checked), total }),
    previewCaption: t("print.doc.previewCaption"),
    byDesigner: (name) => t("print.doc.by", { name }),
    licensedTo: (name, order) =>
      order ? t("print.doc.licensedTo", { name, order }) : t("print.doc.licensedToNoOrder", { name }),

    notesTitle: t("print.doc.notes"),
    notesContinued: t("print.doc.notesContinued"),
    colorKeyTitle: t("print.doc.colorKey"),
    colorKeyContinued: t("print.doc.colorKeyContinued"),
    materialsTitle: t("print.doc.materials"),
    materialsContinued: t("print.doc.materialsContinued"),
    instructionsTitle: t("print.doc.instructions"),
    instructionsContinued: t("print.doc.instructionsContinued"),
    termsTitle: t("print.doc.terms"),
    termsContinued: t("print.doc.termsContinued"),
    piecesTitle: t("print.doc.pieces"),

    colSymbol: t("print.doc.col.symbol"),
    colKey: t("print.doc.col.key"),
    colColor: t("print.doc.col.color"),
    colYarn: t("print.doc.col.yarn"),
    colThread: t("print.doc.col.thread"),
    colCode: t("print.doc.col.code"),
    colSkeins: t("print.doc.col.skeins"),
    colSkeinsNoted: t("print.doc.col.skeins.noted"),
    colEstimate: t("print.doc.col.estimate"),
    colLot: t("print.doc.col.lot"),
    colFractional: t("print.doc.col.fractional"),
    colBackstitch: t("print.doc.col.backstitch"),

    formatNumber: num,
    fractionalCell: (quarters) => {
      const q = Math.round(quarters);
      if (!(q > 0)) return "";
      const wholes = Math.floor(q / 4);
      const rest = QUARTERS[q % 4];
      if (wholes === 0) return rest;
      return rest ? `${whole.format(wholes)} ${rest}` : whole.format(wholes);
    },
    backstitchCell: (length) => (length > 0 ? oneDecimal.format(Math.round(length * 10) / 10) : ""),
    skeins: (n) => t("print.doc.skeins", { count: n }),
    yards: (x) => t("print.doc.yards", { count: whole.format(Math.ceil(x)) }),
    meters: (x) => t("print.doc.meters", { count: whole.format(Math.ceil(x)) }),
    yardsFine: (x) => t("print.doc.yardsFine", { amount: twoDecimals.format(Math.round(x * 100) / 100) }),
    metersFine: (x) => t("print.doc.metersFine", { amount: twoDecimals.format(Math.round(x * 100) / 100) }),
    flossSmallAmount: (metric) => t(metric ? "print.doc.lessThanM" : "print.doc.lessThanYd"),
    strands: (n) => t("print.doc.strands", { count: n }),
    totalAmount: (amounts) => t("print.doc.totalAmount", { amounts }),
    noStitchCount: (n) => t("print.doc.noStitch.count", { count: n }),
    diagonalRows: (n) => t("print.doc.diagonalRows", { count: n }),
    pieceStitches: (first, last) =>
      first === last
        ? t("print.doc.piece.sts", { count: first })
        : t("print.doc.piece.stsChange", { first: num(first), last: num(last) }),
    emptyCells: (n) =>
      t("print.doc.emptyCells", { count: n, cells: t(`noun.cells.${chart?.craft ?? "graphghan"}`, { count: n }) }),
    itemCode: (code) => t("print.doc.itemCode", { code }),
    lotNumber: (lot) => t("print.doc.lotNumber", { lot }),
    amountUnavailable: t("print.doc.amountUnavailable"),

    materialsTag: (material, tool, gauge) =>
      [
        material === "cells" ? piecesWord() : t(material === "thread" ? "print.doc.col.thread" : "print.doc.col.yarn"),
        tool ? t(`print.doc.materialsTag.tool.${tool}`) : "",
        gauge ? t("print.doc.materialsTag.gauge") : "",
      ]
        .filter((part) => part !== "")
        .join(" · "),
    // The pieces' crafts record no thread or yarn detail to lead with.
    materialsLede: (material, detail, colors) =>
      detail.trim() === "" || material === "cells"
        ? ""
        : t(`print.doc.materialsLede.${material}`, { detail: detail.trim(), colors }),
    countsFromChart: (cellNoun) => t("print.doc.countsFromChart", { cell: upperFirst(cellNoun, locale) }),
    estimateNote: (waste) => t("print.doc.estimateNote", { waste: num(waste) }),
    skeinNote: (cell, perCell, perSkein, waste) =>
      t("print.doc.skeinNote", { cell, perCell, perSkein, waste: num(waste) }),
    lotNote: t("print.doc.lotNote"),
    approximateNote: t("print.doc.approximate"),
    approximateColorsNote: t("print.doc.approximateColors"),
    unknownColor: t("print.doc.unknownColor"),
    noLongerMade: t("print.doc.noLongerMade"),
    anyYarn: (weight) =>
      isWeight(weight) ? t("print.doc.anyYarn", { weight: weightWord(weight) }) : t("print.doc.anyYarn.plain"),
    yarnWeight: (n) => t(`yarnWeight.${n}`),
    invalidStrands: t("print.doc.invalidStrands"),
    crossScope: t("print.doc.crossScope"),
    filetScope: t("print.doc.filetScope"),
    filetYarn: t("print.doc.filetYarn"),
    fractionalNote: t("print.doc.fractionalNote"),
    backstitchNote: t("print.doc.backstitchNote"),

    crossFabricSetup: (count, evenCount) =>
      t("print.doc.crossFabricSetup", { count: num(count), evenCount: num(evenCount) }),
    crossFabricCut: (width, height, allowance, unit) =>
      t("print.doc.crossFabricCut", {
        width: num(width),
        height: num(height),
        allowance: num(allowance),
        unit: t(`unit.${unit}`),
      }),
    crossFabricUnavailable: t("print.doc.crossFabricUnavailable"),
    crossMakingNotes: t("print.doc.crossMakingNotes"),

    instructionsLede: (cell) => t("print.doc.instructionsLede", { cell }),
    rowOrderAlternating: t("print.doc.rowOrder.alternating"),
    rowOrderLeftToRight: t("print.doc.rowOrder.leftToRight"),
    rowOrderRightToLeft: t("print.doc.rowOrder.rightToLeft"),
    sectionIncrease: t("print.doc.section.increase"),
    sectionDecrease: t("print.doc.section.decrease"),
    sectionShaping: t("print.doc.section.shaping"),
    sectionHeading: (label, first, last) =>
      range("print.doc.sectionHeading.one", "print.doc.sectionHeading.many", first, last, { label }),
    sectionHeadingContinued: (label, first, last) =>
      range("print.doc.sectionHeading.one.continued", "print.doc.sectionHeading.many.continued", first, last, {
        label,
      }),
    pieceHeadingContinued: (heading) => t("print.doc.pieceHeadingContinued", { heading }),
    termsTag: (terms) => t("print.doc.termsTag", { terms }),
    mosaicDisclosure: t("print.doc.mosaicDisclosure"),
    mosaicConventions: t("print.doc.mosaicConventions"),
    noStitchRefused: (reason) => t(`print.doc.noStitch.refused.${REFUSALS.has(reason) ? reason : "comingSoon"}`),

    specTool: (tool) => t(`print.doc.spec.tool.${tool}`),
    specYarn: t("print.doc.spec.yarn"),
    specSize: t("print.doc.spec.size"),
    specFinished: t("print.doc.spec.finished"),
    specGauge,
    specColors: t("print.doc.spec.colors"),
    specStitches: t("print.doc.spec.total"),
    specNotions: t("print.doc.spec.notions"),
    specRows: t("print.doc.spec.rows"),
    termsPattern: t("print.doc.terms.pattern"),
    termsDesigner: t("print.doc.terms.designer"),
    termsPatternNumber: t("print.doc.terms.number"),
    termsVersion: t("print.doc.terms.version"),
    termsShop: t("print.doc.terms.shop"),

    noStitchKey: t("print.doc.noStitch.key"),
    noStitchChip: t("print.doc.noStitch.chip"),
    noStitchNote: (style) => t(style === "blank" ? "print.doc.noStitch.note.blank" : "print.doc.noStitch.note.shaded"),
  } satisfies PrintWording);
}

/** The text with its first character upper-cased in the locale (without one when none is given or it cannot be read). */
export function upperFirst(text: string, locale?: string): string {
  const [first = ""] = text;
  let upper: string;
  try {
    upper = locale ? first.toLocaleUpperCase(locale) : first.toUpperCase();
  } catch {
    upper = first.toUpperCase();
  }
  return upper + text.slice(first.length);
}
