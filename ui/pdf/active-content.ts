// Whether a PDF carries active content: what a store file must not hold.
// Read from pdf.js's own view of the document (its worker parses the file),
// page by page in order, each page released after it is looked at.
import type { PdfDocument } from "./document";
import { proxyOf } from "./document";

/** The parts of pdf.js's page that the check reads. */
export interface ActiveContentPage {
  getJSActions(): Promise<unknown>;
  getAnnotations(): Promise<readonly unknown[]>;
  cleanup(): unknown;
}

/** The parts of pdf.js's document that the check reads. */
export interface ActiveContentSource {
  readonly numPages: number;
  readonly isPureXfa: boolean;
  getJSActions(): Promise<unknown>;
  getAttachments(): Promise<unknown>;
  getFieldObjects(): Promise<unknown>;
  getPage(number: number): Promise<ActiveContentPage>;
}

const present = (value: unknown) =>
  value !== null && value !== undefined && (typeof value !== "object" || Object.keys(value).length > 0);

/** An annotation that acts: an action, a file, an attachment, a form reset or scripts. */
function acts(annotation: unknown): boolean {
  if (annotation === null || typeof annotation !== "object") return false;
  const a = annotation as Record<string, unknown>;
  return ["action", "file", "attachment", "resetForm", "actions"].some((key) => present(a[key]));
}

/**
 * True for a pure XFA form, document-level scripts, attachments or form
 * fields, and for a page with scripts or an annotation that acts.
 */
export async function hasActiveContent(source: ActiveContentSource): Promise<boolean> {
  if (source.isPureXfa) return true;
  if (present(await source.getJSActions())) return true;
  if (present(await source.getAttachments())) return true;
  if (present(await source.getFieldObjects())) return true;
  for (let number = 1; number <= source.numPages; number++) {
    const page = await source.getPage(number);
    try {
      if (present(await page.getJSActions())) return true;
      if ((await page.getAnnotations()).some(acts)) return true;
    } finally {
      page.cleanup();
    }
  }
  return false;
}

/** The check over an opened document. */
export function pdfHasActiveContent(document: PdfDocument): Promise<boolean> {
  return hasActiveContent(proxyOf(document));
}
