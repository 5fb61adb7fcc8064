// The PDF files of a batch of buyer copies: one document laid out and painted
// once, each copy then writing only what its mark changes.
import type { BuyerMark } from "../buyer-mark/mark";
import { planBuyerMarkForPrint } from "../buyer-mark/plan";
import type { PrintFontSet } from "../fonts/print-fonts";
import type { PrintDocument } from "../pages/document";
import { pdfPagesOf } from "../painter/pdf-pages";
import { preparePdfCopies } from "../pdf/copies";
import { defaultDeflater } from "../pdf/deflate";
import { chartSymbolPath } from "../symbols/symbol-paths";
import { printPdfFile } from "./pdf";

export interface BuyerCopyPdfs {
  /**
   * The copy's file: the bytes `printDocumentsPdf` writes for the document
   * with this mark. A mark of another title or placement than the
   * document's is refused with a RangeError: those change the pages.
   */
  pdf(mark: BuyerMark, creationDate: Date): Promise<Uint8Array>;
}

/** Prepares the copies of a document laid out with a buyer mark (the batch's first); the file's language is `lang`. */
export async function prepareBuyerCopyPdfs(
  doc: PrintDocument,
  fonts: PrintFontSet,
  options: { readonly lang: string },
): Promise<BuyerCopyPdfs> {
  const first = doc.buyerMark;
  if (!first?.plan) throw new RangeError("Buyer copies need a document laid out with a buyer mark.");
  const batch = first.plan;
  const copies = await preparePdfCopies(pdfPagesOf(doc), fonts, {
    symbolPath: chartSymbolPath,
    deflate: defaultDeflater,
    first,
  });
  return {
    pdf: (mark, creationDate) => {
      if (mark.title !== batch.title || mark.placement !== batch.placement)
        return Promise.reject(new RangeError("The copies of one document share its title and placement."));
      const planned = planBuyerMarkForPrint(mark, doc.wording, fonts)!;
      return copies.write(
        planned,
        printPdfFile([{ ...doc, buyerMark: planned }], { creationDate, lang: options.lang }),
      );
    },
  };
}
