// Painting keep-details protection and background touch-ups in Debian's
// chromium: the real hooks and surfaces of the photo screen (see
// paint-page.js), a stroke of 60 mouse moves at 60 a second over a 512 ×
// 384 protection mask and over a 1,024 × 768 subject mask, released, and
// the stroke's end taken in (the new mask made and handed over). Figure:
// the interface thread's longest task from the press to 300 ms after the
// release (target: under 16 ms, one frame). Run through bench/photo-paint;
// PHOTO_PAINT_BENCH_RUNS sets the strokes (default 7).
import { resolve } from "node:path";
import { summary } from "../../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../../e2e/support/browser.mjs";

const RUNS = Number(process.env.PHOTO_PAINT_BENCH_RUNS ?? 7);
const HERE = resolve(import.meta.dirname, "..");

type BenchWindow = { ready(): boolean; watch(): void; longest(): number };

const server = await serveScratchPage(`import ${JSON.stringify(resolve(`${HERE}/bench/paint-page.js`))};\n`);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage({ viewport: { width: 800, height: 800 } });
  await page.goto(server.url);
  await page.waitForFunction(() => (window as unknown as BenchWindow).ready?.() === true, null, { timeout: 120_000 });
  /** One stroke across the surface whose top is `top`; answers the longest task meanwhile. */
  const stroke = async (top: number, run: number) => {
    const y = top + 60 + run * 40;
    await page.mouse.move(20, y);
    await page.evaluate(() => (window as unknown as BenchWindow).watch());
    await page.mouse.down();
    for (let move = 1; move <= 60; move++) {
      await page.mouse.move(20 + move * 8, y + 30 * Math.sin(move / 6));
      await page.waitForTimeout(16);
    }
    await page.mouse.up();
    await page.waitForTimeout(300);
    return page.evaluate(() => (window as unknown as BenchWindow).longest());
  };
  const protect: number[] = [];
  const touchUp: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    protect.push(await stroke(0, run));
    touchUp.push(await stroke(400, run));
  }
  summary(
    "interface thread longest task painting a 512 px protect mask (gap between 4 ms timer turns)",
    "ms",
    protect,
    1,
  );
  summary(
    "interface thread longest task painting a 1024 px touch-up mask (gap between 4 ms timer turns)",
    "ms",
    touchUp,
    1,
  );
} finally {
  await chrome.close();
  await server.close();
}
