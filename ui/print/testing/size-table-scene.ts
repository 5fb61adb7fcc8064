// The size-table pages in chromium: the sizing sheet and the yarn table's
// pages painted by the page painter on a canvas and written as one PDF
// file, for the end-to-end test that compares them.
import type { PrintFontSet } from "../fonts/print-fonts";
import { paintPrintPage } from "../painter/paint";
import { pdfPagesOf } from "../painter/pdf-pages";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf } from "../pdf/write-pdf";
import { chartSymbolPath } from "../symbols/symbol-paths";
import { base64, canvasPage, loadSceneFonts } from "./scene-support";
import { sizeTableDocument } from "./size-table-document";

let fonts: PrintFontSet | undefined;

async function loadFonts(): Promise<void> {
  fonts = await loadSceneFonts();
}

function pageCount(): number {
  return sizeTableDocument(fonts!).pages.length;
}

/** One page on a canvas. */
function drawCanvas(scale: number, index: number) {
  const doc = sizeTableDocument(fonts!);
  return canvasPage(fonts!, doc.width, doc.height, scale, (target) => paintPrintPage(doc, index, target));
}

async function pdf(): Promise<string> {
  const bytes = await writePdf(pdfPagesOf(sizeTableDocument(fonts!)), fonts!, {
    symbolPath: chartSymbolPath,
    deflate: defaultDeflater,
    info: { title: "Raglan pullover", creationDate: new Date(Date.UTC(2026, 0, 2)) },
  });
  return base64(bytes);
}

Object.assign(globalThis, { printSizeTable: { loadFonts, pageCount, drawCanvas, pdf } });
