import type { PrintDocument } from "../pages/document";
import type { PdfPage } from "../pdf/write-pdf";
import { paintPrintPage } from "./paint";

/** The document's pages as the PDF writer takes them, each painted by the page painter. */
export function pdfPagesOf(doc: PrintDocument): PdfPage[] {
  return doc.pages.map((_, i) => ({
    width: doc.width,
    height: doc.height,
    draw: (target) => paintPrintPage(doc, i, target),
  }));
}
