// The photo screen's preview while the colour slider is dragged, in Debian's
// chromium: a 2000 × 1500 picture made in code in the photo engine worker,
// the screen's preview runner asked for a new colour count every 16 ms for
// 3 s (a pointer drag's rate) and each answer drawn on a canvas the way the
// chart pane draws it (in strips of rows, at most one pixel per cell), for a
// 200-column chart and a 1000-column one; the pointer rests 250 ms after
// every 30 moves, so previews come during the drag, and the last one drawn
// after it counts too. Figures: the interface thread's
// longest task while dragging (the longest gap between two turns of a 4 ms
// timer, an upper bound that also holds time the thread was not scheduled),
// its tasks of 50 ms and over as the Long Tasks API counts them (target:
// none), and the previews drawn during the drag. The drawing of the whole
// preview at once is the yardstick. Then the refresh after one setting
// change: from the colour count's change (the slider let go) to the frame
// that shows the new preview drawn in strips (target: 150 ms), against the
// same change answered by the runner with no drawing; the runner's quiet
// time before a run is part of both. Run through bench/photo-preview;
// PHOTO_PREVIEW_BENCH_RUNS sets the runs (default 3), each run times
// REFRESHES changes.
import { join, resolve } from "node:path";
import { summary } from "../../../bench-support/summary";
import { PREVIEW_DEBOUNCE_MS } from "../preview/preview";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../../e2e/support/browser.mjs";

const RUNS = Number(process.env.PHOTO_PREVIEW_BENCH_RUNS ?? 3);
/** Setting changes timed per run. */
const REFRESHES = 5;
const HERE = resolve(import.meta.dirname, "..");
const ENGINE = resolve(HERE, "../../photo/engine/client.ts");

interface DragFigures {
  readonly longestWait: number[];
  readonly longTasks: number[];
  readonly longestLongTask: number[];
  readonly drawn: number[];
  readonly stripDraw: number[];
  readonly wholeDraw: number[];
  readonly refreshShown: number[];
  readonly refreshAnswered: number[];
}

const PAGE_SCRIPT = `
import { createPhotoEngine } from ${JSON.stringify(ENGINE)};
import { PreviewRunner } from ${JSON.stringify(join(HERE, "preview/preview.ts"))};
import { canvasSize, chartGrid, displaySize, drawInStrips, stripYield, wholeGrid } from ${JSON.stringify(join(HERE, "preview/preview-draw.ts"))};
import { watchThread } from ${JSON.stringify(resolve(HERE, "../../bench-support/thread-probe.ts"))};

const W = 2000, H = 1500;
// Soft bands and round blobs: a picture whose colours change with the count asked for.
function picture() {
  const data = new Uint8ClampedArray(W * H * 4);
  for (let y = 0; y < H; y++) for (let x = 0; x < W; x++) {
    const i = (y * W + x) * 4;
    const blob = Math.hypot(x - 700, y - 600) < 350 || Math.hypot(x - 1500, y - 900) < 250;
    data[i] = blob ? 230 - (x % 200) / 4 : (x * 255) / W;
    data[i + 1] = blob ? 60 + (y % 150) / 3 : (y * 255) / H;
    data[i + 2] = blob ? 90 : 128 + 100 * Math.sin(x / 90 + y / 140);
    data[i + 3] = 255;
  }
  return { width: W, height: H, data };
}

const longTasks = [];
new PerformanceObserver((list) => longTasks.push(...list.getEntries())).observe({ type: "longtask" });
const settle = (ms = 300) => new Promise((resolve) => setTimeout(resolve, ms));
async function until(check, ms) {
  const end = performance.now() + ms;
  while (!check() && performance.now() < end) await settle(20);
  await settle(400);
}
const canvas = document.createElement("canvas");
document.body.append(canvas);
const PANE = { width: 616, height: 466 };

function drawer() {
  let token = 0;
  let drawn = 0;
  return {
    get drawn() { return drawn; },
    async draw(chart, strips) {
      const mine = ++token;
      const shown = displaySize(chart.cols, chart.rows, 1, PANE, 1);
      const size = canvasSize(chart.cols, chart.rows, shown, 1);
      if (canvas.width !== size.width || canvas.height !== size.height) { canvas.width = size.width; canvas.height = size.height; }
      canvas.style.width = shown.width + "px";
      const context = canvas.getContext("2d");
      const done = await drawInStrips(context, chartGrid(chart), size, () => wholeGrid(chart.cols, chart.rows), strips ? stripYield() : async () => undefined, () => token === mine);
      if (done) drawn++;
    },
  };
}

const settingsFor = (cols, maxColors) => ({ craft: "c2c", cols, rows: Math.round((cols * H) / W), maxColors, mode: "photo", dither: false, cleanup: 1, preEnlarge: true });

async function drag(engine, cols) {
  const paint = drawer();
  let waiting = true;
  const runner = new PreviewRunner(engine, (state) => {
    waiting = state.updating;
    if (state.chart && !state.updating) void paint.draw(state.chart, true);
  });
  runner.request(settingsFor(cols, 12), false);
  await settle(3000);
  const stop = watchThread();
  const start = performance.now();
  // The pointer moves every 16 ms and rests 250 ms after each 30 moves, long enough for a preview run to start.
  for (let step = 0; performance.now() - start < 3000; step++) {
    runner.request(settingsFor(cols, 2 + (step % 39)), false);
    await new Promise((resolve) => setTimeout(resolve, step % 30 === 29 ? 250 : 16));
  }
  // The last answer drawn belongs to the drag too.
  await until(() => !waiting, 10000);
  const end = performance.now();
  const longestWait = stop();
  runner.dispose();
  await settle();
  const during = longTasks.filter((e) => e.startTime >= start && e.startTime < end).map((e) => e.duration);
  return { longestWait, longTasks: during.length, longestLongTask: Math.max(0, ...during), drawn: paint.drawn };
}

async function drawTimes(engine, cols) {
  const chart = await engine.run(settingsFor(cols, 30)).done;
  const paint = drawer();
  let start = performance.now();
  await paint.draw(chart, true);
  const strips = performance.now() - start;
  start = performance.now();
  await paint.draw(chart, false);
  return { strips, whole: performance.now() - start };
}

// One setting change at a time, each after the last preview was shown: the
// time to the runner's answer, and to the frame after that answer is drawn.
async function refreshTimes(engine, cols, changes) {
  const paint = drawer();
  let answer = () => undefined;
  const runner = new PreviewRunner(engine, (state) => {
    if (state.chart && !state.updating) answer(state.chart);
  });
  const answered = () => new Promise((resolve) => (answer = resolve));
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
  let next = answered();
  runner.request(settingsFor(cols, 12), false);
  await paint.draw(await next, true);
  await settle();
  const times = { shown: [], answered: [] };
  for (let change = 0; change < changes; change++) {
    next = answered();
    const start = performance.now();
    runner.request(settingsFor(cols, change % 2 ? 12 : 20), false);
    const chart = await next;
    times.answered.push(performance.now() - start);
    await paint.draw(chart, true);
    times.shown.push((await frame()) - start);
    await settle();
  }
  runner.dispose();
  return times;
}

window.runBench = async (runs, cols) => {
  const engine = createPhotoEngine();
  await engine.load(picture(), 1);
  const figures = { longestWait: [], longTasks: [], longestLongTask: [], drawn: [], stripDraw: [], wholeDraw: [], refreshShown: [], refreshAnswered: [] };
  for (let run = 0; run < runs; run++) {
    const m = await drag(engine, cols);
    figures.longestWait.push(m.longestWait);
    figures.longTasks.push(m.longTasks);
    figures.longestLongTask.push(m.longestLongTask);
    figures.drawn.push(m.drawn);
    const d = await drawTimes(engine, cols);
    figures.stripDraw.push(d.strips);
    figures.wholeDraw.push(d.whole);
    const r = await refreshTimes(engine, cols, ${REFRESHES});
    figures.refreshShown.push(...r.shown);
    figures.refreshAnswered.push(...r.answered);
  }
  engine.dispose();
  return figures;
};
`;

const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  console.log("# the photo screen's preview while the colour slider is dragged, in chromium");
  console.log(
    `# the preview runner waits ${PREVIEW_DEBOUNCE_MS} ms of quiet after a change before it starts a run (all but the first)`,
  );
  for (const cols of [200, 1000]) {
    const page = await chrome.browser.newPage();
    await page.goto(server.url + "/");
    await page.waitForFunction(
      () => typeof (window as unknown as { runBench?: unknown }).runBench === "function",
      null,
      { timeout: 120_000 },
    );
    const f = (await page.evaluate(
      ([runs, c]: number[]) =>
        (window as unknown as { runBench(runs: number, cols: number): Promise<DragFigures> }).runBench(runs, c),
      [RUNS, cols],
    )) as DragFigures;
    const label = `${cols} columns, slider moved every 16 ms for 3 s with rests`;
    summary(
      `interface thread longest task while the colour slider is dragged (gap between 4 ms timer turns) ${label}`,
      "ms",
      f.longestWait,
      1,
    );
    summary(`interface thread tasks of 50 ms or more while dragging ${label}`, "tasks", f.longTasks, 0);
    summary(
      `interface thread longest task of 50 ms or more while dragging (0: none) ${label}`,
      "ms",
      f.longestLongTask,
      0,
    );
    summary(`previews drawn during the drag ${label}`, "previews", f.drawn, 0);
    const strips = summary(`preview drawn in strips of 16 rows (start to end) ${cols} columns`, "ms", f.stripDraw, 1);
    const whole = summary(`preview drawn at once ${cols} columns`, "ms", f.wholeDraw, 1);
    console.log(`preview drawn in strips vs at once ${cols} columns: ${(strips / Math.max(whole, 0.01)).toFixed(2)}`);
    const shown = summary(
      `preview refreshed after a colour count change (change to the new preview's frame, strips drawn) ${cols} columns`,
      "ms",
      f.refreshShown,
      1,
    );
    const answered = summary(
      `preview answered after a colour count change (change to the runner's chart, no drawing) ${cols} columns`,
      "ms",
      f.refreshAnswered,
      1,
    );
    console.log(
      `preview refreshed vs answered without drawing ${cols} columns: ${(shown / Math.max(answered, 0.01)).toFixed(2)}`,
    );
    await page.close();
  }
} finally {
  await chrome.close();
  await server.close();
}
