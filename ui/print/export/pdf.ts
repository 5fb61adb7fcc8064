import type { PrintDocument } from "../pages/document";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf, type WritePdfOptions } from "../pdf/write-pdf";
import { pdfPagesOf } from "../painter/pdf-pages";
import { chartSymbolPath } from "../symbols/symbol-paths";
import type { PrintFontSet } from "../fonts/print-fonts";
import { throwIfCancelled, yieldToInterface } from "../core/cancel";
import { BUYER_MARK_INFO_KEY, buyerMarkXmp } from "../buyer-mark/xmp";

export const PDF_MAKER = "Marrowlace";

export interface PrintPdfOptions {
  readonly creationDate: Date;
  /** The document language (the locale). */
  readonly lang: string;
  readonly signal?: AbortSignal;
  /** Called after each page with its 1-based number and the page count. */
  readonly onProgress?: (done: number, total: number) => void;
}

/**
 * Writes the documents' pages, in order, as one PDF file. After each page it
 * reports progress, yields one turn and checks the signal, so a cancel stops
 * after the page being drawn with `JobCancelled` and no bytes. The first
 * document with a buyer mark gives the file's metadata channel: its token in
 * the Info dictionary and, with its plan, the XMP packet.
 */
export async function printDocumentsPdf(
  documents: readonly PrintDocument[],
  fonts: PrintFontSet,
  options: PrintPdfOptions,
): Promise<Uint8Array> {
  if (documents.length === 0) throw new Error("Cannot export a PDF without a print document.");
  throwIfCancelled(options.signal);
  return writePdf(
    documents.flatMap((doc) => pdfPagesOf(doc)),
    fonts,
    {
      symbolPath: chartSymbolPath,
      deflate: defaultDeflater,
      ...printPdfFile(documents, options),
      onPage: async (index, count) => {
        options.onProgress?.(index + 1, count);
        await yieldToInterface();
        throwIfCancelled(options.signal);
      },
    },
  );
}

/** The file-wide entries of the documents' PDF: information from the first document, the metadata channel from the first with a mark. */
export function printPdfFile(
  documents: readonly PrintDocument[],
  options: Pick<PrintPdfOptions, "creationDate" | "lang">,
): Pick<WritePdfOptions, "info" | "metadataXml"> {
  const first = documents[0];
  const mark = documents.find((doc) => doc.buyerMark)?.buyerMark;
  return {
    info: {
      title: first.info.title,
      ...(first.info.designer ? { author: first.info.designer } : {}),
      creator: PDF_MAKER,
      producer: PDF_MAKER,
      creationDate: options.creationDate,
      lang: options.lang,
      ...(mark ? { custom: { [BUYER_MARK_INFO_KEY]: mark.token } } : {}),
    },
    ...(mark?.plan ? { metadataXml: buyerMarkXmp(mark.plan, mark.token) } : {}),
  };
}
