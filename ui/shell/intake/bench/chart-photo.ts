// The chart-photo benchmark in Debian's chromium, run through
// bench/chart-photo. Pictures: a 3,600 x 2,700 photo-like copy of the printed
// 40 x 30 colour chart (rendered at 230 dpi), the same page as a 12-megapixel
// photo-like copy (300 dpi, 3,000 x 4,000), and a real 12-megapixel
// photograph from a Debian package (fetched with apt-get download into a
// temporary folder and never kept), all JPEG.
// Figures:
// - a grid-step read of the 3,600-pixel photo in the chart-read worker, as
//   the chart-photo screen sends it: the interface thread's longest task
//   meanwhile (its longest wait between two turns of the event loop, an
//   upper bound that also holds time the thread was not scheduled on a busy
//   machine, and the longest task of 50 ms or more the browser counts;
//   target under 50 ms), beside the same read on the interface thread, which
//   is one task;
// - a dropped picture's way to the question: the quick read (the picture
//   decoded at most 900 pixels a side, its grid read in a worker started for
//   it) from the bytes to the answer, with the interface thread's longest
//   wait meanwhile, beside ImageMagick's whole process decoding the same
//   JPEG to a 900-pixel copy.
// Runs of ours and the yardstick's are interleaved. CHART_PHOTO_BENCH_RUNS
// changes the runs (default 5).
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { debianPackage } from "../../../bench-support/debian-files";
import { summary, vsYardstick } from "../../../bench-support/summary";
import { PHONE_PHOTO, photoCopy, printedCharts, renderPage } from "../../../chart-read/testing/printed-charts";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../../e2e/support/browser.mjs";

const RUNS = Number(process.env.CHART_PHOTO_BENCH_RUNS ?? 5);
const UI = resolve(import.meta.dirname, "../../..");
const MAGICK = "/usr/bin/convert";
const at = (path: string) => JSON.stringify(join(UI, path));

interface Watched {
  readonly ms: number;
  readonly longestWait: number;
  readonly longestLongTask: number;
}
interface GridRun extends Watched {
  readonly cols: number;
  readonly rows: number;
  readonly mode: string;
}
interface QuickRun extends Watched {
  readonly chart: boolean;
}

const PAGE_SCRIPT = `
import { createChartReadClient, readChartPicture } from ${at("chart-read/index.ts")};
import { decodePicture } from ${at("shell/intake/decode.ts")};
import { looksLikeChart } from ${at("shell/intake/chart-question.ts")};
import { watchThread } from ${at("bench-support/thread-probe.ts")};

// Long tasks as the browser counts them (50 ms and over); entries arrive late, so each is picked by its start.
const longTasks = [];
new PerformanceObserver((list) => longTasks.push(...list.getEntries())).observe({ type: "longtask" });
const settle = () => new Promise((resolve) => setTimeout(resolve, 200));
const files = new Map();
const bytesOf = async (name) => {
  if (!files.has(name)) files.set(name, new Uint8Array(await (await fetch("./files/" + name)).arrayBuffer()));
  return files.get(name);
};

async function watched(run) {
  await settle();
  const stop = watchThread();
  const start = performance.now();
  const answer = await run();
  const end = performance.now();
  const longestWait = stop();
  await settle();
  const during = longTasks.filter((e) => e.startTime >= start && e.startTime < end).map((e) => e.duration);
  return { ...answer, ms: end - start, longestWait, longestLongTask: Math.max(0, ...during) };
}

let frame = null;
// The grid step's read of a photo: its working copy of at most 3,600 pixels a side, read as a photo.
window.gridRead = async (name, inWorker) => {
  frame ??= (await decodePicture(await bytesOf(name), name, { workMaxSide: 3600 })).image;
  if (!inWorker)
    return watched(async () => {
      const read = readChartPicture(frame.data, frame.width, frame.height, { source: "photo" });
      return { cols: read.grid.cols, rows: read.grid.rows, mode: "interface thread" };
    });
  const client = createChartReadClient();
  try {
    return await watched(async () => {
      const read = await client.read(frame.data, frame.width, frame.height, { source: "photo" }).done;
      return { cols: read.grid.cols, rows: read.grid.rows, mode: client.mode };
    });
  } finally {
    client.terminate();
  }
};

window.quickRead = async (name) => {
  const bytes = await bytesOf(name);
  return watched(async () => ({ chart: await looksLikeChart(bytes, name) }));
};
`;

function timed(command: string, args: readonly string[]): number {
  const start = performance.now();
  const done = spawnSync(command, args, { encoding: "utf8", maxBuffer: 1 << 26 });
  if (done.status !== 0) throw new Error(`${command} failed: ${done.stderr || done.error}`);
  return performance.now() - start;
}

const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-chart-photo-"));
const blocks = (await printedCharts()).find((c) => c.name === "blocks-40x30")!;
const pictures = {
  "page-3600.jpg": (await photoCopy(renderPage(blocks, 230), PHONE_PHOTO)).path,
  "page-12mp.jpg": (await photoCopy(renderPage(blocks, 300), { ...PHONE_PHOTO, extent: { width: 3000, height: 4000 } }))
    .path,
  "sunset-12mp.jpg": join(
    debianPackage(folder, "lomiri-wallpapers-16.04"),
    "usr/share/backgrounds/sunset_by_Aitzol_Berasategi.jpg",
  ),
};

const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage();
  await page.route(
    "**/files/*",
    (route: { request(): { url(): string }; fulfill(o: { path: string; contentType: string }): Promise<void> }) =>
      route.fulfill({
        path: pictures[route.request().url().split("/").at(-1) as keyof typeof pictures],
        contentType: "image/jpeg",
      }),
  );
  await page.goto(server.url + "/");
  await page.waitForFunction(() => typeof (window as unknown as { quickRead?: unknown }).quickRead === "function");
  const call = <T>(name: string, ...args: unknown[]): Promise<T> =>
    page.evaluate(
      ([fn, rest]: [string, unknown[]]) =>
        (window as unknown as Record<string, (...a: unknown[]) => Promise<T>>)[fn](...rest),
      [name, args] as [string, unknown[]],
    );

  // A grid-step read: in the worker and, interleaved, on the interface thread. The first pair warms up.
  const worker: GridRun[] = [];
  const local: GridRun[] = [];
  for (let run = -1; run < RUNS; run++) {
    const w = await call<GridRun>("gridRead", "page-3600.jpg", true);
    const l = await call<GridRun>("gridRead", "page-3600.jpg", false);
    if (w.mode !== "worker") throw new Error(`the read ran in ${w.mode} mode, not in a worker`);
    if (run < 0) {
      console.log(`# grid-step read of page-3600.jpg (3,600 x 2,700): ${w.cols} x ${w.rows} squares`);
      continue;
    }
    worker.push(w);
    local.push(l);
  }
  summary(
    "grid-step read of a 3,600 px photo in the chart-read worker",
    "ms",
    worker.map((r) => r.ms),
    0,
  );
  const longest = summary(
    "interface thread longest wait between turns during the worker read (target under 50)",
    "ms",
    worker.map((r) => r.longestWait),
  );
  summary(
    "interface thread longest task of 50 ms or more during the worker read (0: none)",
    "ms",
    worker.map((r) => r.longestLongTask),
    0,
  );
  const oneTask = summary(
    "the same read on the interface thread (one task)",
    "ms",
    local.map((r) => r.ms),
    0,
  );
  vsYardstick("interface thread longest wait during the worker read", longest, oneTask);

  // A dropped picture to the question: the quick read, interleaved with ImageMagick's 900-pixel decode.
  for (const name of Object.keys(pictures).filter((n) => n !== "page-3600.jpg")) {
    const ours: QuickRun[] = [];
    const magick: number[] = [];
    for (let run = -1; run < RUNS; run++) {
      const q = await call<QuickRun>("quickRead", name);
      const m = timed(MAGICK, [pictures[name as keyof typeof pictures], "-resize", "900x900", "rgba:-"]);
      if (run < 0) {
        console.log(
          `# ${name}: the quick read takes it for a ${q.chart ? "chart (the question is asked)" : "picture"}`,
        );
        continue;
      }
      ours.push(q);
      magick.push(m);
    }
    const quick = summary(
      `${name} dropped, to the answer of the quick read`,
      "ms",
      ours.map((r) => r.ms),
      0,
    );
    summary(
      `${name} interface thread longest wait between turns during the quick read`,
      "ms",
      ours.map((r) => r.longestWait),
    );
    const yardstick = summary(`${name} imagemagick whole process to a 900 px copy`, "ms", magick, 0);
    vsYardstick(`${name} quick read`, quick, yardstick);
  }
} finally {
  await chrome.close();
  await server.close();
  rmSync(folder, { recursive: true, force: true });
}
