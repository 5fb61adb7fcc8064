// The print dialog opening on a 1000 x 1000 chart in chromium: the longest
// task of the interface thread from the opening until the first page is
// previewed, with the chart's rows written in the preparation worker and,
// for comparison, on the interface thread; then the preview document's
// build alone, in one piece and by the longest of the slices the dialog
// runs it in. The longest task is given in wall time (the page's own long
// tasks) and in the thread's time from a trace, which a loaded machine does
// not stretch. PRINT_DIALOG_BENCH_RUNS changes the runs (each in a fresh tab
// whose dialog has been shown once on a small chart; one warm-up run per
// writer first). Run with tsx (bench/print-dialog), which reads the shared
// summary line.
import { resolve } from "node:path";
import { summary, vsYardstick } from "../../../bench-support/summary";
import { longestTaskThreadMs, TASK_TRACE_CATEGORIES } from "../../../bench-support/trace-tasks.mjs";
import { serveScratchPage, startBrowser } from "../../../e2e/support/browser.mjs";

const RUNS = Number(process.env.PRINT_DIALOG_BENCH_RUNS ?? 5);
const page = resolve(import.meta.dirname, "dialog-page.tsx");

/** `run` on the benchmark page in a fresh tab, once the page has set its functions up; a page error fails it. */
async function inTab(chrome, server, run) {
  const tab = await chrome.browser.newPage({ viewport: { width: 1400, height: 900 } });
  const errors = [];
  tab.on("pageerror", (error) => errors.push(error.message));
  try {
    await tab.goto(server.url + "/");
    await tab.waitForFunction(() => typeof window.openGarmentPiece === "function");
    const result = await run(tab);
    if (errors.length > 0) throw new Error(errors.join("\n"));
    return result;
  } finally {
    await tab.close();
  }
}

const open = (chrome, server, writer) =>
  inTab(chrome, server, async (tab) => {
    await chrome.browser.startTracing(tab, { categories: TASK_TRACE_CATEGORIES });
    const result = await tab.evaluate((w) => window.openPrintDialog(w), writer);
    const threadMs = longestTaskThreadMs(
      await chrome.browser.stopTracing(),
      "print-dialog-opening",
      "print-dialog-previewed",
    );
    return { ...result, threadMs };
  });

/** One opening of the dialog on the jacket's 5X Back, with its garment record or without. */
const openPiece = (chrome, server, garment) =>
  inTab(chrome, server, (tab) => tab.evaluate((g) => window.openGarmentPiece(g), garment));

const server = await serveScratchPage(`import ${JSON.stringify(page)};\n`);
const chrome = await startBrowser();
try {
  const medians = {};
  const writers = [
    ["thread", "rows on the interface thread"],
    ["worker", "rows in the preparation worker"],
  ];
  for (const [writer, words] of writers) {
    const runs = [];
    for (let i = 0; i <= RUNS; i++) {
      const result = await open(chrome, server, writer);
      if (i > 0) runs.push(result);
    }
    console.log(`(${words}: long tasks of the last run ${JSON.stringify(runs.at(-1).tasksMs)} ms)`);
    medians[writer] = summary(
      `print dialog opening 1000x1000 chart, longest interface task until page 1 is previewed, ${words}`,
      "ms",
      runs.map((r) => r.longestTaskMs),
      0,
    );
    summary(
      `print dialog opening 1000x1000 chart, longest interface task until page 1 is previewed in thread time, ${words}`,
      "ms",
      runs.map((r) => r.threadMs),
      0,
    );
    summary(
      `print dialog opening 1000x1000 chart to its first page, ${words}`,
      "s",
      runs.map((r) => r.openMs / 1000),
      2,
    );
    if (writer !== "worker") continue;
    medians.oneShot = summary(
      "print dialog preview document 1000x1000 chart, built in one piece (one task)",
      "ms",
      runs.map((r) => r.oneShotMs),
      0,
    );
    medians.slice = summary(
      "print dialog preview document 1000x1000 chart, longest slice of the build as the dialog runs it",
      "ms",
      runs.map((r) => r.longestSliceMs),
      0,
    );
  }
  console.log(`print dialog longest task, worker vs interface thread: ${(medians.worker / medians.thread).toFixed(2)}`);
  // The garment piece and the same chart without its record, opened in turn (one warm-up each first).
  const piece = { garment: [], plain: [] };
  for (let i = 0; i <= RUNS; i++) {
    const [garment, plain] = [await openPiece(chrome, server, true), await openPiece(chrome, server, false)];
    if (i === 0) {
      // Both previews carry making essentials; the piece's adds its measurement sheet to the notes.
      if (!garment.essentials || !plain.essentials || !(garment.pages >= plain.pages))
        throw new Error(`previews amiss: ${JSON.stringify({ garment, plain })}`);
      console.log(`(pages previewed: the piece ${garment.pages}, without its record ${plain.pages})`);
      continue;
    }
    piece.garment.push(garment);
    piece.plain.push(plain);
  }
  const longest = summary(
    "print dialog varsity jacket 5X Back with making essentials, longest interface task until page 1 is previewed",
    "ms",
    piece.garment.map((r) => r.longestTaskMs),
    0,
  );
  summary(
    "print dialog the same chart without its garment record, longest interface task until page 1 is previewed",
    "ms",
    piece.plain.map((r) => r.longestTaskMs),
    0,
  );
  const ours = summary(
    "print dialog varsity jacket 5X Back with making essentials to its first page",
    "s",
    piece.garment.map((r) => r.openMs / 1000),
    2,
  );
  const yardstick = summary(
    "print dialog the same chart without its garment record to its first page",
    "s",
    piece.plain.map((r) => r.openMs / 1000),
    2,
  );
  vsYardstick("print dialog varsity jacket 5X Back with making essentials to its first page", ours, yardstick);
  console.log(
    `print dialog varsity jacket 5X Back longest task target: under 50 ms, ${longest < 50 ? "met" : "not met"}`,
  );
  console.log(
    `print dialog preview build, longest slice vs one piece: ${(medians.slice / medians.oneShot).toFixed(2)}`,
  );
} finally {
  await chrome.close();
  await server.close();
}
