// The whole pattern of a 200 x 200 chart prepared in the print preparation
// worker in chromium: time from the request to the file's bytes, and the
// longest task of the interface thread meanwhile (long tasks are those over
// 50 ms; none gives 0). PDF_BENCH_RUNS changes the runs.
import { resolve } from "node:path";
import { runScratchChecks, serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";
import { figure } from "./figure.mjs";

const RUNS = Number(process.env.PDF_BENCH_RUNS ?? 3);
const page = resolve(import.meta.dirname, "worker-page.ts");

const server = await serveScratchPage(`import ${JSON.stringify(page)};\n`);
const chrome = await startBrowser();
try {
  const runs = [];
  for (let i = 0; i <= RUNS; i++) {
    const { result, errors } = await runScratchChecks(chrome, server);
    if (errors.length > 0) throw new Error(errors.join("\n"));
    if (i > 0) runs.push(result); // the first run warms up
  }
  figure(
    `pattern pdf in the preparation worker 200x200 chart 40 colours (${runs[0].pages} pages)`,
    runs.map((r) => r.ms / 1000),
    "s",
    2,
  );
  figure(
    "interface longest task while preparing",
    runs.map((r) => r.longestTaskMs),
    "ms",
    0,
  );
  figure(
    "interface longest task vs 50 ms target",
    runs.map((r) => r.longestTaskMs / 50),
    "x",
    2,
  );
} finally {
  await chrome.close();
  await server.close();
}
