import type { PrintDocument } from "../pages/document";
import { printDocumentWith } from "./print-document";
import { loadTestPrintFonts } from "./print-font-files";

/** `printDocumentWith` the installed print fonts. */
export function testPrintDocument(overrides: Partial<PrintDocument> = {}, pageCount = 3): PrintDocument {
  return printDocumentWith(loadTestPrintFonts(), overrides, pageCount);
}
