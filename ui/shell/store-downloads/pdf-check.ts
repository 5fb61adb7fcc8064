// Loaded as its own chunk the first time a PDF from the store is checked.
import { closePdfDocument, openPdfDocument, pdfHasActiveContent, type PdfDocument } from "../../pdf";

/** What opening and inspecting a PDF takes; the program's own facility unless a test hands in another. */
export interface PdfFacility {
  readonly open: (bytes: Uint8Array) => Promise<PdfDocument>;
  readonly close: (document: PdfDocument) => Promise<void>;
  readonly hasActiveContent: (document: PdfDocument) => Promise<boolean>;
}

const PROGRAM_FACILITY: PdfFacility = {
  open: openPdfDocument,
  close: closePdfDocument,
  hasActiveContent: pdfHasActiveContent,
};

/**
 * Opens the bytes (pdf.js parses them in its worker, with evaluation off)
 * and refuses a document with active content. The document is closed in
 * every case.
 */
export async function validateStorePdf(bytes: Uint8Array, facility: PdfFacility = PROGRAM_FACILITY): Promise<void> {
  const document = await facility.open(bytes);
  try {
    if (await facility.hasActiveContent(document)) throw new Error("This PDF contains unsupported active content.");
  } finally {
    await facility.close(document);
  }
}
