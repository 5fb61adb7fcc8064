// The print preparation of a garment: in its own size, or graded into the
// sizes the user asked for. It checks the pieces, grades one size at a
// time, decides whether complete written rows can be printed, paints the
// garment's cover picture and lays out the documents. The preparation
// worker runs it; without workers it runs on the interface thread and
// yields between its steps.
import type { RgbaPicture } from "../../base/services/types";
import { readBackstitch, readFractional, type PaletteEntry, type Pattern, type YarnInfo } from "../../document";
import { buildGarmentScene, piecePicture, pieceRecordOf, pieceSetOf } from "../../garments";
import {
  coverPictureSize,
  drawGarmentScene,
  garmentSceneAspect,
  PRINT_COVER,
  type PieceChart,
} from "../../video/garment";
import { buildPrintDocument } from "../builder/build-document";
import { yieldToInterface } from "../core/cancel";
import { PrintPrepareError, throwIfPrintCancelled, WORKSHEET_SIZES_UNAVAILABLE } from "./errors";
import { printFontSetFromBytes, type PrintFontSet } from "../fonts/print-fonts";
import { buildGarmentDocuments, type GarmentBuilderInput } from "../garment/documents";
import { materialIdentity } from "../garment/materials";
import { checkOtherSizes, type OtherSizesSource, type SizeIssue } from "../garment/other-sizes";
import { field, pieceQuantity, recordOf } from "../garment/pieces";
import { checkSavedGarment } from "../garment/saved-check";
import { garmentSheetText } from "../garment/sheet";
import type { YarnLookup } from "../legend/types";
import { makePrintTranslator, type PrintLanguageChoice } from "../languages/languages";
import { printLanguagePack } from "../languages/pack";
import type { PrintDocument } from "../pages/document";
import { hasWrittenInstructions } from "../pages/written/export-choice";
import { instructionsForPrint } from "../pages/written/for-print";
import type { WrittenInstructions } from "../pages/written/types";
import { noSections, type PrintSettings } from "../settings/print-settings";
import type { SizeIssue as SizeSetIssue } from "../sizes/blocks";
import { composeGarmentSizes } from "../sizes/garment-sizes";
import {
  buildOwnDesignSizes,
  checkOwnDesignBudget,
  composeOwnDesignSizes,
  type OwnDesignSize,
  type OwnDesignSizes,
} from "../sizes/own-design";
import { checkWorksheetBudget, layerPieceBudget, type ChartSizingExtension } from "../sizes/worksheet";
import {
  GRADING_LIMITS,
  GradingBudgetError,
  gradeGarmentSizes,
  gradingBudgetFor,
  type GradedSize,
} from "../sizes/grading";
import { printMessages } from "../wording/format";
import { PRINT_TEXT_EN } from "../wording/text.en";
import type { PrintTranslate } from "../wording/wording";
import type { FontKey } from "../core/target";

/** The four print fonts as their files' bytes. */
export type PrintFontBytes = Readonly<Record<FontKey, Uint8Array>>;

/** A library yarn named by a palette entry: whether the line is discontinued and whether its code is a shop item. */
export interface YarnFact {
  readonly lineId: string;
  readonly colorCode: string;
  readonly discontinued: boolean;
  readonly itemCode: boolean;
}

/** The builder options the dialog has already worked out for every chart of the print. */
export type PrintInputOptions = Omit<
  Partial<GarmentBuilderInput>,
  "pattern" | "settings" | "fonts" | "language" | "objects" | "yarnLookup" | "coverPicture" | "written"
>;

type WithoutSource<S> = S extends unknown ? Omit<S, "source"> : never;

/** A chart's own size set as it is sent: the chart it was made from is the request's first piece. */
export type SentSizeSet = WithoutSource<OwnDesignSizes>;

/** The sizes one chart is printed in: those of its size worksheet, or of its own size set. */
export type PrintChartSizes =
  | { readonly worksheet: ChartSizingExtension }
  | { readonly worksheet?: undefined; readonly blank?: SentSizeSet };

/** What the print dialog sends to prepare a garment's documents, or one chart's in several sizes. */
export interface PrintPrepareRequest {
  /** Every garment piece in garment order; null for a piece whose chart could not be read. */
  readonly pieces: readonly (Pattern | null)[];
  readonly pieceNames: readonly string[];
  /** The tab's name: the title of the documents. */
  readonly title: string;
  /** Absent for garments. */
  readonly charts?: PrintChartSizes;
  readonly settings: PrintSettings;
  readonly fontBytes: PrintFontBytes;
  /** The interface's English texts, key to text; the print's own texts fill in what it lacks. */
  readonly strings: Readonly<Record<string, string>>;
  /** The web view's language tag. */
  readonly locale: string;
  readonly choice: PrintLanguageChoice;
  readonly inputOptions: PrintInputOptions;
  /** A cover picture given by the dialog; the garment's own is painted here when `renderGarmentCover` is set. */
  readonly coverPicture: RgbaPicture | null;
  readonly renderGarmentCover: boolean;
  /** A making note in the chosen language (a missing making method). */
  readonly makingNotes?: string;
  /** Add the measurement sheet of the current draft. */
  readonly includeCurrentMakingNotes: boolean;
  /** Present only when other sizes are asked for. */
  readonly requestedSizes?: readonly string[];
  /** A garment printed as one piece: its id, and its bust companion's when essentials are included. */
  readonly pieceIds?: readonly string[];
  readonly yarnLookup: {
    readonly facts: readonly YarnFact[];
    readonly lots: readonly { readonly entry: PaletteEntry; readonly lot: string }[];
  };
}

export interface PrintPrepareProgress {
  readonly phase: "checking" | "drafting" | "layout";
  readonly done: number;
  readonly total: number;
  /** While drafting: the size's id, or its label for a chart's own sizes. */
  readonly size?: string;
}

/** A size or piece left out: a garment's, or a size of a chart's own set. */
export type LeftOut = SizeIssue | SizeSetIssue;

/** Whether the garment can be printed in other sizes, as the dialog shows it. */
export interface GarmentCapability {
  readonly available: boolean;
  readonly sizes: readonly string[];
  readonly currentSize?: string;
  readonly garmentId?: string;
  readonly reason?: SizeIssue;
}

export interface PrintPrepareResult {
  /** In print order; empty when nothing may be printed. */
  readonly documents: readonly PrintDocument[];
  /** The first made size's stitch count, for one chart printed in its sizes. */
  readonly chartGrid?: { readonly cols: number; readonly rows: number };
  /** Null when no sizes were asked for. */
  readonly multisize: { readonly sizes: readonly string[]; readonly excluded: readonly LeftOut[] } | null;
  /** Complete written rows can be printed for every chart. */
  readonly writtenAvailable: boolean;
  readonly capability: GarmentCapability;
  /** The saved pieces still match a verified draft. */
  readonly currentEssentialsAvailable: boolean;
}

export interface PreparePrintOptions {
  readonly signal?: AbortSignal;
  readonly onProgress?: (progress: PrintPrepareProgress) => void;
}

/** The catalogue translator of a request: its texts over the print's own English texts. */
export const requestTranslator = (request: Pick<PrintPrepareRequest, "strings" | "locale">): PrintTranslate =>
  printMessages({ ...PRINT_TEXT_EN, ...request.strings }, request.locale);

/**
 * Throws `GradingBudgetError` when a garment's print of other sizes starts
 * from more chart cells than one preparation may grade (one chart's sizes
 * have budgets of their own); unreadable pieces are left to the preparation
 * to report.
 */
export function precheckGradingBudget(
  request: Pick<PrintPrepareRequest, "pieces" | "requestedSizes" | "charts">,
): void {
  if (!request.requestedSizes || request.charts) return;
  let cells = 0;
  for (const piece of request.pieces) {
    if (!piece) continue;
    cells += piece.grid.cols * piece.grid.rows;
    if (cells > GRADING_LIMITS.cells) throw new GradingBudgetError();
  }
}

/** The sent size set made whole again with the chart it belongs to. */
const sizeSetOf = (sent: SentSizeSet | undefined, chart: Pattern): OwnDesignSizes | undefined =>
  sent?.available ? { ...sent, source: chart } : sent;

/**
 * Every budget a preparation can be refused by before it starts: the
 * grading of a garment's sizes, the layers and sizes of a worksheet, or the
 * sizes of a chart's own size set. Throws `GradingBudgetError`.
 */
export function precheckPreparation(request: PrintPrepareRequest): void {
  precheckGradingBudget(request);
  const charts = request.charts;
  if (!charts) return;
  const requested = request.requestedSizes ?? [];
  const readable = request.pieces.filter((piece) => piece !== null);
  if (charts.worksheet) {
    for (const piece of readable) layerPieceBudget(piece, charts.worksheet.layerPieces);
    checkWorksheetBudget(readable, charts.worksheet, requested);
    return;
  }
  const [first] = request.pieces;
  const sizes = first ? sizeSetOf(charts.blank, first) : undefined;
  if (sizes) checkOwnDesignBudget(sizes, requested);
}

const pieceIdOf = (chart: Pattern): string => String(field(recordOf(chart) ?? {}, "pieceId") ?? "");

/** The capability without the charts grading starts from, so that it can be sent. */
const capabilityOf = (source: OtherSizesSource): GarmentCapability =>
  source.available
    ? { available: true, sizes: [...source.sizes], currentSize: source.currentSize, garmentId: source.garmentId }
    : { available: false, sizes: [], reason: source.reason };

function yarnLookupOf(request: PrintPrepareRequest): YarnLookup {
  const { facts, lots } = request.yarnLookup;
  const byYarn = new Map(facts.map((fact) => [`${fact.lineId}\u0000${fact.colorCode}`, fact]));
  const factOf = (yarn: YarnInfo) => byYarn.get(`${yarn.lineId ?? ""}\u0000${yarn.colorCode ?? ""}`);
  const lotByMaterial = new Map(lots.map(({ entry, lot }) => [materialIdentity(entry), lot]));
  return {
    isDiscontinued: (yarn) => factOf(yarn)?.discontinued === true,
    isItemCode: (yarn) => factOf(yarn)?.itemCode === true,
    ...(lots.length > 0 ? { lotOf: (entry: PaletteEntry) => lotByMaterial.get(materialIdentity(entry)) ?? "" } : {}),
  };
}

/**
 * The garment's cover picture: both views fitted into 1,400 pixels on the
 * longer side when the scene has a back, else the front; none when the
 * garment cannot be pictured.
 */
export function garmentCoverPicture(pieces: readonly Pattern[]): RgbaPicture | null {
  try {
    const record = pieceRecordOf(pieces[0]);
    if (!record) return null;
    const set = pieceSetOf(record);
    const pictures = new Map<string, PieceChart>();
    for (const chart of pieces) {
      const own = pieceRecordOf(chart);
      if (!own || pieceSetOf(own).key !== set.key) continue;
      const picture = piecePicture(chart);
      if (picture && !pictures.has(picture.pieceId)) pictures.set(picture.pieceId, picture);
    }
    const built = buildGarmentScene(set, pictures);
    if (!built) return null;
    const view = built.scene.placements.back.length > 0 ? "both" : "front";
    const { width, height } = coverPictureSize(garmentSceneAspect(built.scene, view));
    const picture = { width, height, data: new Uint8ClampedArray(width * height * 4) };
    drawGarmentScene(picture, built.scene, view, { margin: PRINT_COVER.margin });
    return picture;
  } catch {
    return null;
  }
}

/** Every chart of a made size that is printed: each piece, then its bust companion. */
const sizeCharts = (size: GradedSize, wanted: (chart: Pattern) => boolean): Pattern[] =>
  size.patterns.pieces.flatMap(({ pattern, bust }) => (bust ? [pattern, bust.pattern] : [pattern])).filter(wanted);

/** Written packages (the pattern and both): every section on, the chart either way. */
const writtenPackage = ({ sections }: PrintSettings) =>
  sections.cover && sections.notes && sections.materials && sections.instructions && sections.terms;

/** What preparing one chart's sizes shares with the rest of the run. */
interface ChartSizesRun {
  /** Yields to the interface, then checks for a cancel. */
  readonly step: () => Promise<void>;
  readonly options: PreparePrintOptions;
  readonly inputFor: (pattern: Pattern) => GarmentBuilderInput;
  readonly printed: PrintTranslate;
}

/** One chart printed in the asked sizes of its own size set, made one size at a time. */
async function prepareOwnDesign(
  request: PrintPrepareRequest,
  source: Pattern,
  sent: SentSizeSet | undefined,
  run: ChartSizesRun,
): Promise<PrintPrepareResult> {
  const { signal, onProgress } = run.options;
  const requested = request.requestedSizes ?? [];
  const set = sizeSetOf(sent, source);
  if (set) checkOwnDesignBudget(set, requested);
  const sizes = set?.available ? set.sizes.filter((size) => requested.includes(size.id)) : [];
  let made: OwnDesignSize[] = [];
  let excluded: SizeSetIssue[] = [];
  for (const [n, size] of sizes.entries()) {
    throwIfPrintCancelled(signal);
    onProgress?.({ phase: "drafting", done: n + 1, total: sizes.length, size: size.label });
    await run.step();
    // Sizes exist only in an available set.
    const one = buildOwnDesignSizes(set as OwnDesignSizes, [size.id]);
    made = [...made, ...one.sizes];
    excluded = [...excluded, ...one.excluded];
  }
  throwIfPrintCancelled(signal);
  onProgress?.({ phase: "layout", done: sizes.length, total: sizes.length });
  await run.step();
  const documents = composeOwnDesignSizes({
    source,
    result: { sizes: made, excluded },
    title: request.title,
    settings: request.settings,
    inputFor: run.inputFor,
    coverPicture: request.coverPicture,
    t: run.printed,
    locale: request.locale,
  });
  throwIfPrintCancelled(signal);
  const first = made[0]?.pattern.grid;
  return {
    documents,
    ...(first ? { chartGrid: { cols: first.cols, rows: first.rows } } : {}),
    multisize: { sizes: made.map((size) => size.size), excluded },
    writtenAvailable: true,
    capability: {
      available: true,
      sizes: sizes.map((size) => size.id),
      ...(set?.available ? { currentSize: set.currentSize } : {}),
    },
    currentEssentialsAvailable: false,
  };
}

/** Prepares the documents of a garment, or of one chart, in its own size or in the sizes asked for. */
export async function preparePrint(
  request: PrintPrepareRequest,
  options: PreparePrintOptions = {},
): Promise<PrintPrepareResult> {
  const { signal, onProgress } = options;
  const step = async () => {
    await yieldToInterface();
    throwIfPrintCancelled(signal);
  };
  throwIfPrintCancelled(signal);
  onProgress?.({ phase: "checking", done: 0, total: request.requestedSizes?.length ?? 1 });
  await step();

  const t = requestTranslator(request);
  const printed = makePrintTranslator(t, request.choice);
  const nameOf = (i: number) => request.pieceNames[i] || t("print.prepare.pieceNumber", { count: i + 1 });
  const missing = request.pieces.findIndex((piece) => piece === null);
  if (missing >= 0) throw new PrintPrepareError(t("print.prepare.unreadablePiece", { piece: nameOf(missing) }));
  const pieces = request.pieces as readonly Pattern[];
  precheckGradingBudget(request);
  if (pieces.length === 0) throw new PrintPrepareError(t("print.prepare.noPieces"));
  pieces.forEach((chart, i) => {
    try {
      pieceQuantity(chart);
    } catch {
      const quantity = String(field(recordOf(chart) ?? {}, "qty"));
      const piece = request.pieceNames[i] || chart.meta.title;
      throw new PrintPrepareError(t("print.prepare.invalidQuantity", { piece, quantity }));
    }
  });

  const fonts: PrintFontSet = printFontSetFromBytes(request.fontBytes);
  const check = checkSavedGarment(pieces, { allowRemovedPieces: true, allowQuantityEdits: true });
  const source = checkOtherSizes(pieces);
  const capability = capabilityOf(source);
  const currentEssentialsAvailable = check !== null;
  const settings = request.settings;
  const yarnLookup = yarnLookupOf(request);

  // Builder inputs and written rows, once per chart for the whole run.
  const inputs = new Map<Pattern, GarmentBuilderInput>();
  const inputFor = (pattern: Pattern): GarmentBuilderInput => {
    let input = inputs.get(pattern);
    if (input) return input;
    const language = printLanguagePack(t, request.locale, pattern, request.choice);
    input = {
      ...request.inputOptions,
      pattern,
      settings,
      fonts,
      objects: { fractional: readFractional(pattern), backstitch: readBackstitch(pattern) },
      yarnLookup,
      language,
      info: { ...request.inputOptions.info, ...language.info },
      garmentConstructionNote: printed("print.doc.garmentConstructionFallback", { terms: pattern.instructions.terms }),
      coverPicture: null,
    };
    inputs.set(pattern, input);
    return input;
  };
  const written = new Map<Pattern, WrittenInstructions | undefined>();
  const writtenOf = (pattern: Pattern) => {
    if (!written.has(pattern)) {
      const wording = inputFor(pattern).language?.algorithmWording;
      const rows = hasWrittenInstructions(pattern.craft)
        ? instructionsForPrint(pattern, { section: true, ...(wording ? { wording } : {}) })
        : undefined;
      written.set(pattern, rows);
    }
    return written.get(pattern);
  };

  if (request.charts) {
    if (request.charts.worksheet) throw new PrintPrepareError(WORKSHEET_SIZES_UNAVAILABLE);
    return prepareOwnDesign(request, pieces[0], request.charts.blank, { step, options, inputFor, printed });
  }

  const asked = request.pieceIds ? new Set(request.pieceIds) : undefined;
  const wanted = (chart: Pattern) => !asked || asked.has(pieceIdOf(chart));

  // The sizes asked for, one at a time under one budget.
  let made: GradedSize[] = [];
  let excluded: SizeIssue[] = [];
  const requested = request.requestedSizes;
  if (requested) {
    if (!source.available) {
      const reason = source.reason;
      const text = reason ? t(`print.sizes.issue.${reason.code}`) : t("print.prepare.cannotGrade");
      const named =
        reason?.pieceId === undefined ? undefined : pieces.find((chart) => pieceIdOf(chart) === reason.pieceId);
      throw new PrintPrepareError(
        named ? t("print.prepare.pieceProblem", { piece: named.meta.title, reason: text }) : text,
      );
    }
    const sizes = source.sizes.filter((size) => requested.includes(size));
    const charge = gradingBudgetFor(source);
    for (const [n, size] of sizes.entries()) {
      throwIfPrintCancelled(signal);
      onProgress?.({ phase: "drafting", done: n + 1, total: sizes.length, size });
      await step();
      const graded = gradeGarmentSizes(source, [size], charge);
      made = [...made, ...graded.sizes];
      excluded = [...excluded, ...graded.excluded];
    }
    if (made.length === 0)
      return {
        documents: [],
        multisize: { sizes: [], excluded },
        writtenAvailable: true,
        capability,
        currentEssentialsAvailable,
      };
  }

  const toPrint = pieces.filter(wanted);
  if (toPrint.length === 0)
    throw new PrintPrepareError(t("print.prepare.missingPiece", { piece: (request.pieceIds ?? []).join(", ") }));

  // Whether every chart that would print can have its complete written rows.
  let writtenAvailable = true;
  for (const chart of [...toPrint, ...made.flatMap((size) => sizeCharts(size, wanted))]) {
    await step();
    try {
      const alone = buildPrintDocument({
        ...inputFor(chart),
        settings: { ...settings, sections: { ...noSections, instructions: true } },
      });
      writtenAvailable = writtenOf(chart)?.state === "included" && alone.instructions === "included";
    } catch {
      writtenAvailable = false;
    }
    if (!writtenAvailable) break;
  }
  const multisize = requested ? { sizes: made.map((size) => size.size), excluded } : null;
  throwIfPrintCancelled(signal);
  const essentials = settings.fillChartPages !== undefined || request.inputOptions.includeMakingEssentials === true;
  if (!writtenAvailable && writtenPackage(settings) && essentials)
    return { documents: [], multisize, writtenAvailable, capability, currentEssentialsAvailable };

  onProgress?.({ phase: "layout", done: requested ? made.length : 1, total: requested?.length ?? 1 });
  await step();
  const coverPicture = request.renderGarmentCover ? garmentCoverPicture(pieces) : request.coverPicture;
  let documents: PrintDocument[];
  let finalSizes = multisize;
  if (requested) {
    documents = composeGarmentSizes({
      saved: pieces,
      result: { sizes: made, excluded },
      inputFor,
      settings: { ...settings, colorwayId: "active" },
      title: request.title,
      coverPicture,
      t: printed,
      locale: request.locale,
      ...(request.pieceIds ? { pieceIds: request.pieceIds } : {}),
      onResolved: (resolved) => {
        finalSizes = { sizes: resolved.sizes.map((size) => size.size), excluded: [...resolved.excluded] };
      },
    });
  } else {
    const sheet =
      request.includeCurrentMakingNotes && check
        ? garmentSheetText(check, toPrint[0], printed, request.locale)
        : undefined;
    const makingNotes = request.makingNotes ?? sheet;
    documents = buildGarmentDocuments({
      pieces: toPrint,
      title: request.title,
      pieceNames: toPrint.map((chart) => request.pieceNames[pieces.indexOf(chart)] || chart.meta.title),
      settings,
      inputFor,
      coverPicture,
      ...(makingNotes !== undefined ? { makingNotes } : {}),
    });
  }
  throwIfPrintCancelled(signal);
  return { documents, multisize: finalSizes, writtenAvailable, capability, currentEssentialsAvailable };
}
