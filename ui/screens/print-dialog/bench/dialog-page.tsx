// The benchmark page: opens the print dialog on a 1000 x 1000 chart, as the
// shell does, and reports the long tasks (over 50 ms) the page's own thread
// ran from the opening until the first page is previewed. The rows are
// written either by the preparation worker (the dialog's own way) or on
// this thread (the way it wrote them before), to compare the two. Then the
// preview document's build is timed alone: in one piece, as the one task it
// would be, and in the slices the dialog runs it in, by its longest slice.
import { createRoot } from "react-dom/client";
import { ChartDocument, GARMENT_PIECE_KEY, type Pattern } from "../../../document";
import { draftGarment, findGarmentEngine } from "../../../garments";
import {
  buildPrintDocument,
  printDocumentSteps,
  instructionsForPrint,
  PRINT_SETTINGS_KEY,
  printSettingsFor,
  runStepsInSlices,
  type PrintDocumentRequest,
} from "../../../print";
import { loadPrintFonts } from "../../../print/fonts/load";
import { ringChart } from "../../../print/testing/pattern-document";
import { PrintDialog } from "../PrintDialog";
import { normalizeBrand } from "../../../shell/settings";
import { writeRowsInWorker, type WritePrintRows } from "../rows";
import { SECTION_PRESETS } from "../choices";

export type RowsWriter = "worker" | "thread";

/** What one opening measured: every long task, the longest, and the time to the first previewed page. */
export interface DialogOpening {
  readonly longestTaskMs: number;
  readonly tasksMs: readonly number[];
  readonly openMs: number;
  /** The preview document's build in one piece: the task it would make. */
  readonly oneShotMs: number;
  /** The longest slice of the same build as the dialog runs it. */
  readonly longestSliceMs: number;
}

const onThisThread: WritePrintRows = async (pattern) => instructionsForPrint(pattern, { section: true });
const turn = (ms = 0) => new Promise((resolve) => setTimeout(resolve, ms));
const previewShown = () => document.querySelector('[role="img"][aria-label^="print.preview.alt"]') !== null;

/** Shows the dialog on the chart; answers when its first page is previewed, with the way to take it down. */
async function showDialog(
  doc: ChartDocument,
  writeRows: WritePrintRows,
  garmentPieces?: readonly ChartDocument[],
): Promise<() => void> {
  const host = document.body.appendChild(document.createElement("div"));
  const root = createRoot(host);
  root.render(
    <PrintDialog
      doc={doc}
      tabName="Benchmark"
      onBuyerCopies={() => undefined}
      tabPath={null}
      locale="en-US"
      files={{
        inMemory: true,
        pickExportLocation: async () => null,
        writeExport: async () => undefined,
        basename: (p) => p,
        dirname: (p) => p,
      }}
      reveal={null}
      brandKit={normalizeBrand(null)}
      onBrandKit={() => undefined}
      onOpenSettings={() => undefined}
      log={{ info: () => undefined, warn: (event, fields) => console.warn(event, fields) }}
      t={(key, values) => (values ? `${key} ${JSON.stringify(values)}` : key)}
      showToast={() => undefined}
      systemPrint={null}
      onClose={() => undefined}
      writeRows={writeRows}
      {...(garmentPieces ? { garmentPieces } : {})}
    />,
  );
  while (!previewShown()) await turn(5);
  return () => {
    root.unmount();
    host.remove();
  };
}

/** The build in the dialog's slices, timing each slice from one pause to the next. */
async function longestSlice(request: PrintDocumentRequest): Promise<number> {
  let longest = 0;
  let began = performance.now();
  await runStepsInSlices(printDocumentSteps(request), {
    pause: async () => {
      longest = Math.max(longest, performance.now() - began);
      await turn();
      began = performance.now();
    },
  });
  return Math.max(longest, performance.now() - began);
}

(window as unknown as { openPrintDialog(writer: RowsWriter): Promise<DialogOpening> }).openPrintDialog = async (
  writer,
) => {
  // Fonts are parsed once per page load and the chart exists before the dialog opens: neither is the dialog's work.
  // Nor is the page's first layout of the dialog and its text: a small chart's dialog is shown and taken down first,
  // as a program that has laid out its window before.
  await loadPrintFonts();
  const writeRows = writer === "worker" ? writeRowsInWorker : onThisThread;
  (await showDialog(new ChartDocument(ringChart(40, 40, 3)), writeRows))();
  const doc = new ChartDocument(ringChart(1000, 1000, 40));
  await turn();
  const tasks: number[] = [];
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) tasks.push(entry.duration);
  });
  observer.observe({ type: "longtask", buffered: false });
  // The window the bench reads the thread's own time of tasks in, from its trace.
  performance.mark("print-dialog-opening");
  const start = performance.now();
  const takeDown = await showDialog(doc, writeRows);
  const openMs = performance.now() - start;
  // Long tasks are reported after they end; a few more turns let the preview's drawing in.
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  await turn(100);
  observer.disconnect();
  performance.mark("print-dialog-previewed");
  takeDown();
  const { fonts } = await loadPrintFonts();
  const request = {
    pattern: doc.pattern,
    settings: printSettingsFor(doc, "en-US"),
    fonts,
    info: { title: "Benchmark" },
    written: instructionsForPrint(doc.pattern, { section: true }),
  };
  const before = performance.now();
  buildPrintDocument(request);
  const oneShotMs = performance.now() - before;
  await turn(50);
  return {
    longestTaskMs: Math.max(0, ...tasks),
    tasksMs: tasks.map(Math.round),
    openMs,
    oneShotMs,
    longestSliceMs: await longestSlice(request),
  };
};

/** The long tasks of the page's own thread while `run` runs. */
async function longTasksOf(run: () => Promise<void>): Promise<number[]> {
  const tasks: number[] = [];
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) tasks.push(entry.duration);
  });
  observer.observe({ type: "longtask", buffered: false });
  await run();
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  await turn(100);
  observer.disconnect();
  return tasks;
}

/** A chart whose stored print settings ask for both packages with making essentials. */
function withEssentials(pattern: Pattern): Pattern {
  const settings = printSettingsFor(new ChartDocument(pattern), "en-US");
  const stored = { ...settings, sections: { ...SECTION_PRESETS.both }, includeMakingEssentials: true };
  return { ...pattern, extensions: { ...pattern.extensions, [PRINT_SETTINGS_KEY]: stored } };
}

/**
 * The dialog opened on the men's varsity jacket's 5X Back from its garment
 * tab, with making essentials (its own materials and measurement sheet), or
 * on the same chart without its garment record: the longest long task
 * until page 1 is previewed, and the time to it.
 */
(
  window as unknown as {
    openGarmentPiece(
      garment: boolean,
    ): Promise<{ longestTaskMs: number; openMs: number; essentials: boolean; pages: number }>;
  }
).openGarmentPiece = async (garment) => {
  await loadPrintFonts();
  (await showDialog(new ChartDocument(ringChart(40, 40, 3)), writeRowsInWorker))();
  const set = draftGarment(findGarmentEngine("varsity-jacket-mens")!, { size: "5X", chartOrientation: "asWorn" });
  const charts = set.patterns.pieces.flatMap(({ pattern, bust }) => (bust ? [pattern, bust.pattern] : [pattern]));
  const back = withEssentials(charts[0]);
  const { [GARMENT_PIECE_KEY]: _record, ...plain } = back.extensions;
  const doc = new ChartDocument(garment ? back : { ...back, extensions: plain });
  const pieces = garment ? [doc, ...charts.slice(1).map((chart) => new ChartDocument(chart))] : undefined;
  await turn();
  let openMs = 0;
  let essentials = false;
  let pages = 0;
  const tasks = await longTasksOf(async () => {
    const start = performance.now();
    const takeDown = await showDialog(doc, writeRowsInWorker, pieces);
    openMs = performance.now() - start;
    // What was previewed: the essentials' pages (no saved-layout notice), and the page count.
    essentials = !document.body.textContent!.includes("print.exportChoice.savedLayout");
    const label = document.querySelector('[role="img"][aria-label^="print.preview.alt"]')!.getAttribute("aria-label")!;
    pages = Number(/"total":(\d+)/.exec(label)?.[1] ?? 0);
    takeDown();
  });
  return { longestTaskMs: Math.max(0, ...tasks), openMs, essentials, pages };
};
