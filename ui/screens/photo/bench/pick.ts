// "Just one thing" in Debian's chromium: the real picker hook, client and
// surface over a command channel whose ai_select_mask answers a 1024 × 768
// mask (a disc around the first point, made the way the decoder's answer
// is read) after DECODER_MS, the decoder's run. Figures: from the pointer's
// release to the frame that shows the drawn mask, less the decoder's run
// (target: at most 50 ms above it), against the yardstick of the same mask
// drawn straight onto a canvas (no hook, client or framework); then 100
// mouse moves over the picture in one second (pointer events sent in the
// page every 10 ms): the mask requests sent (one
// at a time, the moves between collapsing into the newest) and the
// interface thread's longest task (target: under 50 ms). Run through
// bench/photo-pick; PHOTO_PICK_BENCH_RUNS sets the runs (default 7).
import { resolve } from "node:path";
import { summary } from "../../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../../e2e/support/browser.mjs";

const RUNS = Number(process.env.PHOTO_PICK_BENCH_RUNS ?? 7);
const DECODER_MS = 30;
const HERE = resolve(import.meta.dirname, "..");
const path = (file: string) => JSON.stringify(resolve(file));

const PAGE_SCRIPT = `
import ${path(`${HERE}/bench/pick-page.js`)};
`;

const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage({ viewport: { width: 800, height: 600 } });
  await page.goto(`${server.url}/?decoder=${DECODER_MS}`);
  await page.waitForFunction(() => (window as unknown as { ready?: () => boolean }).ready?.() === true, null, {
    timeout: 120_000,
  });
  const shown: number[] = [];
  const yardstick: number[] = [];
  const sent: number[] = [];
  const longest: number[] = [];
  type BenchWindow = {
    clickShown(): Promise<number>;
    yardstick(): Promise<number>;
    hover(): Promise<{ requests: number; longest: number }>;
  };
  for (let run = 0; run < RUNS; run++) {
    const x = 100 + run * 40;
    await page.mouse.move(x, 150);
    await page.waitForTimeout(300);
    const waiting = page.evaluate(() => (window as unknown as BenchWindow).clickShown());
    await page.mouse.down();
    await page.mouse.up();
    shown.push((await waiting) - DECODER_MS);
    yardstick.push(await page.evaluate(() => (window as unknown as BenchWindow).yardstick()));

    await page.mouse.move(700, 500);
    await page.waitForTimeout(300);
    const hover = await page.evaluate(() => (window as unknown as BenchWindow).hover());
    sent.push(hover.requests);
    longest.push(hover.longest);
  }
  console.log(`# the decoder's run stands at ${DECODER_MS} ms in the command channel; the figures leave it out`);
  const ours = summary("pick click to the mask's frame, above the decoder's run (1024 × 768 mask)", "ms", shown, 1);
  const direct = summary("the same mask drawn straight onto a canvas, to its frame", "ms", yardstick, 1);
  console.log(`pick click to the mask's frame vs yardstick: ${(ours / Math.max(direct, 0.01)).toFixed(2)}`);
  summary("mask requests sent for 100 mouse moves in a second", "requests", sent, 0);
  summary("interface thread longest task during those moves (gap between 4 ms timer turns)", "ms", longest, 1);
} finally {
  await chrome.close();
  await server.close();
}
