// Support reports: the window picture of a busy 2,560 × 1,440 window in
// Debian's chromium (the page drawn by itself into PNG within 1,000,000
// bytes; target 1 s), against chromium's own screenshot of the same page
// at the same size;
// and a problem report with a 4 MB chart built with online sending on (the
// chart in base64 inside the request), against Node's base64 and JSON of the
// same bytes. Run through bench/report; REPORT_BENCH_RUNS sets the runs
// (default 7); REPORT_BENCH_PICTURE names a file for the last window picture
// (and beside it, ".chromium.png", chromium's), to compare pictures.
import { writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { buildSupportReport, type ReportInput } from "..";
import { summary } from "../../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../../e2e/support/browser.mjs";

const RUNS = Number(process.env.REPORT_BENCH_RUNS ?? 7);
const UI = resolve(import.meta.dirname, "../../..");
const WIDTH = 2560;
const HEIGHT = 1440;

// A window of panels, a grid of 3,000 coloured cells with numbers, text and
// a canvas, much as a chart being edited looks.
const PAGE_SCRIPT = `
import { captureWindowScreenshot } from ${JSON.stringify(resolve(UI, "shell/support/capture.ts"))};
import { base64Of } from ${JSON.stringify(resolve(UI, "base/base64/index.ts"))};
document.body.style.cssText = "margin:0;font:14px sans-serif;display:grid;grid-template-columns:280px 1fr 320px;height:100vh";
const side = (words) => {
  const panel = document.createElement("aside");
  panel.style.cssText = "padding:12px;background:#f4efe6;overflow:hidden";
  for (let i = 0; i < 40; i++) {
    const row = document.createElement("div");
    row.textContent = words + " " + i;
    row.style.cssText = "padding:4px;border-bottom:1px solid #ddd";
    panel.append(row);
  }
  return panel;
};
const grid = document.createElement("main");
grid.style.cssText = "display:grid;grid-template-columns:repeat(60,1fr);gap:1px;background:#ccc;overflow:hidden";
for (let i = 0; i < 3000; i++) {
  const cell = document.createElement("span");
  cell.textContent = String(i % 97);
  cell.style.cssText = "background:hsl(" + ((i * 37) % 360) + " 55% 60%);font-size:10px;text-align:center";
  grid.append(cell);
}
const canvas = document.createElement("canvas");
canvas.width = 300;
canvas.height = 200;
const context = canvas.getContext("2d");
context.fillStyle = "#35a";
context.fillRect(20, 20, 200, 120);
const right = side("Palette colour");
right.append(canvas);
document.body.append(side("Layer"), grid, right);

window.capture = async (runs) => {
  const times = [];
  let last = null;
  for (let i = 0; i < runs; i++) {
    // A changed window each time, as the picture of the same one could come from the image cache.
    grid.firstChild.textContent = "r" + i;
    const started = performance.now();
    last = await captureWindowScreenshot(document);
    times.push(performance.now() - started);
  }
  const picture = last ? base64Of(last.bytes) : "";
  return { times, width: last?.width ?? 0, height: last?.height ?? 0, bytes: last?.bytes.length ?? 0, picture };
};
`;

const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage({ viewport: { width: WIDTH, height: HEIGHT } });
  await page.goto(server.url + "/");
  await page.waitForFunction(() => typeof (window as unknown as { capture?: unknown }).capture === "function");
  const ours = (await page.evaluate(
    (runs: number) => (window as unknown as { capture: (runs: number) => Promise<unknown> }).capture(runs),
    RUNS,
  )) as { times: number[]; width: number; height: number; bytes: number; picture: string };
  if (ours.bytes === 0) throw new Error("the window picture failed");
  // The yardstick makes the same picture: the window scaled to our picture's width, as PNG.
  const session = await page.context().newCDPSession(page);
  const clip = { x: 0, y: 0, width: WIDTH, height: HEIGHT, scale: ours.width / WIDTH };
  const theirs: number[] = [];
  let theirPicture = "";
  for (let i = 0; i < RUNS; i++) {
    await page.evaluate((run: number) => (document.querySelector("main")!.firstChild!.textContent = `s${run}`), i);
    const started = performance.now();
    theirPicture = ((await session.send("Page.captureScreenshot", { format: "png", clip })) as { data: string }).data;
    theirs.push(performance.now() - started);
  }
  const keep = process.env.REPORT_BENCH_PICTURE;
  if (keep) {
    writeFileSync(keep, Buffer.from(ours.picture, "base64"));
    writeFileSync(keep.replace(/(\.png)?$/, ".chromium.png"), Buffer.from(theirPicture, "base64"));
  }
  const label = `window picture ${WIDTH}×${HEIGHT} (${ours.width}×${ours.height}, ${ours.bytes} bytes)`;
  const mine = summary(label, "ms", ours.times, 0);
  const yardstick = summary(
    `chromium's screenshot ${WIDTH}×${HEIGHT} at ${ours.width}×${ours.height}`,
    "ms",
    theirs,
    0,
  );
  console.log(`window picture vs chromium's screenshot: ${(mine / yardstick).toFixed(2)}`);
} finally {
  await chrome.close();
  await server.close();
}

// A 4 MB chart (random bytes: an archive of photos does not compress) in a report sent online.
const chartBytes = new Uint8Array(4_000_000);
for (let i = 0; i < chartBytes.length; i += 65_536) crypto.getRandomValues(chartBytes.subarray(i, i + 65_536));
const input: ReportInput = {
  kind: "problem",
  type: "bug",
  title: "Colours changed",
  description: "After saving, the palette showed other colours.",
  email: "ada@example.org",
  error: null,
  includeError: true,
  includeLog: true,
  includeChart: true,
  includePhotos: true,
  includeScreenshot: false,
};
const environment = {
  appVersion: "1.0.2",
  os: "linux",
  osVersion: "6.12.9",
  arch: "x86_64",
  uiLanguage: "en",
  runtime: "desktop",
};
const chart = { fileName: "Rose.marrowlace", bytes: chartBytes, bytesWithoutPhotos: chartBytes, hasPhotos: true };
const log = Array.from(
  { length: 200 },
  (_, i) => `2026-12-16T10:00:${String(i % 60).padStart(2, "0")}Z info chart.saved cells=${i}`,
);
const limits = { maxMessageChars: 5000, maxLogBytes: 65_536, maxChartBytes: 5_000_000, maxScreenshotBytes: 1_000_000 };
const built: number[] = [];
const native: number[] = [];
for (let i = 0; i < RUNS; i++) {
  let started = performance.now();
  const report = buildSupportReport(input, environment, log, chart, { homeDir: "/home/ada" }, Date.now(), limits, null);
  JSON.stringify(report.request);
  built.push(performance.now() - started);
  started = performance.now();
  JSON.stringify({
    chart: { fileName: chart.fileName, base64: Buffer.from(chartBytes).toString("base64") },
    log: log.join("\n"),
  });
  native.push(performance.now() - started);
}
const report = summary("problem report with a 4 MB chart, built and its request written", "ms", built, 1);
const yardstick = summary("Node's base64 and JSON of the same chart and log", "ms", native, 1);
console.log(`problem report with a 4 MB chart vs Node's base64 and JSON: ${(report / yardstick).toFixed(2)}`);
