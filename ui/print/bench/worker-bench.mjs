// The whole pattern of a 200 x 200 chart prepared in the print preparation
// worker in chromium: time from the request to the file's bytes, and the
// longest task of the interface thread meanwhile (long tasks are those over
// 50 ms; none gives 0). PDF_BENCH_RUNS changes the runs.
import { resolve } from "node:path";
import { runScratchChecks, serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";

const RUNS = Number(process.env.PDF_BENCH_RUNS ?? 3);
const page = resolve(import.meta.dirname, "worker-page.ts");

function figure(name, values, unit, digits) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  const f = (v) => v.toFixed(digits);
  console.log(`${name}: ${f(median)} ${unit} (${f(sorted[0])}–${f(sorted[sorted.length - 1])}, ${values.length} runs)`);
}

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
