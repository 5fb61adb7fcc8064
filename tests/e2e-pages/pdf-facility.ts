// The PDF document facility and chart reading of PDF pages in the web view
// (launch link "marrowlace:e2e-pdf-facility"), with pdf.js's worker and the
// chart-read worker started from the program's own files. The harness puts
// the PDFs in the charts folder's "pdf-facility" folder: refusals with their
// reasons (a file over the size limit, refused before pdf.js loads; a
// qpdf-encrypted file; a header followed by text; 5,001 pages), thumbnails
// of 401 pages, page kinds of our printed pattern and of a page holding only
// a JPEG, and the pattern's two pages read flat in the chart-read worker and
// joined.
import { createDesktopServices } from "../../ui/shell/services/desktop/index";
import { createIpcTransport } from "../../ui/shell/services/desktop/ipc-transport";
import type * as Pdf from "../../ui/pdf/index";
import { runWhenAsked } from "./support/report";

// The facility and chart reading load when asked, not with every page of the program.
let pdf: typeof Pdf;

const refusal = async (run: () => Promise<unknown>) => {
  try {
    await run();
    return "opened";
  } catch (error) {
    const chart = pdf.chartPdfErrorOf(error);
    const { name, reason, message } = error as Pdf.PdfOpenError;
    return { name, reason, message, chart: chart.reason, chartMessage: chart.message };
  }
};

/** Whether pdf.js has been loaded: its module names itself on the global object. */
const pdfjsLoaded = () => "pdfjsLib" in globalThis;

const open = async (bytes: Uint8Array, use: (document: Pdf.PdfDocument) => Promise<unknown>) => {
  const document = await pdf.openPdfDocument(bytes);
  try {
    return await use(document);
  } finally {
    await pdf.closePdfDocument(document);
  }
};

void runWhenAsked("pdf-facility", async () => {
  const { files } = await createDesktopServices(createIpcTransport());
  pdf = await import("../../ui/pdf/index");
  const { createChartReadClient, joinChartReads } = await import("../../ui/chart-read/index");
  const folder = files.join(await files.chartsFolder(), "pdf-facility");
  const file = (name: string) => files.read(files.join(folder, `${name}.pdf`));
  return {
    // Over the size limit: refused before pdf.js is loaded at all.
    huge: async () => ({
      refusal: await refusal(() => pdf.openPdfDocument(new Uint8Array(268_435_457))),
      pdfjsLoaded: pdfjsLoaded(),
    }),
    locked: async () => ({ refusal: await refusal(async () => pdf.openPdfDocument(await file("locked"))), pdfjsLoaded: pdfjsLoaded() }),
    damaged: () => refusal(() => pdf.openPdfDocument(new TextEncoder().encode("%PDF-1.7\nA list of yarns for the scarf.\n"))),
    pages5001: async () => refusal(async () => pdf.openPdfDocument(await file("pages-5001"))),
    pages401: async () =>
      open(await file("pages-401"), async (many) => {
        const progress: [number, number][] = [];
        const thumbs = await pdf.pdfPageThumbnails(many, (page, pages) => progress.push([page, pages]));
        const stop = new AbortController();
        stop.abort();
        const aborted = await pdf.pdfPageThumbnails(many, () => {}, stop.signal).then(
          () => "not stopped",
          (e: Error) => ({ name: e.name, message: e.message }),
        );
        const last = thumbs[400];
        return {
          count: thumbs.length,
          first: { kind: thumbs[0].kind, width: thumbs[0].thumb.width, height: thumbs[0].thumb.height },
          last: { index: last.index, kind: last.kind, thumb: { width: last.thumb.width, height: last.thumb.height, data: [...last.thumb.data] } },
          progress: [progress.length, progress.at(-1)],
          aborted,
        };
      }),
    giant: async () =>
      open(await file("giant"), (giant) => refusal(async () => pdf.renderPdfPageForReading(await giant.page(1), "drawn"))),
    scannedKind: async () => open(await file("scanned"), async (scan) => pdf.pdfPageKind(await scan.page(1))),
    pattern: async () =>
      open(await file("pattern"), async (pattern) => {
        const kinds = [];
        const pictures = [];
        for (let n = 1; n <= pattern.pages; n++) {
          const page = await pattern.page(n);
          const kind = await pdf.pdfPageKind(page);
          kinds.push(kind);
          pictures.push(await pdf.renderPdfPageForReading(page, kind));
        }
        const client = createChartReadClient();
        const mode = client.mode;
        // All pages queued to the worker at once, as several chosen pages are.
        const reads = await Promise.all(
          pictures.map((p) => client.read(p.data, p.width, p.height, { source: "flat", mode: "color" }).done),
        ).finally(() => client.terminate());
        const joined = joinChartReads(reads);
        return {
          kinds,
          size: [pictures[0].width, pictures[0].height],
          clientMode: mode,
          readSizes: reads.map((r) => [r.grid.cols, r.grid.rows]),
          join: {
            report: joined.report,
            cols: joined.cols,
            rows: joined.rows,
            key: joined.key.map((e) => ({ color: e.color, count: e.count })),
            cells: [...joined.cells],
          },
        };
      }),
  };
});
