// Line drawing in Debian's chromium: useOutlineEdges over the photo
// engine's worker holding a 3,000 × 2,000 photo, from choosing Line drawing
// to the frame after the first lines preview, the outlining model's run
// answered by a command channel after MODEL_MS with the stand-in's edge map
// (left out of the figure); against the preview's run alone over the stored
// edge map; and the interface thread's longest task meanwhile (target:
// under 50 ms). Run through bench/photo-lines; PHOTO_LINES_BENCH_RUNS sets
// the runs (default 7).
import { resolve } from "node:path";
import { summary } from "../../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../../e2e/support/browser.mjs";

const RUNS = Number(process.env.PHOTO_LINES_BENCH_RUNS ?? 7);
const MODEL_MS = 300;
const HERE = resolve(import.meta.dirname, "..");
const path = (file: string) => JSON.stringify(resolve(file));

const server = await serveScratchPage(`import ${path(`${HERE}/bench/lines-page.js`)};\n`);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage({ viewport: { width: 800, height: 600 } });
  await page.goto(`${server.url}/?model=${MODEL_MS}`);
  type BenchWindow = {
    loaded?: boolean;
    linesOnce(): Promise<{ ms: number; longest: number }>;
    runOnce(): Promise<number>;
  };
  await page.waitForFunction(() => (window as unknown as BenchWindow).loaded, null, { timeout: 120_000 });
  const toPreview: number[] = [];
  const runAlone: number[] = [];
  const longest: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const lines = await page.evaluate(() => (window as unknown as BenchWindow).linesOnce());
    toPreview.push(lines.ms - MODEL_MS);
    longest.push(lines.longest);
    runAlone.push(await page.evaluate(() => (window as unknown as BenchWindow).runOnce()));
  }
  console.log(`# the outlining model's run stands at ${MODEL_MS} ms in the command channel; its figure leaves it out`);
  const ours = summary(
    "Line drawing chosen on 3000 × 2000 to the first lines preview drawn (less the model's run)",
    "ms",
    toPreview,
    1,
  );
  const alone = summary("the same preview run over the stored edge map", "ms", runAlone, 1);
  console.log(`line drawing to preview vs yardstick: ${(ours / Math.max(alone, 0.01)).toFixed(2)}`);
  summary(
    "interface thread longest task from choosing to the preview (gap between 4 ms timer turns)",
    "ms",
    longest,
    1,
  );
} finally {
  await chrome.close();
  await server.close();
}
