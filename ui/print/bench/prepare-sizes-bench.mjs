// The decorated varsity jacket in all nine sizes prepared in the print
// preparation worker in chromium and its file written through the "pages"
// job: time to the file's bytes, time to the first progress report (target:
// under 200 ms) and the interface thread's longest task meanwhile (target:
// under 50 ms; long tasks are those over 50 ms, none gives 0), beside the
// same preparation and file made on the page's own thread, run by run in
// turn. BENCH_RUNS changes the runs.
import { resolve } from "node:path";
import { runScratchChecks, serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";
import { figure } from "./figure.mjs";

const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const page = resolve(import.meta.dirname, "prepare-sizes-page.ts");

const server = await serveScratchPage(`import ${JSON.stringify(page)};\n`);
const chrome = await startBrowser();
try {
  const runs = [];
  for (let i = 0; i <= RUNS; i++) {
    const { result, errors } = await runScratchChecks(chrome, server);
    if (errors.length > 0) throw new Error(errors.join("\n"));
    if (!result.same) throw new Error("the worker's file and the thread's differ");
    if (i > 0) runs.push(result); // the first run warms up
  }
  const { pages, size } = runs[0].worker;
  const name = `garment in nine sizes prepared in the worker, then its pdf (${pages} pages, ${(size / 1e6).toFixed(1)} MB)`;
  const inWorker = figure(
    name,
    runs.map((r) => r.worker.ms / 1000),
    "s",
    2,
  );
  const onThread = figure(
    "the same on the interface thread",
    runs.map((r) => r.thread.ms / 1000),
    "s",
    2,
  );
  console.log(`${name} vs the same on the interface thread: ${(inWorker / onThread).toFixed(2)}`);
  figure(
    "first progress report from the worker",
    runs.map((r) => r.worker.firstProgressMs),
    "ms",
    0,
  );
  const longest = figure(
    "interface longest task while preparing nine sizes",
    runs.map((r) => r.worker.longestTaskMs),
    "ms",
    0,
  );
  const threadLongest = figure(
    "interface longest task preparing on the thread",
    runs.map((r) => r.thread.longestTaskMs),
    "ms",
    0,
  );
  console.log(`interface longest task while preparing nine sizes vs 50 ms target: ${(longest / 50).toFixed(2)}`);
  console.log(
    `interface longest task while preparing nine sizes vs on the thread: ${(longest / threadLongest).toFixed(2)}`,
  );
} finally {
  await chrome.close();
  await server.close();
}
