// The skein reader's start and reading through the vision worker in
// Debian's chromium: a 12-megapixel photo-like skein photo decoded to 1600
// pixels (target under 400 ms), the 2000-pixel fuzz pictures and the real
// photographs of python3-skimage (target under 2 s each). The yardstick is
// NumPy doing the start's heavy work on the same pixels (yardstick.py),
// its results compared with ours before the timing; the two run in turn.
// Run through bench/vision; VISION_BENCH_RUNS sets the runs (default 5).
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { summary, vsYardstick } from "../../bench-support/summary";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";
import type { RgbaPicture } from "../../base/services/types";
import { analysePicture, coreBlocks } from "../skein/analysis";
import { apply, type Mat3 } from "../skein/colour";
import { correctionMatrix } from "../skein/reading";
import { findPaper, measurePaper } from "../skein/regions";
import { skeinSettings } from "../skein/settings";
import { fuzzPicture } from "../testing/fuzz-pictures";
import { photoCopy, readPictureFile, renderSkein, SKIMAGE_DATA } from "../testing/skein-photos";

const RUNS = Number(process.env.VISION_BENCH_RUNS ?? 5);
const VISION = resolve(import.meta.dirname, "..");
const scratch = mkdtempSync(join(tmpdir(), "marrowlace-vision-bench-"));

/** A picture resized by ImageMagick so that its longer side is `side`, as the photo intake decodes it. */
function decodedTo(picture: RgbaPicture, side: number): RgbaPicture {
  const raw = join(scratch, "resize.rgba");
  writeFileSync(raw, picture.data);
  const args = [
    "-size",
    `${picture.width}x${picture.height}`,
    "-depth",
    "8",
    `rgba:${raw}`,
    "-resize",
    `${side}x${side}`,
  ];
  const [width, height] = execFileSync("convert", [...args, "-format", "%w %h", "info:"], { encoding: "utf8" })
    .split(" ")
    .map(Number);
  const data = execFileSync("convert", [...args, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 30 });
  return { width, height, data: new Uint8Array(data.buffer, data.byteOffset, data.length) };
}

const skein = renderSkein({
  width: 4243,
  height: 2828,
  yarn: [{ r: 60, g: 120, b: 170 }],
  light: "A",
  table: "coffee",
});
const PICTURES: [string, RgbaPicture][] = [
  ["photo-like 12 MP skein under lamp light decoded to 1600 px", decodedTo(photoCopy(skein).picture, 1600)],
  ...(["noise", "flat", "stripes"] as const).map((kind): [string, RgbaPicture] => [
    `fuzz ${kind} 2000 x 2000`,
    fuzzPicture(kind, 2000, 2000, 3),
  ]),
  ...["coffee", "chelsea", "astronaut", "brick", "gravel"].map((name): [string, RgbaPicture] => [
    `${name}.png`,
    readPictureFile(join(SKIMAGE_DATA, `${name}.png`)),
  ]),
];

/** Runs the yardstick on a picture: its figures and its time. */
function yardstick(index: number, picture: RgbaPicture, job: object): { values: Float64Array; ms: number } {
  const raw = join(scratch, `${index}.rgba`);
  const jobPath = join(scratch, `${index}.json`);
  const out = join(scratch, `${index}.out`);
  writeFileSync(raw, picture.data);
  writeFileSync(jobPath, JSON.stringify(job));
  const ms = Number(
    execFileSync(
      "/usr/bin/python3",
      [join(VISION, "bench", "yardstick.py"), raw, String(picture.width), String(picture.height), jobPath, out],
      {
        encoding: "utf8",
      },
    ),
  );
  const bytes = readFileSync(out);
  return { values: new Float64Array(bytes.buffer, bytes.byteOffset, bytes.length / 8), ms };
}

/** The same work here; throws when the yardstick's figures differ from ours by 1e-9 or more (the variation by 1e-6). */
function compare(index: number, name: string, picture: RgbaPicture): object {
  const analysis = analysePicture(picture);
  const { grid } = analysis;
  const paper = findPaper(analysis) ?? measurePaper(analysis, new Uint8Array(grid.cols * grid.rows).fill(1), "auto");
  const matrix: Mat3 = correctionMatrix(paper, "full", skeinSettings(undefined)) ?? [
    [1, 0, 0],
    [0, 1, 0],
    [0, 0, 1],
  ];
  const job = { blocks: coreBlocks(grid, paper.blocks, 4), matrix };
  const { values } = yardstick(index, picture, job);
  const n = grid.cols * grid.rows;
  let worst = 0;
  for (let k = 0; k < n; k++) {
    const ours = [grid.rgb[k * 3], grid.rgb[k * 3 + 1], grid.rgb[k * 3 + 2], grid.luminance[k]];
    ours.forEach((v, i) => (worst = Math.max(worst, Math.abs(v - values[k * 5 + i]))));
    // The variation's one-pass sum of squares cancels in flat blocks, where the two sums part by rounding.
    worst = Math.max(worst, Math.abs(grid.cv[k] - values[k * 5 + 4]) / 1000);
  }
  paper.linear.forEach((v, c) => (worst = Math.max(worst, Math.abs(v - values[n * 5 + c]))));
  const sums = [0, 0, 0];
  for (let i = 0; i < analysis.pixels.length; i += 3)
    apply(matrix, [analysis.pixels[i], analysis.pixels[i + 1], analysis.pixels[i + 2]]).forEach(
      (v, c) => (sums[c] += v),
    );
  sums.forEach((v, c) => (worst = Math.max(worst, Math.abs(v - values[n * 5 + 3 + c]) / Math.max(1, Math.abs(v)))));
  if (!(worst < 1e-9)) throw new Error(`${name}: the yardstick differs from ours by ${worst}.`);
  return job;
}

const PAGE_SCRIPT = `
import { createVisionClient } from ${JSON.stringify(join(VISION, "client.ts"))};
const client = createVisionClient();
const pictures = new Map();
window.keepPicture = (name, width, height, base64) => {
  const data = Uint8ClampedArray.from(atob(base64), (c) => c.charCodeAt(0));
  pictures.set(name, { width, height, data });
};
// A start and a reading of a copy of the picture, through the worker.
window.timeSkein = async (name) => {
  const { width, height, data } = pictures.get(name);
  const image = { width, height, data: data.slice() };
  const start = performance.now();
  await client.call("skeinStart", { image }, [image.data.buffer]);
  const reading = await client.call("skeinRead", {});
  return { ms: performance.now() - start, notes: reading.notes, mode: client.mode };
};
`;

const jobs = PICTURES.map(([name, picture], i) => compare(i, name, picture));
const server = await serveScratchPage(PAGE_SCRIPT);
const chrome = await startBrowser();
try {
  const page = await chrome.browser.newPage();
  await page.goto(server.url + "/");
  await page.waitForFunction(() => typeof (window as unknown as { timeSkein?: unknown }).timeSkein === "function");
  type Page = { keepPicture(...args: unknown[]): void; timeSkein(name: string): Promise<{ ms: number; mode: string }> };
  for (const [name, { width, height, data }] of PICTURES)
    await page.evaluate(
      ([n, w, h, b]: [string, number, number, string]) => (window as unknown as Page).keepPicture(n, w, h, b),
      [name, width, height, Buffer.from(data.buffer, data.byteOffset, data.length).toString("base64")] as [
        string,
        number,
        number,
        string,
      ],
    );
  const ours = PICTURES.map((): number[] => []);
  const theirs = PICTURES.map((): number[] => []);
  const time = (name: string) => page.evaluate((n: string) => (window as unknown as Page).timeSkein(n), name);
  const first = await time(PICTURES[0][0]);
  if (first.mode !== "worker") throw new Error(`The vision client ran ${first.mode}, not in its worker.`);
  for (let run = 0; run < RUNS; run++)
    for (const [i, [name, picture]] of PICTURES.entries()) {
      ours[i].push((await time(name)).ms);
      theirs[i].push(yardstick(i, picture, jobs[i]).ms);
    }
  console.log("# Skein reader: skeinStart + skeinRead through the vision worker in chromium");
  for (const [i, [name, picture]] of PICTURES.entries()) {
    const label = `${name} (${picture.width} x ${picture.height})`;
    const a = summary(`skeinStart + skeinRead ${label}`, "ms", ours[i], 1);
    const b = summary(`NumPy reduction, blocks, medians and matrix product ${label}`, "ms", theirs[i], 1);
    vsYardstick(`skeinStart + skeinRead ${label}`, a, b);
  }
} finally {
  await chrome.close();
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
}
