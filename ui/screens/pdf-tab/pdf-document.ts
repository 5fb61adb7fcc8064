// The PDF renderer: opens a PDF from its bytes, draws one page on a canvas
// and closes it. pdf.js runs with evaluation turned off and its worker and
// data from the asset table.
import type { PDFDocumentProxy, RenderTask } from "pdfjs-dist";
import { AssetDataFactory, DATA_BASES } from "./pdf-data";

/** Files above this are refused before pdf.js sees them. */
export const MAX_PDF_BYTES = 268_435_456;
export const MAX_PDF_PAGES = 5000;
/** A page canvas keeps within this many pixels (and this side), whatever the zoom. */
const MAX_CANVAS_PIXELS = 16_777_216;
const MAX_CANVAS_SIDE = 8192;

export type PdfFailure = "missing" | "damaged" | "password" | "tooLarge" | "unexpected";

export class PdfOpenError extends Error {
  constructor(
    readonly reason: PdfFailure,
    cause?: unknown,
  ) {
    super(`PDF not opened: ${reason}`, { cause });
  }
}

export interface PdfPageSize {
  readonly width: number;
  readonly height: number;
}

export interface PdfDrawing {
  readonly done: Promise<void>;
  cancel(): void;
}

export interface OpenPdf {
  readonly pages: number;
  pageSize(page: number): Promise<PdfPageSize>;
  /** Draws a page (counted from 1) at `scale` on a white background; a cancel rejects `done` with a cancelled error. */
  draw(page: number, canvas: HTMLCanvasElement, scale: number): PdfDrawing;
  close(): Promise<void>;
}

let workerStarted = false;

/** Starts the bundled worker once, in a page; tests load the worker module in-process instead. */
function startWorker(GlobalWorkerOptions: typeof import("pdfjs-dist").GlobalWorkerOptions): void {
  if (workerStarted || typeof Worker === "undefined") return;
  workerStarted = true;
  GlobalWorkerOptions.workerPort = new Worker(new URL("../../workers/pdf.worker.ts", import.meta.url), {
    type: "module",
    name: "pdf",
  });
}

/** How pdf.js's refusal reads to the user. */
export function failureOf(error: unknown): PdfFailure {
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

export async function openPdf(bytes: Uint8Array): Promise<OpenPdf> {
  if (bytes.length > MAX_PDF_BYTES) throw new PdfOpenError("tooLarge");
  // Refused from what it declares, before pdf.js loads (and checks) its pages.
  if (declaredPageCount(bytes) > MAX_PDF_PAGES) throw new PdfOpenError("tooLarge");
  // pdf.js loads with the first PDF, not with the program: it is large and
  // needs page-only globals when evaluated.
  const { getDocument, GlobalWorkerOptions } = await import("pdfjs-dist");
  startWorker(GlobalWorkerOptions);
  const task = getDocument({
    data: bytes,
    isEvalSupported: false,
    useWorkerFetch: false,
    BinaryDataFactory: AssetDataFactory,
    ...DATA_BASES,
    stopAtErrors: false,
    verbosity: 0,
  });
  let doc: PDFDocumentProxy;
  try {
    doc = await task.promise;
  } catch (error) {
    void task.destroy();
    throw new PdfOpenError(failureOf(error), error);
  }
  if (doc.numPages < 1 || doc.numPages > MAX_PDF_PAGES) {
    void doc.destroy();
    throw new PdfOpenError("tooLarge");
  }
  return wrap(doc);
}

function wrap(doc: PDFDocumentProxy): OpenPdf {
  return {
    pages: doc.numPages,
    pageSize: async (page) => {
      const view = (await doc.getPage(page)).getViewport({ scale: 1 });
      return { width: view.width, height: view.height };
    },
    draw: (page, canvas, scale) => {
      let task: RenderTask | null = null;
      let cancelled = false;
      const done = (async () => {
        const proxy = await doc.getPage(page);
        try {
          if (cancelled) throw new PdfDrawCancelled();
          const base = proxy.getViewport({ scale: 1 });
          const fitted = Math.min(
            scale,
            MAX_CANVAS_SIDE / base.width,
            MAX_CANVAS_SIDE / base.height,
            Math.sqrt(MAX_CANVAS_PIXELS / (base.width * base.height)),
          );
          const viewport = proxy.getViewport({ scale: fitted });
          canvas.width = Math.max(1, Math.floor(viewport.width));
          canvas.height = Math.max(1, Math.floor(viewport.height));
          task = proxy.render({ canvas, viewport, background: "#ffffff" });
          await task.promise.catch((error: unknown) => {
            throw error instanceof Error && error.name === "RenderingCancelledException"
              ? new PdfDrawCancelled()
              : error;
          });
        } finally {
          proxy.cleanup();
        }
      })();
      return {
        done,
        cancel: () => {
          cancelled = true;
          task?.cancel();
        },
      };
    },
    close: () => doc.destroy(),
  };
}

/** A drawing stopped because another took its place; no error to show. */
export class PdfDrawCancelled extends Error {
  override readonly name = "PdfDrawCancelled";
}
