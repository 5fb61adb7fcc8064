// The render benchmark in Debian's chromium: the scripted 10-second pan and
// zoom over a random 2000 × 2000 chart of 200 colours, three runs, printing
// the median frame time and the worst frame of each.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serveFolder, startBrowser } from "../../e2e/support/browser.mjs";
import { buildBenchPage, figureLines, slowestLine } from "./page-build.mjs";

const RUNS = Number(process.env.RENDER_BENCH_RUNS ?? 3);
const SECONDS = Number(process.env.RENDER_BENCH_SECONDS ?? (process.env.BENCH_SMOKE ? 1 : 10));
const [WIDTH, HEIGHT] = [1280, 800];

const folder = mkdtempSync(join(tmpdir(), "vq-render-bench-"));
let server;
let chrome;
try {
  await buildBenchPage("pan-zoom.ts", folder, "render benchmark");
  server = await serveFolder(folder);
  chrome = await startBrowser();
  const page = await chrome.browser.newPage({ viewport: { width: WIDTH, height: HEIGHT } });
  await page.goto(server.url + "/index.html");
  await page.waitForFunction(() => window.renderBench !== undefined);
  const runs = [];
  for (let i = 0; i < RUNS; i++) {
    const run = await page.evaluate((o) => window.renderBench.runPanZoom(o), {
      width: WIDTH,
      height: HEIGHT,
      seconds: SECONDS,
      dpr: 1,
      mode: process.env.RENDER_BENCH_MODE ?? "blocksSymbols",
    });
    runs.push(run.frames);
    console.error(
      `chromium run ${i + 1}: ${run.frames.length} frames, levels ${JSON.stringify(run.levels)}, ${run.tilesRendered} tiles rendered`,
    );
    if (process.env.RENDER_BENCH_VERBOSE) console.error(`  slowest: ${slowestLine(run.slowest)}`);
  }
  console.error(
    `Debian chromium (software canvas), ${SECONDS} s pan and zoom over 2000 × 2000 cells of 200 colours, ${WIDTH} × ${HEIGHT} canvas`,
  );
  for (const l of figureLines("chromium", runs)) console.log(l);
} finally {
  await chrome?.close();
  await server?.close();
  rmSync(folder, { recursive: true, force: true });
}
