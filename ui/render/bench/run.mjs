// The render benchmark in Debian's chromium: the scripted 10-second pan and
// zoom over a random 2000 × 2000 chart of 200 colours, three runs, printing
// the median frame time and the worst frame of each.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { build } from "vite";
import { serveFolder, startBrowser } from "../../e2e/support/browser.mjs";

const UI = resolve(import.meta.dirname, "../..");
const RUNS = Number(process.env.RENDER_BENCH_RUNS ?? 3);
const SECONDS = Number(process.env.RENDER_BENCH_SECONDS ?? 10);
const [WIDTH, HEIGHT] = [1280, 800];

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (v) => v.toFixed(2);
const line = (name, values, unit, what) =>
  `${name}: ${ms(median(values))} ${unit} (${ms(Math.min(...values))}–${ms(Math.max(...values))}, ${values.length} ${what})`;

const folder = mkdtempSync(join(tmpdir(), "vq-render-bench-"));
let server;
let chrome;
try {
  await build({
    configFile: false,
    logLevel: "silent",
    root: UI,
    build: {
      outDir: folder,
      emptyOutDir: false,
      minify: true,
      target: "es2022",
      lib: { entry: join(UI, "render/bench/pan-zoom.ts"), formats: ["es"], fileName: () => "bench.js" },
    },
  });
  writeFileSync(join(folder, "index.html"), '<!doctype html><meta charset="utf-8"><body style="margin:0"><script type="module" src="/bench.js"></script>\n');
  server = await serveFolder(folder);
  chrome = await startBrowser();
  const page = await chrome.browser.newPage({ viewport: { width: WIDTH, height: HEIGHT } });
  await page.goto(server.url + "/index.html");
  await page.waitForFunction(() => window.renderBench !== undefined);
  const medians = [];
  const worst = [];
  const worstAfterFirst = [];
  const counts = [];
  for (let i = 0; i < RUNS; i++) {
    const run = await page.evaluate(
      (o) => window.renderBench.runPanZoom(o),
      { width: WIDTH, height: HEIGHT, seconds: SECONDS, dpr: 1, mode: process.env.RENDER_BENCH_MODE ?? "blocksSymbols" },
    );
    medians.push(median(run.frames));
    worst.push(Math.max(...run.frames));
    worstAfterFirst.push(Math.max(...run.frames.slice(1)));
    counts.push(run.frames.length);
    console.error(`run ${i + 1}: ${run.frames.length} frames, levels ${JSON.stringify(run.levels)}, ${run.tilesRendered} tiles rendered`);
    if (process.env.RENDER_BENCH_VERBOSE) console.error(`  slowest: ${run.slowest.map((f) => `#${f.index} ${f.ms.toFixed(1)} ms ${f.level} +${f.rendered} z${f.zoom.toFixed(2)} cells ${f.painted}`).join(", ")}`);
  }
  console.log(`render pan and zoom, ${SECONDS} s over 2000 × 2000 cells of 200 colours, ${WIDTH} × ${HEIGHT} canvas, Debian chromium (software canvas)`);
  console.log(line("median frame time", medians, "ms", "runs"));
  console.log(line("worst frame", worst, "ms", "runs"));
  // the first frame builds the one-pixel-per-cell overview of all 4,000,000 cells
  console.log(line("worst frame after the first", worstAfterFirst, "ms", "runs"));
  console.log(line("frames per run", counts, "frames", "runs"));
  console.log("targets: median under 8 ms, no frame over 50 ms");
} finally {
  await chrome?.close();
  await server?.close();
  rmSync(folder, { recursive: true, force: true });
}
