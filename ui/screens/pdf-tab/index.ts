export { PdfTabView } from "./PdfTabView";
export { PDF_TAB_TEXT_EN } from "./text.en";
export { MAX_PDF_BYTES } from "./pdf-document";
