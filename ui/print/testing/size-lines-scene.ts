// A combined size chart in chromium: the varsity jacket's Back in four sizes
// with its size lines, each chart page painted by the page painter on a
// canvas and written as one PDF file, for the end-to-end test that compares
// them.
import type { PrintFontSet } from "../fonts/print-fonts";
import type { ChartPrintDocument } from "../pages/document";
import { paintPrintPage } from "../painter/paint";
import { pdfPagesOf } from "../painter/pdf-pages";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf } from "../pdf/write-pdf";
import { chartSymbolPath } from "../symbols/symbol-paths";
import { base64, canvasPage, loadSceneFonts } from "./scene-support";
import { combinedBack } from "./size-lines-document";

let fonts: PrintFontSet | undefined;
let doc: ChartPrintDocument | undefined;

async function loadFonts(): Promise<void> {
  fonts = await loadSceneFonts();
  doc = combinedBack(fonts).doc;
}

function pageCount(): number {
  return doc!.pages.length;
}

/** One page on a canvas. */
function drawCanvas(scale: number, index: number) {
  return canvasPage(fonts!, doc!.width, doc!.height, scale, (target) => paintPrintPage(doc!, index, target));
}

async function pdf(): Promise<string> {
  const bytes = await writePdf(pdfPagesOf(doc!), fonts!, {
    symbolPath: chartSymbolPath,
    deflate: defaultDeflater,
    info: { title: "Varsity jacket", creationDate: new Date(Date.UTC(2026, 0, 2)) },
  });
  return base64(bytes);
}

Object.assign(globalThis, { printSizeLines: { loadFonts, pageCount, drawCanvas, pdf } });
