// The PDF reader's worker: pdf.js parses and lays out pages here, away from
// the interface thread. Bundled like the other workers, so it is served from
// the asset table; loading the module starts pdf.js's own message handler.
import "pdfjs-dist/build/pdf.worker.min.mjs";
