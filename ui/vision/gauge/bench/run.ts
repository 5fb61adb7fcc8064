// The gauge reader's benchmark: each operation on a 12-megapixel
// photo-like copy of a printed sheet (a centimetre ruler above a crochet
// swatch) and on real photographs at full size (python3-skimage's brick,
// gravel and grass; mate-backgrounds' Blinds.jpg and Wood.jpg, fetched with
// apt-get download), on one core in this process. Yardstick, same windows:
// NumPy detrending the ruler scan's windows and autocorrelating them by FFT,
// the per-window periods compared before timing. The copy's operations are
// timed once more through the vision worker in Debian's chromium.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { debianPackage } from "../../../bench-support/debian-files";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../../e2e/support/browser.mjs";
import { summary, vsYardstick } from "../../../bench-support/summary";
import type { RgbaPicture } from "../../../base/services/types";
import { createVisionDispatcher, type DispatchedRequest } from "../../dispatcher";
import type { RulerReading, SwatchBox } from "../../protocol";
import {
  CM_RULER,
  SKIMAGE_DATA,
  photoCopy,
  readPicture,
  renderSheet,
  swatchSheet,
  type Pen,
  type Sheet,
} from "../../testing/gauge-sheets";
import { greyPicture } from "../grey";
import { autocorrelation, detrend, findPeak, lineProfile } from "../profile";
import { RULER_ANGLES, rulerScanWindows } from "../ruler";
import { framePoint, scanFrame, scanLines } from "../ruler-scan";
import {
  PEAK_SHARE,
  RULER_BAND,
  RULER_DETREND,
  RULER_MAX_LAG,
  RULER_SIDE,
  RULER_WINDOW,
  RULER_WINDOW_STEP,
} from "../settings";

const RUNS = Number(process.env.VISION_BENCH_RUNS ?? 5);
const here = dirname(fileURLToPath(import.meta.url));

/** Runs one operation on a fresh dispatcher holding the picture (its greyscale made inside the timing), answering its value and time. */
function timed<T>(
  picture: RgbaPicture,
  ops: readonly [string, (previous: unknown) => object][],
): { value: T; ms: number } {
  const dispatcher = createVisionDispatcher();
  dispatcher.handle({ rid: 1, op: "gaugeStart", image: picture } as DispatchedRequest);
  const t = performance.now();
  let value: unknown = null;
  ops.forEach(([op, fields], i) => {
    const reply = dispatcher.handle({ rid: i + 2, op, ...fields(value) } as DispatchedRequest);
    if (!reply.ok) throw new Error(`${op}: ${reply.message}`);
    value = reply.value;
  });
  return { value: value as T, ms: performance.now() - t };
}

/** A sheet of a centimetre ruler above a 4-inch crochet swatch. */
function benchSheet(): Sheet {
  const swatch = swatchSheet("singleCrochet", 16, 18);
  const moved = (pen: Pen, dx: number, dy: number): Pen => ({
    rect: (x, y, w, h, rgb) => pen.rect(x + dx, y + dy, w, h, rgb),
    polygon: (points, rgb) =>
      pen.polygon(
        points.map((v, i) => v + (i % 2 ? dy : dx)),
        rgb,
      ),
    text: (text, x, y, size) => pen.text(text, x + dx, y + dy, size),
  });
  return {
    name: "ruler-and-swatch",
    widthMm: 200,
    heightMm: 150,
    draw(pen) {
      CM_RULER.draw(moved(pen, 10, 0));
      swatch.draw(moved(pen, 30, 25));
    },
  };
}

const ruler = (unit: "cm" | "in") => [["gaugeRuler", () => ({ unit })]] as [string, () => object][];
const swatchAndCount = (near: RulerReading | null, pxPerMm: number | null) =>
  [
    ["gaugeSwatch", () => ({ near: near && [near.a, near.b] })],
    [
      "gaugeCount",
      (box: unknown) => ({ box: box ?? { x: 0, y: 0, width: 1e6, height: 1e6 }, pxPerMm, fabric: "crochet" }),
    ],
  ] as [string, (previous: unknown) => object][];

/** Every window of the ruler scan of the picture at 1400 pixels, 256 samples each. */
function scanWindows(picture: RgbaPicture): Float64Array[] {
  const grey = greyPicture(picture, RULER_SIDE);
  const windows: Float64Array[] = [];
  for (const { angle } of RULER_ANGLES) {
    const frame = scanFrame(grey.width, grey.height, angle);
    for (const l of scanLines(frame)) {
      const start = framePoint(frame, frame.tMin + l.first * RULER_WINDOW_STEP, l.c);
      const length = (l.last - l.first) * RULER_WINDOW_STEP + RULER_WINDOW;
      const profile = lineProfile(grey, { ...start, dx: frame.dx, dy: frame.dy, length }, RULER_BAND);
      for (let k = 0; k <= l.last - l.first; k++)
        windows.push(profile.slice(k * RULER_WINDOW_STEP, k * RULER_WINDOW_STEP + RULER_WINDOW));
    }
  }
  if (windows.length !== rulerScanWindows(grey.width, grey.height))
    throw new Error("the windows differ from the count");
  return windows;
}

/** The TypeScript path over the windows: detrended, autocorrelated into one scratch buffer, each one's period. */
function windowPeriods(windows: readonly Float64Array[]): Float64Array {
  const detrended = new Float64Array(RULER_WINDOW);
  const scratch = new Float64Array(RULER_WINDOW);
  return Float64Array.from(windows, (w) => {
    const ac = autocorrelation(detrend(w, RULER_DETREND, detrended), RULER_MAX_LAG, scratch);
    return findPeak(ac, 3, 48, PEAK_SHARE)?.lag ?? Number.NaN;
  });
}

const PAGE_SCRIPT = `
import { createVisionClient } from ${JSON.stringify(join(here, "../../client.ts"))};
const client = createVisionClient();
let photo = null;
// The JPEG decoded by the browser, as the photo intake decodes it.
window.keepJpeg = async (base64) => {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/jpeg" }));
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext("2d");
  context.drawImage(bitmap, 0, 0);
  const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
  photo = { width: bitmap.width, height: bitmap.height, data: new Uint8Array(data.buffer) };
};
// A start, then the ruler, then the swatch and its counts, each timed from its call to its answer.
window.timeGauge = async () => {
  const image = { ...photo, data: photo.data.slice() };
  await client.call("gaugeStart", { image }, [image.data.buffer]);
  let t = performance.now();
  const ruler = await client.call("gaugeRuler", { unit: "cm" });
  const rulerMs = performance.now() - t;
  t = performance.now();
  const box = await client.call("gaugeSwatch", { near: ruler && [ruler.a, ruler.b] });
  await client.call("gaugeCount", { box: box ?? { x: 0, y: 0, width: 1e6, height: 1e6 }, pxPerMm: ruler?.pxPerMm ?? null, fabric: "crochet" });
  return { rulerMs, countMs: performance.now() - t, mode: client.mode, ruler };
};
`;

/**
 * The same copy through the vision worker in Debian's chromium, decoded by
 * the browser: "gaugeRuler" (its greyscale made inside the timing), then
 * "gaugeSwatch" + "gaugeCount". The worker's reading is checked against
 * this process's first (the decoders may part by a level here and there).
 */
async function inWorker(jpeg: string, expected: RulerReading | null): Promise<void> {
  const server = await serveScratchPage(PAGE_SCRIPT);
  const chrome = await startBrowser();
  try {
    const page = await chrome.browser.newPage();
    await page.goto(server.url + "/");
    type Page = {
      keepJpeg(base64: string): Promise<void>;
      timeGauge(): Promise<{ rulerMs: number; countMs: number; mode: string; ruler: RulerReading | null }>;
    };
    await page.waitForFunction(() => typeof (window as unknown as Page).timeGauge === "function");
    await page.evaluate((b: string) => (window as unknown as Page).keepJpeg(b), readFileSync(jpeg).toString("base64"));
    const time = () => page.evaluate(() => (window as unknown as Page).timeGauge());
    const first = await time();
    if (first.mode !== "worker") throw new Error(`The vision client ran ${first.mode}, not in its worker.`);
    const found = first.ruler;
    if (
      !found !== !expected ||
      (found && expected && (found.unit !== expected.unit || Math.abs(found.pxPerMm / expected.pxPerMm - 1) > 0.005))
    )
      throw new Error(`The worker read ${JSON.stringify(found)}, this process ${JSON.stringify(expected)}.`);
    const runs = [];
    for (let r = 0; r < RUNS; r++) runs.push(await time());
    summary(
      "gaugeRuler 12-megapixel copy in the worker (chromium)",
      "ms",
      runs.map((r) => r.rulerMs),
    );
    summary(
      "gaugeSwatch + gaugeCount 12-megapixel copy in the worker (chromium)",
      "ms",
      runs.map((r) => r.countMs),
    );
  } finally {
    await chrome.close();
    await server.close();
  }
}

async function main(): Promise<void> {
  const folder = mkdtempSync(join(tmpdir(), "gauge-bench-"));
  const render = await renderSheet(benchSheet(), 480);
  const copy = photoCopy(render, {
    border: 0.02,
    corners: [
      [0.03, 0.02],
      [0.01, 0.04],
      [0.04, 0.01],
      [0.02, 0.03],
    ],
    barrel: 0.01,
    shade: 0.25,
  });
  const big = readPicture(copy.path);
  console.log(`copy: ${big.width} × ${big.height} (${((big.width * big.height) / 1e6).toFixed(1)} megapixels)`);

  // The yardstick's windows, compared before timing.
  const windows = scanWindows(big);
  const windowsFile = join(folder, "windows.f64");
  const flat = new Float64Array(windows.length * RULER_WINDOW);
  windows.forEach((w, i) => flat.set(w, i * RULER_WINDOW));
  writeFileSync(windowsFile, flat);
  const numpy = () => {
    const out = join(folder, "periods.f64");
    const ms = Number(
      execFileSync("/usr/bin/python3", [join(here, "yardstick.py"), windowsFile, String(windows.length), out], {
        encoding: "utf8",
      }),
    );
    return { ms, periods: new Float64Array(readFileSync(out).buffer.slice(0)) };
  };
  const ours = windowPeriods(windows);
  const theirs = numpy().periods;
  let worst = 0;
  ours.forEach((p, i) => {
    if (Number.isNaN(p) !== Number.isNaN(theirs[i]))
      throw new Error(`window ${i}: period ${p} here, ${theirs[i]} in NumPy`);
    if (!Number.isNaN(p)) worst = Math.max(worst, Math.abs(p - theirs[i]));
  });
  console.log(
    `windows: ${windows.length}, periods found ${ours.filter((p) => !Number.isNaN(p)).length}, largest difference from NumPy ${worst.toExponential(2)}`,
  );
  const a: number[] = [];
  const b: number[] = [];
  for (let r = 0; r < RUNS; r++) {
    const t = performance.now();
    windowPeriods(windows);
    a.push(performance.now() - t);
    b.push(numpy().ms);
  }
  const mine = summary("ruler windows detrended and autocorrelated (TypeScript)", "ms", a);
  const yard = summary("ruler windows detrended and autocorrelated (NumPy FFT)", "ms", b);
  vsYardstick("ruler windows", mine, yard);

  const reading = timed<RulerReading | null>(big, ruler("cm")).value;
  console.log(
    `12-megapixel copy: ${reading ? `${reading.unit} ${reading.distance}, ${reading.pxPerMm.toFixed(3)} px/mm` : "no ruler"}`,
  );
  summary(
    "gaugeRuler 12-megapixel copy",
    "ms",
    Array.from({ length: RUNS }, () => timed(big, ruler("cm")).ms),
  );
  const px = reading?.pxPerMm ?? null;
  summary(
    "gaugeSwatch + gaugeCount 12-megapixel copy",
    "ms",
    Array.from({ length: RUNS }, () => timed<SwatchBox>(big, swatchAndCount(reading, px)).ms),
  );

  await inWorker(copy.path, reading);

  const mate = debianPackage(folder, "mate-backgrounds");
  const photos: [string, string][] = [
    ...["brick", "gravel", "grass"].map((n) => [n, join(SKIMAGE_DATA, `${n}.png`)] as [string, string]),
    ["Blinds", join(mate, "usr/share/backgrounds/mate/nature/Blinds.jpg")],
    ["Wood", join(mate, "usr/share/backgrounds/mate/nature/Wood.jpg")],
  ];
  for (const [name, path] of photos) {
    const picture = readPicture(path);
    const found = timed<RulerReading | null>(picture, ruler("cm")).value;
    console.log(
      `${name} (${picture.width} × ${picture.height}): ${found ? `ruler ${found.unit} ${found.distance}, confidence ${found.confidence.toFixed(2)}` : "no ruler"}`,
    );
    summary(
      `gaugeRuler ${name}`,
      "ms",
      Array.from({ length: RUNS }, () => timed(picture, ruler("cm")).ms),
    );
    summary(
      `gaugeSwatch + gaugeCount ${name}`,
      "ms",
      Array.from({ length: RUNS }, () => timed(picture, swatchAndCount(found, found?.pxPerMm ?? null)).ms),
    );
  }
}

await main();
