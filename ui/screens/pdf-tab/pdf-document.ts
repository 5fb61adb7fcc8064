// The tab's open PDF: the shared PDF document facility, with pages counted
// from 1 and drawn on white; a drawing that another replaced ends quietly.
import {
  closePdfDocument,
  openPdfDocument,
  pdfPageSize,
  renderPdfPage,
  type PdfOpenReason,
  type PdfRendering,
} from "../../pdf";

export { MAX_PDF_BYTES, PdfOpenError } from "../../pdf";

/** Why the tab shows no document: the file was not read, or the facility refused it. */
export type PdfFailure = "missing" | PdfOpenReason;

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

export async function openPdf(bytes: Uint8Array): Promise<OpenPdf> {
  const doc = await openPdfDocument(bytes);
  return {
    pages: doc.pages,
    pageSize: async (page) => pdfPageSize(await doc.page(page)),
    draw: (page, canvas, scale) => {
      let rendering: PdfRendering | null = null;
      let cancelled = false;
      const done = (async () => {
        const proxy = await doc.page(page);
        try {
          if (cancelled) throw new PdfDrawCancelled();
          rendering = renderPdfPage(proxy, canvas, { scale, background: "#ffffff" });
          await rendering.done.catch((error: unknown) => {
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
          rendering?.cancel();
        },
      };
    },
    close: () => closePdfDocument(doc),
  };
}

/** A drawing stopped because another took its place; no error to show. */
export class PdfDrawCancelled extends Error {
  override readonly name = "PdfDrawCancelled";
}
