// The pattern pages of a buyer copy in chromium: the materials with the
// garment pieces table, written rows of garment pieces with their no-stitch
// chips, the terms from a brand kit, a row long enough to run over several
// pages, and a sample sheet of three size charts, each page painted by the
// page painter on a canvas and all written as one PDF file, for the
// end-to-end test that compares them.
import { buildPrintDocument } from "../builder/build-document";
import { packSampleSheets } from "../pages/chart/sample-sheets";
import type { PrintDocument } from "../pages/document";
import { paintPrintPage } from "../painter/paint";
import { pdfPagesOf } from "../painter/pdf-pages";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf } from "../pdf/write-pdf";
import { chartSymbolPath } from "../symbols/symbol-paths";
import type { PrintFontSet } from "../fonts/print-fonts";
import { dividedChart, patternSettings, ringChart, withLongRow, writtenRows } from "./pattern-document";
import { base64, canvasPage, loadSceneFonts } from "./scene-support";

let fonts: PrintFontSet | undefined;

async function loadFonts(): Promise<void> {
  fonts = await loadSceneFonts();
}

const BRAND_KIT = {
  terms: "You may sell items you make from this pattern.\nPlease do not share or resell the pattern itself.",
  patternNumber: "DV-021",
  version: "1.1",
  shop: "shop.example",
};
const BUYER = {
  name: "Ann Reader",
  order: "1042",
  copyId: "f773d32b",
  madeOn: "2026-03-01",
  title: "Divided Vest Back",
  placement: "bottom",
} as const;

function documents(): PrintDocument[] {
  const sections = { cover: false, notes: false, materials: false, chart: false, instructions: true, terms: true };
  const vest = buildPrintDocument({
    pattern: dividedChart(24, 30, 14),
    settings: patternSettings(6.35, { sections: { ...sections, materials: true } }),
    fonts: fonts!,
    info: { title: "Divided Vest Back", designer: "Ann Maker", copyright: "© 2026 Ann Maker" },
    brandKit: BRAND_KIT,
    buyerMark: BUYER,
  });
  const size = (title: string, cols: number, rows: number) =>
    buildPrintDocument({
      pattern: ringChart(cols, rows, 3),
      settings: patternSettings(4.2, {
        mode: "blocks",
        bwSheet: false,
        sections: { ...sections, chart: true, instructions: false, terms: false },
      }),
      fonts: fonts!,
      info: { title },
    });
  return [
    vest,
    longRow(),
    ...packSampleSheets([size("Size S", 12, 10), size("Size M", 14, 12), size("Size L", 16, 14)], "Sizes S to L"),
  ];
}

/** Three rows of one increase section, the second long enough to fill several pages. */
function longRow(): PrintDocument {
  return buildPrintDocument({
    pattern: ringChart(20, 3, 3),
    settings: patternSettings(6.35, { sections: { ...NO_SECTIONS, instructions: true } }),
    fonts: fonts!,
    info: { title: "Sunrise Yoke" },
    written: withLongRow(
      writtenRows(3, () => "increase"),
      2,
      150,
    ),
  });
}

const NO_SECTIONS = { cover: false, notes: false, materials: false, chart: false, instructions: false, terms: false };

/** Pages of the document whose long row runs over several pages. */
function longRowPageCount(): number {
  return longRow().pages.length;
}

const pagesOf = (docs: readonly PrintDocument[]) => docs.flatMap((doc) => doc.pages.map((_, i) => ({ doc, index: i })));

function pageCount(): number {
  return pagesOf(documents()).length;
}

/** The kinds of the pages, in order. */
function pageKinds(): string[] {
  return pagesOf(documents()).map(({ doc, index }) => doc.pages[index].kind);
}

/** One page on a canvas. */
function drawCanvas(scale: number, n: number) {
  const { doc, index } = pagesOf(documents())[n];
  return canvasPage(fonts!, doc.width, doc.height, scale, (target) => paintPrintPage(doc, index, target));
}

async function pdf(): Promise<string> {
  const bytes = await writePdf(documents().flatMap(pdfPagesOf), fonts!, {
    symbolPath: chartSymbolPath,
    deflate: defaultDeflater,
    info: { title: "Divided Vest Back", creationDate: new Date(Date.UTC(2026, 0, 2)) },
  });
  return base64(bytes);
}

Object.assign(globalThis, {
  printPatternPages: { loadFonts, pageCount, pageKinds, longRowPageCount, drawCanvas, pdf },
});
