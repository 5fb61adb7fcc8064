// The finished look on the live renderer in Debian's chromium, on a
// 2000 × 2000 cross-stitch chart made from a Debian package's photograph
// (and on the random chart of the pan and zoom runs beside it): the fitted
// view from the first frame until the reduced picture is complete (first
// frame, time to complete, longest frame), then the scripted pan and zoom,
// against the same chart and script in `blocks` (the yardstick); then Save
// picture of the finished look (the picture worker and the PNG) with the
// interface thread's longest task meanwhile (target under 50 ms), in wall
// time (a timer's longest gap) and in thread time from a trace, which a
// loaded machine does not stretch.
import { resolve } from "node:path";
import { longestTaskThreadMs, TASK_TRACE_CATEGORIES } from "../../bench-support/trace-tasks.mjs";
import { serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";
import { photoChart } from "./photo-chart.mjs";

const RUNS = Number(process.env.RENDER_BENCH_RUNS ?? 3);
const SECONDS = Number(process.env.RENDER_BENCH_SECONDS ?? (process.env.BENCH_SMOKE ? 1 : 10));
const [WIDTH, HEIGHT] = [1280, 800];
const LONGEST_TASK_TARGET_MS = 50;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const line = (name, values, unit, digits = 1) =>
  `${name}: ${median(values).toFixed(digits)} ${unit} (${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)}, ${values.length} runs)`;
const ratio = (name, a, b) => `${name} vs yardstick: ${(median(a) / median(b)).toFixed(2)}`;

const ui = resolve(import.meta.dirname, "../..");
const pageScript = `
import { benchChartSource } from ${JSON.stringify(resolve(ui, "render/bench/pan-zoom.ts"))};
import { runSavePicture } from ${JSON.stringify(resolve(ui, "shell/app-commands/bench/save-picture-page.ts"))};
window.savePictureBench = (chart) => runSavePicture(benchChartSource(chart));
`;

const photo = photoChart();
const charts = [
  [
    `photo chart (${photo.origin}, ${photo.palette.length} colours)`,
    {
      cols: photo.cols,
      rows: photo.rows,
      cellsBase64: Buffer.from(photo.cells.buffer, photo.cells.byteOffset, photo.cells.byteLength).toString("base64"),
      palette: photo.palette,
      craft: "crossStitch",
    },
  ],
  ["random chart (200 colours)", undefined],
];

const server = await serveScratchPage(pageScript);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage({ viewport: { width: WIDTH, height: HEIGHT } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.url + "/");
  await page.waitForFunction(() => window.renderBench !== undefined && window.savePictureBench !== undefined);
  console.error(
    `Debian chromium (software canvas), ${WIDTH} × ${HEIGHT} canvas, 2000 × 2000 cells, ${SECONDS} s pan and zoom`,
  );
  for (const [name, chart] of charts) {
    const looks = {
      finished: { mode: "virtual", finishedLook: true },
      blocks: { mode: "blocks", finishedLook: false },
    };
    const runs = { finished: [], blocks: [] };
    for (let i = 0; i < RUNS; i++)
      for (const [look, o] of Object.entries(looks)) {
        const run = await page.evaluate((options) => window.renderBench.runPanZoom(options), {
          width: WIDTH,
          height: HEIGHT,
          seconds: SECONDS,
          dpr: 1,
          opening: true,
          ...o,
          ...(chart ? { chart } : {}),
        });
        runs[look].push(run);
        console.error(
          `${name}, ${look} run ${i + 1}: ${run.frames.length} frames, levels ${JSON.stringify(run.levels)}`,
        );
      }
    const of = (look, pick) => runs[look].map(pick);
    const f = (pick) => of("finished", pick);
    const b = (pick) => of("blocks", pick);
    const first = (r) => r.opening.firstFrameMs;
    const complete = (r) => r.opening.completeMs;
    const medianFrame = (r) => median(r.frames);
    const worstFrame = (r) => Math.max(...r.frames);
    console.log(line(`finished look ${name}, first frame`, f(first), "ms"));
    console.log(line(`finished look ${name}, reduced picture complete`, f(complete), "ms"));
    console.log(
      line(
        `finished look ${name}, longest frame until complete`,
        f((r) => r.opening.longestFrameMs),
        "ms",
      ),
    );
    console.log(line(`blocks ${name}, first frame`, b(first), "ms"));
    console.log(ratio(`finished look ${name}, first frame`, f(first), b(first)));
    console.log(line(`finished look ${name}, pan and zoom median frame`, f(medianFrame), "ms", 2));
    console.log(line(`blocks ${name}, pan and zoom median frame`, b(medianFrame), "ms", 2));
    console.log(ratio(`finished look ${name}, pan and zoom median frame`, f(medianFrame), b(medianFrame)));
    console.log(line(`finished look ${name}, pan and zoom longest frame`, f(worstFrame), "ms"));
    console.log(line(`blocks ${name}, pan and zoom longest frame`, b(worstFrame), "ms"));
    console.log(ratio(`finished look ${name}, pan and zoom longest frame`, f(worstFrame), b(worstFrame)));
  }
  const [name, chart] = charts[0];
  const saves = [];
  for (let i = 0; i < RUNS; i++) {
    await chrome.browser.startTracing(page, { categories: TASK_TRACE_CATEGORIES });
    const save = await page.evaluate((c) => window.savePictureBench(c), chart);
    const threadMs = longestTaskThreadMs(await chrome.browser.stopTracing(), "save-picture-start", "save-picture-end");
    saves.push({ ...save, threadMs });
  }
  const { width, height, bytes } = saves[0];
  console.error(`Save picture: ${width} × ${height} PNG of ${(bytes / 1e6).toFixed(1)} MB`);
  console.log(
    line(
      `save picture of the finished look, ${name}`,
      saves.map((s) => s.ms),
      "ms",
      0,
    ),
  );
  for (const [words, longest] of [
    ["wall time", saves.map((s) => s.longestTaskMs)],
    ["thread time", saves.map((s) => s.threadMs)],
  ]) {
    const name = `save picture of the finished look, longest interface task (${words})`;
    console.log(line(name, longest, "ms"));
    console.log(
      `${name} vs target ${LONGEST_TASK_TARGET_MS} ms: ${(median(longest) / LONGEST_TASK_TARGET_MS).toFixed(2)}`,
    );
  }
  if (errors.length > 0) throw new Error(errors.join("\n"));
} finally {
  await chrome.close();
  await server.close();
}
