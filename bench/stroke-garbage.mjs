// The memory the interface allocates per stroke while drawing on a
// 2000 × 2000 chart: the built interface (ui/dist) on the browser preview's
// services in Debian's chromium, the chart opened through File › Open…,
// zoomed in as bench/memory zooms, and strokes of 24 moves of 12 pixels
// sent as fast as the browser takes them (as xdotool sends bench/memory's).
// The script engine's allocation sampler counts every object made, those a
// young or a full collection freed included, over RUNS runs of 40 strokes
// after 10 that warm up, in two kinds of stroke:
//   - over drawn rows: the strokes go over the same 10 rows again, writing
//     nothing, as most of bench/memory's do;
//   - over fresh rows: each stroke draws a row of its own.
// Prints KiB per stroke for each kind, and beside it what 500 strokes over
// drawn rows make against bench/memory's target of 100 MiB growth: the
// garbage that can pile up before a full collection. The largest sources
// go to stderr. The second argument names another built interface's folder
// (one built from an older commit, to compare).
import { resolve } from "node:path";
import { makeCharts } from "../ui/e2e/boot-support.mjs";
import { serveFolder, startBrowser } from "../ui/e2e/support/browser.mjs";
import { summary } from "../ui/bench-support/summary.ts";

const RUNS = Number(process.argv[2] ?? (process.env.BENCH_SMOKE ? 1 : 3));
const WARM = 10;
const STROKES = 40;
const MOVES = 24;
const STEP = 12;
const KIB = 1024;

/** Bytes sampled by the function that made them, with the whole. */
function bySource(profile) {
  const sources = new Map();
  let total = 0;
  const walk = (node) => {
    const { functionName, url, lineNumber } = node.callFrame;
    const name = `${functionName || "(anonymous)"} ${url.split("/").pop()}:${lineNumber + 1}`;
    sources.set(name, (sources.get(name) ?? 0) + node.selfSize);
    total += node.selfSize;
    node.children.forEach(walk);
  };
  walk(profile.head);
  return { total, sources };
}

/** Opens the chart in a fresh page, zoomed in with the draw tool; answers the page and the stroke's start. */
async function openChart(browser, url, chart) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(url + "/");
  await page.getByRole("heading", { name: "What are you making?" }).waitFor();
  await page.getByRole("menubar").getByRole("menuitem", { name: "File", exact: true }).click();
  const open = page
    .getByRole("menu", { name: "File" })
    .locator("[role^=menuitem]")
    .filter({ hasText: /^Open…/ });
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), open.click()]);
  await chooser.setFiles(chart);
  const canvas = page.locator("canvas.vqe-canvas");
  await canvas.waitFor({ timeout: 90_000 });
  await page.locator("footer.vq-status-bar").waitFor();
  await canvas.focus();
  // Ten zoom steps, a key every 60 ms as bench/memory presses them, then until the zoom shown holds.
  for (let i = 0; i < 10; i++) await page.keyboard.press("Control+=", { delay: 60 });
  const zoom = page.locator(".vq-status-bar__zoom");
  for (let shown = null, now = await zoom.textContent(); now !== shown; now = await zoom.textContent()) {
    shown = now;
    await page.waitForTimeout(250);
  }
  await page.keyboard.press("d");
  const box = await canvas.boundingBox();
  return { page, errors, left: Math.round(box.x + box.width / 2 - (MOVES * STEP) / 2), top: box.y + 50 };
}

/** KiB sampled per stroke over STROKES strokes, `rows` apart at most, after WARM. */
async function perStroke(browser, url, chart, rows, report) {
  const { page, errors, left, top } = await openChart(browser, url, chart);
  const cdp = await page.context().newCDPSession(page);
  const stroke = async (s) => {
    const y = top + (s % rows) * STEP;
    await page.mouse.move(left, y);
    await page.mouse.down();
    const moves = [];
    for (let m = 1; m <= MOVES; m++)
      moves.push(
        cdp.send("Input.dispatchMouseEvent", { type: "mouseMoved", x: left + m * STEP, y, button: "left", buttons: 1 }),
      );
    await Promise.all(moves);
    await page.mouse.up();
    // The stroke's end has been handled once a frame has run after it.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  };
  for (let s = 0; s < WARM; s++) await stroke(s);
  await cdp.send("HeapProfiler.enable");
  await cdp.send("HeapProfiler.collectGarbage");
  await cdp.send("HeapProfiler.startSampling", {
    samplingInterval: 1024,
    includeObjectsCollectedByMajorGC: true,
    includeObjectsCollectedByMinorGC: true,
  });
  for (let s = WARM; s < WARM + STROKES; s++) await stroke(s);
  const { profile } = await cdp.send("HeapProfiler.stopSampling");
  await page.close();
  if (errors.length > 0) throw new Error(errors.join("\n"));
  const { total, sources } = bySource(profile);
  if (report) {
    console.error(`largest sources per stroke, ${report}:`);
    for (const [name, bytes] of [...sources].sort((a, b) => b[1] - a[1]).slice(0, 10))
      console.error(`  ${(bytes / KIB / STROKES).toFixed(1)} KiB ${name}`);
  }
  return total / KIB / STROKES;
}

const { Large } = makeCharts("Large:2000x2000");
const server = await serveFolder(process.argv[3] ? resolve(process.argv[3]) : undefined);
const chrome = await startBrowser();
const { browser } = chrome;
try {
  const drawn = [];
  const fresh = [];
  for (let run = 0; run < RUNS; run++) {
    drawn.push(await perStroke(browser, server.url, Large, 10, run === 0 && "over drawn rows"));
    fresh.push(await perStroke(browser, server.url, Large, WARM + STROKES, run === 0 && "over fresh rows"));
  }
  console.error(`Debian chromium, 2000 × 2000 cells, ${STROKES} strokes of ${MOVES} moves after ${WARM}`);
  const overDrawn = summary("stroke garbage over drawn rows", "KiB per stroke", drawn);
  summary("stroke garbage over fresh rows", "KiB per stroke", fresh);
  console.log(`stroke garbage of 500 strokes vs 100 MiB target: ${((overDrawn * 500) / (100 * KIB)).toFixed(2)}`);
} finally {
  await chrome.close();
  await server.close();
}
