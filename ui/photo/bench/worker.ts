// The photo engine's worker path in Debian's chromium: the real photographs
// of 8 to 15 megapixels (from the Debian packages of photos.ts) and the
// 12-megapixel picture made in code, each converted to a 200 × 200 chart of
// 30 colours through the import worker, as the photo screen runs it. Figures: the hand-over
// of the picture (load with its analysis), the conversion through the worker,
// the interface thread's long tasks while the worker converts (as the
// browser's Long Tasks API counts them: 50 ms and over; target: none) and
// its longest wait between two turns of the event loop (an upper bound on
// its longest task: it also holds time the thread was not scheduled at all
// on a busy machine), the same for the engine on the interface thread for
// contrast, and the worker conversion against ImageMagick's whole process on
// the same raw pixels. Run through bench/photo.
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { summary } from "../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";
import { MAGICK, benchPhotos, type BenchPhoto } from "./photos";

const WIDTH = 4000;
const HEIGHT = 3000;
const SIDE = 200;
const COLORS = 30;
const RUNS = Number(process.env.PHOTO_BENCH_RUNS ?? 5);
const PROCESS_RUNS = Number(process.env.PHOTO_BENCH_PROCESS_RUNS ?? 3);
const PHOTO = resolve(import.meta.dirname, "..");

interface PageFigures {
  readonly load: number[];
  readonly convert: number[];
  readonly longestWait: number[];
  readonly longTasks: number[];
  readonly longestLongTask: number[];
  readonly localConvert: number[];
  readonly localLongestWait: number[];
  readonly localLongestLongTask: number[];
  readonly mode: string;
}

const PAGE_SCRIPT = `
import { createPhotoEngine } from ${JSON.stringify(join(PHOTO, "engine/client.ts"))};

const SETTINGS = { craft: "crossStitch", cols: ${SIDE}, rows: ${SIDE}, maxColors: ${COLORS}, mode: "photo", dither: false };
let source = null;
const copy = () => ({ width: source.width, height: source.height, data: new Uint8ClampedArray(source.data) });

// Long tasks as the browser counts them (50 ms and over), and the longest
// gap between two turns of the event loop, which catches shorter ones too.
// Entries arrive late, so each is kept with its start and picked by time.
const longTasks = [];
new PerformanceObserver((list) => longTasks.push(...list.getEntries())).observe({ type: "longtask" });
const settle = () => new Promise((resolve) => setTimeout(resolve, 200));
function watchThread() {
  const channel = new MessageChannel();
  let last = performance.now();
  let longest = 0;
  let on = true;
  channel.port1.onmessage = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (on) channel.port2.postMessage(null);
  };
  channel.port2.postMessage(null);
  return () => { on = false; channel.port1.close(); return longest; };
}

async function measure(engine) {
  const picture = copy();
  let start = performance.now();
  await engine.load(picture);
  const load = performance.now() - start;
  await settle();
  const stop = watchThread();
  start = performance.now();
  const result = await engine.run(SETTINGS).done;
  const end = performance.now();
  const longestWait = stop();
  if (!result || result.cells.length !== ${SIDE * SIDE}) throw new Error("no chart");
  await settle();
  const during = longTasks.filter((e) => e.startTime >= start && e.startTime < end).map((e) => e.duration);
  return { load, convert: end - start, longestWait, longTasks: during.length, longestLongTask: Math.max(0, ...during) };
}

// The picture's raw RGBA bytes are served beside the page by the bench.
window.runBench = async (runs, width, height) => {
  source = { width, height, data: new Uint8ClampedArray(await (await fetch("./picture.rgba")).arrayBuffer()) };
  const figures = { load: [], convert: [], longestWait: [], longTasks: [], longestLongTask: [], localConvert: [], localLongestWait: [], localLongestLongTask: [] };
  const worker = createPhotoEngine();
  figures.mode = worker.mode;
  for (let run = -1; run < runs; run++) {
    const m = await measure(worker);
    if (run < 0) continue;
    figures.load.push(m.load);
    figures.convert.push(m.convert);
    figures.longestWait.push(m.longestWait);
    figures.longTasks.push(m.longTasks);
    figures.longestLongTask.push(m.longestLongTask);
  }
  worker.dispose();
  const local = createPhotoEngine({ forceLocal: true });
  for (let run = -1; run < Math.min(runs, 3); run++) {
    const m = await measure(local);
    if (run < 0) continue;
    figures.localConvert.push(m.convert);
    figures.localLongestWait.push(m.longestWait);
    figures.localLongestLongTask.push(m.longestLongTask);
  }
  local.dispose();
  return figures;
};
`;

function timed(command: string, args: readonly string[]): number {
  const start = performance.now();
  const done = spawnSync(command, args, { encoding: "utf8" });
  if (done.status !== 0) throw new Error(`${command} failed: ${done.stderr || done.error}`);
  return performance.now() - start;
}

const folder = mkdtempSync(join(tmpdir(), "marrowlace-photo-worker-bench-"));
const photos = benchPhotos(folder, { width: WIDTH, height: HEIGHT });
// The real photographs of 8 to 15 megapixels, then the picture made in code.
const pictures: BenchPhoto[] = [
  ...photos.filter((p) => p.source !== "made in code" && p.width * p.height >= 8e6 && p.width * p.height <= 15e6),
  photos.find((p) => p.source === "made in code")!,
];
const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  for (const photo of pictures) {
    const page = await chrome.browser.newPage();
    await page.route(
      "**/picture.rgba",
      (route: { fulfill(options: { path: string; contentType: string }): Promise<void> }) =>
        route.fulfill({ path: photo.raw, contentType: "application/octet-stream" }),
    );
    await page.goto(server.url + "/");
    await page.waitForFunction(
      () => typeof (window as unknown as { runBench?: unknown }).runBench === "function",
      null,
      { timeout: 120_000 },
    );
    const figures = (await page.evaluate(
      ([runs, width, height]: number[]) =>
        (window as unknown as { runBench(runs: number, width: number, height: number): Promise<PageFigures> }).runBench(
          runs,
          width,
          height,
        ),
      [RUNS, photo.width, photo.height],
    )) as PageFigures;
    await page.close();
    if (figures.mode !== "worker") throw new Error(`the engine ran in ${figures.mode} mode, not in a worker`);
    const label = `${photo.name} (${photo.source}, ${((photo.width * photo.height) / 1e6).toFixed(1)} MP) to ${SIDE}x${SIDE}, ${COLORS} colours`;
    console.log(`# photo engine worker in chromium: ${label}`);
    summary(`photo worker load (hand-over and analysis) ${label}`, "ms", figures.load, 0);
    const convert = summary(`photo worker conversion ${label}`, "ms", figures.convert, 0);
    summary(`interface thread tasks of 50 ms or more during worker conversion ${label}`, "tasks", figures.longTasks, 0);
    summary(
      `interface thread longest task of 50 ms or more during worker conversion (0: none) ${label}`,
      "ms",
      figures.longestLongTask,
      0,
    );
    summary(
      `interface thread longest wait between event-loop turns during worker conversion ${label}`,
      "ms",
      figures.longestWait,
      1,
    );
    summary(`photo same-thread conversion ${label}`, "ms", figures.localConvert, 0);
    summary(
      `interface thread longest task of 50 ms or more during same-thread conversion (0: none) ${label}`,
      "ms",
      figures.localLongestLongTask,
      0,
    );
    summary(
      `interface thread longest wait between event-loop turns during same-thread conversion ${label}`,
      "ms",
      figures.localLongestWait,
      1,
    );

    // ImageMagick on the same raw pixels, with the same size and colour count.
    const magickArgs = [
      "-size",
      `${photo.width}x${photo.height}`,
      "-depth",
      "8",
      `rgba:${photo.raw}`,
      "-resize",
      `${SIDE}x${SIDE}!`,
      "+dither",
      "-colors",
      String(COLORS),
      join(folder, "magick.png"),
    ];
    const magick = summary(
      `imagemagick whole process ${label}`,
      "ms",
      Array.from({ length: PROCESS_RUNS }, () => timed(MAGICK, magickArgs)),
      0,
    );
    console.log(`photo worker conversion ${label} vs imagemagick whole process: ${(convert / magick).toFixed(2)}`);
  }
} finally {
  await chrome.close();
  await server.close();
  rmSync(folder, { recursive: true, force: true });
}
