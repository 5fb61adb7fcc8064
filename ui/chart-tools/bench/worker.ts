// Tidy rows and colors on a 2000 × 2000 chart through the chart-tool worker
// in Debian's chromium, as the editor asks for it: the plan's time, and the
// interface thread meanwhile: its long tasks as the browser's Long Tasks API
// counts them (50 ms and over; target: none) and its longest gap between
// two turns of a 4 ms timer (an upper bound on its longest task, plus the
// 4 ms). The same plan on the interface thread is the yardstick. Then the
// editor's Tidy review on the same chart (an editor over a recording
// renderer): how long showing the plan takes once the reply is in, and the
// interface thread's longest task from the reply to the review shown; then
// applying the plan shown, against the same plan given as one change object
// per cell. Run through bench/chart-tools; CHART_TOOLS_BENCH_RUNS sets the runs (default 3).
import { join, resolve } from "node:path";
import { summary } from "../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";

/** The chart's side; a small one in a smoke run (BENCH_SMOKE). */
const SIDE = process.env.BENCH_SMOKE ? 500 : 2000;
const RUNS = Number(process.env.CHART_TOOLS_BENCH_RUNS ?? 3);
const TOOLS = resolve(import.meta.dirname, "..");
const UI = resolve(TOOLS, "..");

interface PageFigures {
  readonly plan: number[];
  readonly workerMs: number[];
  readonly longTasks: number[];
  readonly longestLongTask: number[];
  readonly longestWait: number[];
  readonly here: number[];
  readonly showPlan: number[];
  readonly replyLongest: number[];
  readonly applyList: number[];
  readonly applyListLongest: number[];
  readonly applyTable: number[];
  readonly applyTableLongest: number[];
  readonly changes: number;
}

const PAGE_SCRIPT = `
import { answerEnhanceRequest, createEnhancePlanner, ENHANCE_PRESETS } from ${JSON.stringify(join(TOOLS, "index.ts"))};
import { createPattern, enhanceCommand } from ${JSON.stringify(join(UI, "document", "index.ts"))};
import { performCommand } from ${JSON.stringify(join(UI, "editor", "gateway", "run.ts"))};
import { editorHarness } from ${JSON.stringify(join(UI, "editor", "testing", "harness.ts"))};
import { chartTools } from ${JSON.stringify(join(UI, "editor", "chart-tools", "index.ts"))};

const SIDE = ${SIDE};
// A converted-looking chart: 12 colours in soft bands with about one cell in 12 a speck of another colour.
const palette = Array.from({ length: 12 }, (_, i) => ({ key: i + 1, rgb: { r: (i * 53) % 256, g: (i * 97) % 256, b: (i * 151) % 256 }, order: i }));
const base = new Uint16Array(SIDE * SIDE);
let seed = 12345;
for (let i = 0; i < base.length; i++) {
  seed = (seed * 1103515245 + 12345) & 0x7fffffff;
  const row = Math.floor(i / SIDE);
  const band = Math.floor((row + (i % SIDE)) / 40) % 12;
  base[i] = 1 + (seed % 12 === 0 ? (band + 1 + (seed >> 8) % 11) % 12 : band);
}
const request = () => ({ cols: SIDE, rows: SIDE, cells: base.slice(), palette, settings: ENHANCE_PRESETS.medium, locked: null, scoped: false, craft: "graphghan" });

const longTasks = [];
new PerformanceObserver((list) => longTasks.push(...list.getEntries())).observe({ type: "longtask" });
const settle = () => new Promise((resolve) => setTimeout(resolve, 200));
// A timer every 4 ms (the browser's floor for chained timers) notes the
// longest gap between two turns. A message ping-pong at full speed would
// keep the thread busy and fill its heap with events, and sweeping those
// was itself the long tasks the bench then counted.
const PROBE_MS = 4;
function watchThread() {
  let last = performance.now();
  let longest = 0;
  let timer = 0;
  const tick = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    timer = setTimeout(tick, PROBE_MS);
  };
  timer = setTimeout(tick, PROBE_MS);
  return () => { clearTimeout(timer); return longest; };
}

const longestDuring = (start, end) => Math.max(0, ...longTasks.filter((e) => e.startTime <= end && e.startTime + e.duration >= start).map((e) => e.duration));

// Applying the plan shown, timed as one call and with the longest task
// over it, then undone: the review's Apply (the plan's columns handed to
// the document as they are), and the same plan as the document took it
// before, one change object per cell.
async function applyRuns(h, review, figures) {
  const reply = review.state.reply;
  const apply = async (run, times, longest) => {
    const start = performance.now();
    run();
    const end = performance.now();
    await settle();
    times.push(end - start);
    longest.push(longestDuring(start, end));
    h.doc.undo();
    await settle();
  };
  await apply(() => review.apply(), figures.applyTable, figures.applyTableLongest);
  await apply(() => {
    const changes = Array.from(reply.indices, (index, n) => ({ index, from: reply.before[n], to: reply.after[n] }));
    performCommand(h.ctl.core, enhanceCommand(changes, "Tidy"), "Tidy");
  }, figures.applyList, figures.applyListLongest);
}

// The editor's review on the chart: from the moment the reply is in the
// review's state to its marks handed to the renderer is showing the plan;
// the longest task is the longest long task that overlaps reply to marks.
async function reviewRuns(runs, figures) {
  const pattern = createPattern({ craft: "graphghan", cols: SIDE, rows: SIDE, palette: palette.map((e) => ({ ...e, name: "Color " + e.key, abbrev: String(e.key), symbolId: "" })) });
  pattern.cells.set(base);
  const h = editorHarness({ pattern });
  const review = chartTools(h.ctl.core).enhance;
  review.store.set({ strength: "medium" });
  let replyAt = 0;
  let shownAt = 0;
  review.store.subscribe(() => { if (review.state.reply && !replyAt) replyAt = performance.now(); });
  const setReview = h.renderer.setReview.bind(h.renderer);
  h.renderer.setReview = (marks) => { if (replyAt && !shownAt) shownAt = performance.now(); setReview(marks); };
  for (let run = -1; run < runs; run++) {
    await settle();
    replyAt = shownAt = 0;
    review.close();
    review.start();
    while (!shownAt) await new Promise((resolve) => setTimeout(resolve, 20));
    await settle();
    if (run < 0) continue;
    figures.showPlan.push(shownAt - replyAt);
    figures.replyLongest.push(longestDuring(replyAt, shownAt));
    await applyRuns(h, review, figures);
  }
  review.dispose();
}

window.runBench = async (runs) => {
  const figures = { plan: [], workerMs: [], longTasks: [], longestLongTask: [], longestWait: [], here: [], showPlan: [], replyLongest: [], applyList: [], applyListLongest: [], applyTable: [], applyTableLongest: [], changes: 0 };
  const planner = createEnhancePlanner();
  for (let run = -1; run < runs; run++) {
    await settle();
    const body = request();
    const stop = watchThread();
    const start = performance.now();
    const reply = await new Promise((resolve, reject) => planner.request(body, resolve, () => reject(new Error("the plan failed"))));
    const end = performance.now();
    const longestWait = stop();
    await settle();
    if (run < 0) continue;
    const during = longTasks.filter((e) => e.startTime >= start && e.startTime < end).map((e) => e.duration);
    figures.plan.push(end - start);
    figures.workerMs.push(reply.ms);
    figures.longTasks.push(during.length);
    figures.longestLongTask.push(Math.max(0, ...during));
    figures.longestWait.push(longestWait);
    figures.changes = reply.indices.length;
  }
  planner.dispose();
  await reviewRuns(runs, figures);
  for (let run = 0; run < Math.min(runs, 2); run++) {
    const start = performance.now();
    answerEnhanceRequest({ ...request(), id: run + 1 });
    figures.here.push(performance.now() - start);
  }
  return figures;
};
`;

const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage();
  await page.goto(server.url + "/");
  await page.waitForFunction(() => typeof (window as unknown as { runBench?: unknown }).runBench === "function", null, {
    timeout: 120_000,
  });
  const figures = (await page.evaluate(
    (runs: number) => (window as unknown as { runBench(runs: number): Promise<PageFigures> }).runBench(runs),
    RUNS,
  )) as PageFigures;
  const label = `${SIDE}x${SIDE} medium, ${figures.changes} cells changed`;
  console.log(`# Tidy rows and colors through the chart-tool worker in chromium`);
  const plan = summary(`enhance plan in the worker (request to answer) ${label}`, "ms", figures.plan, 0);
  summary(`enhance plan inside the worker ${label}`, "ms", figures.workerMs, 0);
  summary(`interface thread tasks of 50 ms or more during the worker plan ${label}`, "tasks", figures.longTasks, 0);
  summary(
    `interface thread longest task of 50 ms or more during the worker plan (0: none) ${label}`,
    "ms",
    figures.longestLongTask,
    0,
  );
  summary(
    `interface thread longest gap between 4 ms timer turns during the worker plan ${label}`,
    "ms",
    figures.longestWait,
    1,
  );
  summary(`Tidy review showing the plan (reply in the review to its marks shown) ${label}`, "ms", figures.showPlan, 1);
  summary(
    `interface thread longest task of 50 ms or more from reply to review shown (0: none) ${label}`,
    "ms",
    figures.replyLongest,
    0,
  );
  const table = summary(`applying the plan as one undo step (Apply) ${label}`, "ms", figures.applyTable, 1);
  summary(
    `interface thread longest task of 50 ms or more while applying (0: none) ${label}`,
    "ms",
    figures.applyTableLongest,
    0,
  );
  const list = summary(
    `applying the plan given as one change object per cell (the yardstick) ${label}`,
    "ms",
    figures.applyList,
    1,
  );
  summary(
    `interface thread longest task of 50 ms or more while applying one change object per cell (0: none) ${label}`,
    "ms",
    figures.applyListLongest,
    0,
  );
  console.log(`applying the plan vs one change object per cell: ${(table / list).toFixed(2)}`);
  const here = summary(`enhance plan on the interface thread ${label}`, "ms", figures.here, 0);
  console.log(`enhance plan in the worker vs on the interface thread: ${(plan / here).toFixed(2)}`);
} finally {
  await chrome.close();
  await server.close();
}
