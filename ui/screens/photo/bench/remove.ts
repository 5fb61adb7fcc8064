// "Remove something" in Debian's chromium: useRemoveObject over the photo
// engine's worker holding a 3,000 × 2,000 photo, a 200-pixel spot painted
// and let go, to the frame that says "Removed.": filled by the removal model
// through a command channel that answers after MODEL_MS (the model's run,
// left out of the figure), and by the engine's own inpainting, side by side;
// the interface thread's longest task meanwhile (target: under 50 ms). Run
// through bench/photo-remove; PHOTO_REMOVE_BENCH_RUNS sets the runs
// (default 7).
import { resolve } from "node:path";
import { summary } from "../../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../../e2e/support/browser.mjs";

const RUNS = Number(process.env.PHOTO_REMOVE_BENCH_RUNS ?? 7);
const MODEL_MS = 300;
const HERE = resolve(import.meta.dirname, "..");
const path = (file: string) => JSON.stringify(resolve(file));

const server = await serveScratchPage(`import ${path(`${HERE}/bench/remove-page.js`)};\n`);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage({ viewport: { width: 800, height: 600 } });
  await page.goto(`${server.url}/?model=${MODEL_MS}`);
  type BenchWindow = {
    ready(): boolean;
    loaded?: boolean;
    removeOnce(byModel: boolean): Promise<{ ms: number; longest: number }>;
  };
  await page.waitForFunction(
    () => (window as unknown as BenchWindow).ready?.() && (window as unknown as BenchWindow).loaded,
    null,
    {
      timeout: 120_000,
    },
  );
  const byModel: number[] = [];
  const byEngine: number[] = [];
  const longest: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const model = await page.evaluate(() => (window as unknown as BenchWindow).removeOnce(true));
    const engine = await page.evaluate(() => (window as unknown as BenchWindow).removeOnce(false));
    byModel.push(model.ms - MODEL_MS);
    byEngine.push(engine.ms);
    longest.push(Math.max(model.longest, engine.longest));
  }
  console.log(`# the model's run stands at ${MODEL_MS} ms in the command channel; its figure leaves it out`);
  const ours = summary(
    "200-pixel spot on 3000 × 2000, let go to Removed., by the model (less its run)",
    "ms",
    byModel,
    1,
  );
  const inpaint = summary("the same spot filled by the engine's inpainting, to Removed.", "ms", byEngine, 1);
  console.log(`removal by the model vs yardstick: ${(ours / Math.max(inpaint, 0.01)).toFixed(2)}`);
  summary("interface thread longest task during a fill (gap between 4 ms timer turns)", "ms", longest, 1);
} finally {
  await chrome.close();
  await server.close();
}
