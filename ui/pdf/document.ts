// The PDF document facility: opens a PDF from its bytes with limits, draws
// pages fitted to what a canvas can hold, and closes it. pdf.js runs with
// evaluation, forms (XFA) and fetching off, its compiled decoders off, and
// its worker and data from the asset table.
import type { PDFDocumentLoadingTask, PDFDocumentProxy, PDFPageProxy, RenderTask } from "pdfjs-dist";
import { AssetDataFactory, DATA_BASES } from "./data";

/** Files above this are refused before pdf.js sees them. */
export const MAX_PDF_BYTES = 268_435_456;
export const MAX_PDF_PAGES = 5000;
/** A canvas keeps within this many pixels and this side. */
const MAX_CANVAS_PIXELS = 16_777_216;
const MAX_CANVAS_SIDE = 16_384;
const MAX_TITLE = 120;

export type PdfOpenReason = "damaged" | "password" | "tooLarge" | "unexpected";

export class PdfOpenError extends Error {
  override readonly name = "PdfOpenError";
  constructor(
    readonly reason: PdfOpenReason,
    cause?: unknown,
  ) {
    super(`PDF could not be opened: ${reason}`, { cause });
  }
}

export type PdfPage = PDFPageProxy;

export interface PdfDocument {
  readonly pages: number;
  /** The metadata title, trimmed and cut to 120 characters ("" without one). */
  readonly title: string;
  /** A page counted from 1. */
  page(number: number): Promise<PdfPage>;
}

interface OpenDocument extends PdfDocument {
  readonly task: PDFDocumentLoadingTask;
  readonly proxy: PDFDocumentProxy;
}

let workerStarted = false;

/** Starts the bundled worker once, in a page; tests load the worker module in-process instead. */
function startWorker(GlobalWorkerOptions: typeof import("pdfjs-dist").GlobalWorkerOptions): void {
  if (workerStarted || typeof Worker === "undefined") return;
  workerStarted = true;
  GlobalWorkerOptions.workerPort = new Worker(new URL("../workers/pdf.worker.ts", import.meta.url), {
    type: "module",
    name: "pdf",
  });
}

/** How pdf.js's refusal reads to the user. */
export function failureOf(error: unknown): PdfOpenReason {
  const name = error instanceof Error ? error.name : "";
  if (name === "PasswordException") return "password";
  if (name === "InvalidPDFException" || name === "FormatError") return "damaged";
  return "unexpected";
}

const COUNT = [0x2f, 0x43, 0x6f, 0x75, 0x6e, 0x74]; // "/Count"

/**
 * The largest page count a page tree node of the file declares where it
 * can be read without pdf.js (outside compressed object streams), or 0.
 * The root of the page tree holds the whole document's count, so no node
 * declares more; pdf.js would walk every page to check it.
 */
function declaredPageCount(bytes: Uint8Array): number {
  let largest = 0;
  for (let at = bytes.indexOf(COUNT[0]!); at >= 0; at = bytes.indexOf(COUNT[0]!, at + 1)) {
    if (!COUNT.every((b, i) => bytes[at + i] === b)) continue;
    let i = at + COUNT.length;
    while (bytes[i] === 0x20 || bytes[i] === 0x0a || bytes[i] === 0x0d || bytes[i] === 0x09) i++;
    let count = 0;
    for (; bytes[i]! >= 0x30 && bytes[i]! <= 0x39 && count <= MAX_PDF_PAGES; i++) count = count * 10 + bytes[i]! - 0x30;
    largest = Math.max(largest, count);
  }
  return largest;
}

async function titleOf(doc: PDFDocumentProxy): Promise<string> {
  try {
    const { info } = await doc.getMetadata();
    const title = (info as { Title?: unknown } | undefined)?.Title;
    return typeof title === "string" ? title.trim().slice(0, MAX_TITLE) : "";
  } catch {
    return "";
  }
}

/** Opens a PDF; refuses it with a `PdfOpenError`. The caller keeps its bytes: pdf.js gets a copy. */
export async function openPdfDocument(bytes: Uint8Array): Promise<PdfDocument> {
  if (bytes.length > MAX_PDF_BYTES) throw new PdfOpenError("tooLarge");
  // Refused from what it declares, before pdf.js loads (and checks) its pages.
  if (declaredPageCount(bytes) > MAX_PDF_PAGES) throw new PdfOpenError("tooLarge");
  // pdf.js loads with the first PDF, not with the program: it is large and
  // needs page-only globals when evaluated.
  const { getDocument, GlobalWorkerOptions } = await import("pdfjs-dist");
  startWorker(GlobalWorkerOptions);
  const task = getDocument({
    data: bytes.slice(),
    isEvalSupported: false,
    enableXfa: false,
    useWorkerFetch: false,
    disableAutoFetch: true,
    useWasm: false,
    BinaryDataFactory: AssetDataFactory,
    ...DATA_BASES,
    stopAtErrors: false,
    verbosity: 0,
  });
  let doc: PDFDocumentProxy;
  try {
    doc = await task.promise;
  } catch (error) {
    // Awaited: pdf.js refuses the next document while its worker is being let go.
    await task.destroy().catch(() => undefined);
    throw new PdfOpenError(failureOf(error), error);
  }
  if (doc.numPages < 1 || doc.numPages > MAX_PDF_PAGES) {
    await task.destroy().catch(() => undefined);
    throw new PdfOpenError("tooLarge");
  }
  const opened: OpenDocument = {
    pages: doc.numPages,
    title: await titleOf(doc),
    page: (number) => doc.getPage(number),
    task,
    proxy: doc,
  };
  return opened;
}

/** pdf.js's own document behind one that `openPdfDocument` opened. */
export function proxyOf(document: PdfDocument): PDFDocumentProxy {
  return (document as OpenDocument).proxy;
}

/** Closes a document and everything pdf.js keeps for it; errors are ignored. */
export async function closePdfDocument(document: PdfDocument): Promise<void> {
  await (document as OpenDocument).task.destroy().catch(() => undefined);
}

/** A page's size in points. */
export function pdfPageSize(page: PdfPage): { width: number; height: number } {
  const view = page.getViewport({ scale: 1 });
  return { width: view.width, height: view.height };
}

/** The factor (at most 1) that brings a w x h canvas within the canvas limits. */
export function canvasFitFactor(width: number, height: number): number {
  if (width * height <= MAX_CANVAS_PIXELS && width <= MAX_CANVAS_SIDE && height <= MAX_CANVAS_SIDE) return 1;
  return (
    0.999 * Math.min(Math.sqrt(MAX_CANVAS_PIXELS / (width * height)), MAX_CANVAS_SIDE / width, MAX_CANVAS_SIDE / height)
  );
}

export interface PdfRenderOptions {
  readonly scale: number;
  /** A CSS colour under the page. */
  readonly background: string;
  /** Device pixels per CSS pixel (default 1). */
  readonly dpr?: number;
}

export interface PdfRendered {
  readonly width: number;
  readonly height: number;
  readonly pixelsPerPoint: number;
}

export interface PdfRendering {
  readonly done: Promise<PdfRendered>;
  /** Stops the drawing: `done` rejects with pdf.js's "RenderingCancelledException". */
  cancel(): void;
}

/**
 * Draws a page at `scale` x `dpr` device pixels per point, shrunk to what a
 * canvas can hold; the canvas shows at the unshrunk size in CSS pixels.
 */
export function renderPdfPage(page: PdfPage, canvas: HTMLCanvasElement, options: PdfRenderOptions): PdfRendering {
  const dpr = options.dpr ?? 1;
  const wanted = page.getViewport({ scale: options.scale * dpr });
  const factor = canvasFitFactor(wanted.width, wanted.height);
  const viewport = factor < 1 ? page.getViewport({ scale: options.scale * dpr * factor }) : wanted;
  const side = (v: number) => Math.max(1, factor < 1 ? Math.floor(v) : Math.round(v));
  canvas.width = side(viewport.width);
  canvas.height = side(viewport.height);
  canvas.style.width = `${wanted.width / dpr}px`;
  canvas.style.height = `${wanted.height / dpr}px`;
  const task: RenderTask = page.render({ canvas, viewport, background: options.background, intent: "display" });
  return {
    done: task.promise.then(() => ({
      width: canvas.width,
      height: canvas.height,
      pixelsPerPoint: options.scale * dpr * factor,
    })),
    cancel: () => task.cancel(),
  };
}
