// The print package: print settings and page geometry, the print wording,
// text setting, page furniture, the document model, chart symbol outlines
// and the two drawing targets (canvas and PDF) with the PDF writer; the
// colour key and colourways, the document info and cover, chart pagination
// and the chart grid drawing; the materials, instruction, terms and chart
// pages, the document builder and the page painter.
export * from "./errors";
export * from "./target";
export * from "./settings/geometry";
export * from "./settings/print-settings";
export * from "./settings/document-settings";
export * from "./settings/brand";
export * from "./wording/wording";
export * from "./wording/default-wording";
export { PRINT_TEXT_EN } from "./wording/text.en";
export * from "./text/print-text";
export * from "./symbols/parse-path";
export * from "./symbols/symbol-paths";
export * from "./document/types";
export * from "./canvas/canvas-target";
export * from "./legend/types";
export * from "./legend/legend";
export * from "./legend/stitch-extras";
export * from "./legend/colorways";
export * from "./info/info";
export * from "./info/cover";
export * from "./info/preview";
export * from "./pagination/pagination";
export * from "./pagination/page-frame";
export * from "./grid/draw-tile";
export * from "./grid/marker";
export { clipSegment, numberStep } from "./grid/geometry";
export * from "./furniture/ink";
export * from "./furniture/hatch";
export * from "./furniture/page-frame";
export * from "./furniture/specifications-grid";
export { TrueTypeFont } from "./fonts/true-type";
export { printFonts, printFontSetFromBytes } from "./fonts/print-fonts";
export { writePdf, type PdfPage, type PdfInfo, type WritePdfOptions } from "./pdf/write-pdf";
export type { SymbolPathSource } from "./pdf/resources";
export * from "./materials/layout";
export * from "./materials/draw";
export * from "./written/types";
export * from "./written/blocks";
export * from "./written/pages";
export * from "./written/for-print";
export * from "./written/export-choice";
export * from "./written/refers-to-chart";
export * from "./builder/text-pages";
export * from "./builder/terms-pages";
export * from "./builder/chart-pages";
export * from "./builder/references";
export * from "./builder/build-document";
export * from "./sections/cover";
export * from "./sections/text-pages";
export * from "./sections/instructions";
export * from "./chart-page/types";
export * from "./chart-page/ranges";
export * from "./chart-page/decorations";
export * from "./chart-page/draw";
export * from "./painter/paint";
export * from "./painter/pdf-pages";
export * from "./export/cancel";
export * from "./export/range";
export * from "./export/save";
export * from "./export/pdf";
export * from "./export/poster";
export * from "./prepare/protocol";
export * from "./prepare/client";
