// What the print dialog sends to the preparation worker and what comes back.
// A message names its job: "rows" writes the chart's instruction rows when
// the dialog opens, "pdf" lays out the document and writes the file,
// "garments" lays out a garment's documents (in one size or several) and
// "pages" writes prepared documents as one file. The request is copied into
// the worker whole (the charts, settings and the four font files as bytes);
// the answer comes back as plain data.
import type { Pattern } from "../../document";
import type { RgbaPicture } from "../../base/services/types";
import { buildPrintDocument, type PrintDocumentRequest } from "../builder/build-document";
import type { PrintInfo } from "../info/info";
import type { PrintLanguageChoice } from "../languages/languages";
import { printLanguagePack } from "../languages/pack";
import { translatePrintEnglish } from "../wording/default-wording";
import { printFontSetFromBytes } from "../fonts/print-fonts";
import type { PrintSettings } from "../settings/print-settings";
import { printDocumentsPdf } from "../export/pdf";
import { throwIfCancelled, yieldToInterface } from "../core/cancel";
import { instructionsForPrint } from "../pages/written/for-print";
import type { WrittenInstructions } from "../pages/written/types";
import type { BuyerMark } from "../buyer-mark/mark";
import type { PrintBrand } from "../settings/brand";
import type { YarnLookup } from "../legend/types";
import { prepareBuyerCopyPdfs, type BuyerCopyPdfs } from "../export/buyer-copies";
import type { PrintFontSet } from "../fonts/print-fonts";
import { GradingBudgetError } from "../sizes/grading";
import { PREPARE_UNEXPECTED, PrintPrepareError } from "./errors";
import {
  preparePrint,
  requestTranslator,
  type PrintFontBytes,
  type PrintPrepareProgress,
  type PrintPrepareRequest,
} from "./garments";
import { packPrintResult, unpackPrintResult, type PackedPrintDocument, type PackedPrintResult } from "./transfer";

export type { PrintFontBytes } from "./garments";
export { PREPARE_UNEXPECTED, PrintPrepareError } from "./errors";

export interface PrintPdfRequest {
  /** With `materialTotals` (a garment piece's own materials), the key prints those counts and amounts. */
  readonly pattern: PrintDocumentRequest["pattern"];
  readonly settings: PrintSettings;
  readonly fontBytes: PrintFontBytes;
  /** Replaces entries of the document info (the tab's title, the designer). */
  readonly info?: Partial<PrintInfo>;
  /** The web view's language tag: an English document's numbers follow it, and it is written as the file's language. */
  readonly locale: string;
  /** The language the document is written in; the worker makes its words from it. */
  readonly choice: PrintLanguageChoice;
  /** Milliseconds since 1970, written as the creation date. */
  readonly creationDate: number;
  /** Corner-to-corner charts printed without written rows get notes on their geometry. */
  readonly includeGraphGeometry?: boolean;
  /** The document carries making essentials (the materials spelled out, the chart pages its words need). */
  readonly includeMakingEssentials?: boolean;
  /** The chart's rows as the dialog already has them, so the worker does not write them again. */
  readonly written?: WrittenInstructions;
  /** A buyer copy's plan: the pages carry its mark and, unless hidden, its visible line. */
  readonly buyerMark?: BuyerMark;
  /** The seller's brand header, with the logo already decoded. */
  readonly brand?: PrintBrand | null;
  /** The cover's picture in place of the chart's own (the finished piece). */
  readonly coverPicture?: RgbaPicture;
  /** The dye lot to print in the key, by palette key. */
  readonly lots?: Readonly<Record<number, string>>;
  /** One line of notice printed on every page. */
  readonly noticeLine?: string;
  /** Replaces the note that says the required chart pages were added. */
  readonly requiredChartsNote?: string;
  /** Replaces the essentials note for a material whose amount cannot be worked out. */
  readonly amountsUnavailableNote?: string;
}

/** The chart whose instruction rows the dialog needs, written with the instructions section on. */
export interface PrintRowsRequest {
  readonly pattern: Pattern;
}

/**
 * One buyer copy of a batch. The batch's first message carries the request
 * (with this mark); the worker lays the document out and paints it once,
 * and the later messages of the batch bring only their marks.
 */
export interface BuyerCopyMessage {
  readonly job: "copy";
  readonly request?: PrintPdfRequest;
  readonly mark: BuyerMark;
  /** Milliseconds since 1970, written as the copy's creation date. */
  readonly creationDate: number;
}

/** Prepared documents written as one file: the documents as they crossed, and the fonts they print with. */
export interface PrintPagesRequest {
  readonly documents: readonly PackedPrintDocument[];
  readonly fontBytes: PrintFontBytes;
  readonly strings: Readonly<Record<string, string>>;
  readonly locale: string;
  readonly choice: PrintPrepareRequest["choice"];
  /** Milliseconds since 1970, written as the creation date. */
  readonly creationDate: number;
}

export type PrepareMessage =
  | { readonly job: "pdf"; readonly request: PrintPdfRequest }
  | { readonly job: "rows"; readonly request: PrintRowsRequest }
  | { readonly job: "garments"; readonly request: PrintPrepareRequest }
  | { readonly job: "pages"; readonly request: PrintPagesRequest }
  | BuyerCopyMessage;

/** "layout" while the document is laid out, then "pages" once per page written. */
export interface PrintPdfProgress {
  readonly phase: "layout" | "pages";
  readonly done: number;
  readonly total: number;
}

export interface PrintPdfResult {
  readonly bytes: Uint8Array;
  readonly pageCount: number;
}

/** The worker's replies to one message: any number of progress reports, then one final reply. */
export type PrepareReply<T> =
  | { readonly type: "progress"; readonly progress: PrintPdfProgress | PrintPrepareProgress }
  | { readonly type: "complete"; readonly result: T }
  | { readonly type: "error"; readonly public: true; readonly message: string };

export interface PrepareOptions {
  readonly signal?: AbortSignal;
  readonly onProgress?: (progress: PrintPdfProgress) => void;
}

/**
 * Lays out the chart's print document and writes it as a PDF file. The
 * worker runs it without a signal (it is ended instead); on the interface
 * thread it yields after every page and stops at the next one once the
 * signal fires.
 */
export async function preparePrintPdf(request: PrintPdfRequest, options: PrepareOptions = {}): Promise<PrintPdfResult> {
  const { signal, onProgress } = options;
  throwIfCancelled(signal);
  onProgress?.({ phase: "layout", done: 0, total: 1 });
  await yieldToInterface();
  throwIfCancelled(signal);
  const { fonts, doc } = requestDocument(request);
  const bytes = await printDocumentsPdf([doc], fonts, {
    creationDate: new Date(request.creationDate),
    lang: request.locale,
    ...(signal ? { signal } : {}),
    onProgress: (done, total) => onProgress?.({ phase: "pages", done, total }),
  });
  return { bytes, pageCount: doc.pages.length };
}

/** The key's dye lots from the request's table. */
export const lotLookup = (lots: Readonly<Record<number, string>>): YarnLookup => ({
  lotOf: (entry) => lots[entry.key],
});

/** The request's fonts and document; a document without pages is refused in the user's words. */
function requestDocument(request: PrintPdfRequest) {
  const fonts = printFontSetFromBytes(request.fontBytes);
  const doc = buildPrintDocument({
    pattern: request.pattern,
    settings: request.settings,
    fonts,
    language: printLanguagePack(translatePrintEnglish, request.locale, request.pattern, request.choice),
    ...(request.info ? { info: request.info } : {}),
    ...(request.includeGraphGeometry ? { includeGraphGeometry: true } : {}),
    ...(request.includeMakingEssentials ? { includeMakingEssentials: true } : {}),
    ...(request.written ? { written: request.written } : {}),
    ...(request.buyerMark ? { buyerMark: request.buyerMark } : {}),
    ...(request.brand ? { brand: request.brand } : {}),
    ...(request.coverPicture ? { coverPicture: request.coverPicture } : {}),
    ...(request.lots ? { yarnLookup: lotLookup(request.lots) } : {}),
    ...(request.noticeLine ? { noticeLine: request.noticeLine } : {}),
    ...(request.requiredChartsNote ? { requiredChartsNote: request.requiredChartsNote } : {}),
    ...(request.amountsUnavailableNote ? { amountsUnavailableNote: request.amountsUnavailableNote } : {}),
  });
  if (doc.pages.length === 0) throw new PrintPrepareError("Nothing to print: every section is switched off.");
  return { fonts, doc };
}

/**
 * The copies of a batch from the print dialog's request: the document laid
 * out with the first copy's mark and its title, then painted once.
 */
export function prepareBuyerCopies(request: PrintPdfRequest, first: BuyerMark): Promise<BuyerCopyPdfs> {
  const { fonts, doc } = requestDocument({
    ...request,
    buyerMark: first,
    info: { ...request.info, title: first.title },
  });
  return prepareBuyerCopyPdfs(doc, fonts, { lang: request.locale });
}

/** One worker's batch of buyer copies, prepared by the batch's first message. */
export interface BuyerCopyBatch {
  copies?: Promise<BuyerCopyPdfs>;
}

/** A buyer copy's bytes in the worker: the batch is prepared from the first message's request. */
function answerBuyerCopy(message: BuyerCopyMessage, batch: BuyerCopyBatch): Promise<Uint8Array> {
  if (message.request) batch.copies = prepareBuyerCopies(message.request, message.mark);
  if (!batch.copies) throw new Error("A buyer copy came before its batch.");
  return batch.copies.then((copies) => copies.pdf(message.mark, new Date(message.creationDate)));
}

/**
 * The chart's instruction rows as the print dialog offers them: written
 * with the section on, so the dialog knows whether the packages with
 * written rows can be had before the user switches them on. Never fails:
 * a chart the writers cannot follow gives its state instead.
 */
export const preparePrintRows = (request: PrintRowsRequest): WrittenInstructions =>
  instructionsForPrint(request.pattern, { section: true });

/**
 * Writes prepared documents as one PDF file: the fonts parsed once, the
 * documents made whole again, the progress reported per page.
 */
export async function preparePrintPages(
  request: PrintPagesRequest,
  options: PrepareOptions = {},
  fonts: PrintFontSet = printFontSetFromBytes(request.fontBytes),
): Promise<PrintPdfResult> {
  const { signal, onProgress } = options;
  const packed = { documents: request.documents } as PackedPrintResult;
  const { documents } = unpackPrintResult(packed, request, fonts);
  const bytes = await printDocumentsPdf(documents, fonts, {
    creationDate: new Date(request.creationDate),
    lang: request.locale,
    ...(signal ? { signal } : {}),
    onProgress: (done, total) => onProgress?.({ phase: "pages", done, total }),
  });
  return { bytes, pageCount: documents.reduce((sum, doc) => sum + doc.pages.length, 0) };
}

/** The words of a failed garment preparation: its own for one meant for the user, else the catalogue's. */
function garmentFailure(error: unknown, request: PrintPrepareRequest): string {
  const t = requestTranslator(request);
  if (error instanceof GradingBudgetError) return t("print.prepare.tooLarge");
  if (error instanceof PrintPrepareError) return error.message;
  return t("print.prepare.unexpected");
}

/** The worker's answer to one message: progress replies through `post`, then one final reply. */
export async function answerPrepareMessage(
  message: PrepareMessage,
  post: (reply: PrepareReply<unknown>, transfer?: Transferable[]) => void,
  batch: BuyerCopyBatch = {},
): Promise<void> {
  try {
    if (message.job === "rows") return post({ type: "complete", result: preparePrintRows(message.request) });
    if (message.job === "copy") {
      const bytes = await answerBuyerCopy(message, batch);
      return post({ type: "complete", result: bytes }, [bytes.buffer]);
    }
    const onProgress = (progress: PrintPdfProgress | PrintPrepareProgress) => post({ type: "progress", progress });
    if (message.job === "garments") {
      try {
        const result = await preparePrint(message.request, { onProgress });
        return post({ type: "complete", result: packPrintResult(result, message.request) });
      } catch (error) {
        return post({ type: "error", public: true, message: garmentFailure(error, message.request) });
      }
    }
    const result =
      message.job === "pages"
        ? await preparePrintPages(message.request, { onProgress })
        : await preparePrintPdf(message.request, { onProgress });
    post({ type: "complete", result }, [result.bytes.buffer]);
  } catch (error) {
    post({
      type: "error",
      public: true,
      message: error instanceof PrintPrepareError ? error.message : PREPARE_UNEXPECTED,
    });
  }
}
