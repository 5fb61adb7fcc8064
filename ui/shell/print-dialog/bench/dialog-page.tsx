// The benchmark page: opens the print dialog on a 1000 x 1000 chart, as the
// shell does, and reports the long tasks (over 50 ms) the page's own thread
// ran from the opening until the first page is previewed. The rows are
// written either by the preparation worker (the dialog's own way) or on
// this thread (the way it wrote them before), to compare the two; then the
// preview document's build is timed alone, the part still on this thread.
import { createRoot } from "react-dom/client";
import { ChartDocument } from "../../../document";
import { buildPrintDocument, instructionsForPrint, printSettingsFor } from "../../../print";
import { ringChart } from "../../../print/testing/pattern-document";
import { loadPrintFonts } from "../fonts";
import { PrintDialog } from "../PrintDialog";
import { writeRowsInWorker, type WritePrintRows } from "../rows";

export type RowsWriter = "worker" | "thread";

/** What one opening measured: every long task, the longest, and the time to the first previewed page. */
export interface DialogOpening {
  readonly longestTaskMs: number;
  readonly tasksMs: readonly number[];
  readonly openMs: number;
  /** The preview document's build alone, as the dialog makes it on this thread once the rows are in. */
  readonly buildMs: number;
}

const onThisThread: WritePrintRows = async (pattern) => instructionsForPrint(pattern, { section: true });
const turn = (ms = 0) => new Promise((resolve) => setTimeout(resolve, ms));

(window as unknown as { openPrintDialog(writer: RowsWriter): Promise<DialogOpening> }).openPrintDialog = async (writer) => {
  // Fonts are parsed once per page load and the chart exists before the dialog opens: neither is the dialog's work.
  await loadPrintFonts();
  const doc = new ChartDocument(ringChart(1000, 1000, 40));
  const host = document.body.appendChild(document.createElement("div"));
  await turn();
  const tasks: number[] = [];
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) tasks.push(entry.duration);
  });
  observer.observe({ type: "longtask", buffered: false });
  const start = performance.now();
  createRoot(host).render(
    <PrintDialog
      doc={doc}
      tabName="Benchmark"
      tabPath={null}
      locale="en-US"
      files={{ inMemory: true, pickExportLocation: async () => null, writeExport: async () => undefined, basename: (p) => p, dirname: (p) => p }}
      reveal={null}
      brandKit={null}
      log={{ info: () => undefined, warn: (event, fields) => console.warn(event, fields) }}
      t={(key) => key}
      showToast={() => undefined}
      systemPrint={null}
      onClose={() => undefined}
      writeRows={writer === "worker" ? writeRowsInWorker : onThisThread}
    />,
  );
  while (!document.querySelector('[role="img"][aria-label^="print.preview.alt"]')) await turn(5);
  const openMs = performance.now() - start;
  // Long tasks are reported after they end; a few more turns let the preview's drawing in.
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  await turn(100);
  observer.disconnect();
  const { fonts } = await loadPrintFonts();
  const written = instructionsForPrint(doc.pattern, { section: true });
  const before = performance.now();
  buildPrintDocument({ pattern: doc.pattern, settings: printSettingsFor(doc, "en-US"), fonts, info: { title: "Benchmark" }, written });
  const buildMs = performance.now() - before;
  return { longestTaskMs: Math.max(0, ...tasks), tasksMs: tasks.map(Math.round), openMs, buildMs };
};
