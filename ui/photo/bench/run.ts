// Photo conversion benchmark: a 12-megapixel photograph-like picture to a
// 200 × 200 chart of 30 colours with dithering, against ImageMagick's
// resize and quantiser on the same picture. Prints time, peak memory,
// colour error (mean CIEDE2000 per cell against the picture's exact cell
// means in linear light) and the longest step of the step-wise conversion.
// Run through bench/photo.
import { spawnSync } from "node:child_process";
import { closeSync, mkdtempSync, openSync, readFileSync, readSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { deltaE2000, rgbToLab, type Lab } from "../../document";
import { convertPicture } from "../convert/convert-picture";
import type { ConversionResult } from "../convert/result";
import type { ConversionSettings } from "../convert/settings";
import { sampleArea } from "../picture/sample";
import { runSteps, type RgbaPicture } from "../types";
import { photographLike } from "./picture";
import { summary } from "../../bench-support/summary";

const WIDTH = 4000;
const HEIGHT = 3000;
const SIDE = 200;
const COLORS = 30;
const RUNS = Number(process.env.PHOTO_BENCH_RUNS ?? 5);
const MEMORY_RUNS = 3;
const MiB = 1024;

const settings: ConversionSettings = { craft: "crossStitch", cols: SIDE, rows: SIDE, maxColors: COLORS, mode: "photo", dither: true };

/** Drives a conversion step by step, timing every step. */
function timedConversion(picture: RgbaPicture): { result: ConversionResult; total: number; longestStep: number } {
  const steps = convertPicture(picture, settings);
  const start = performance.now();
  let longestStep = 0;
  for (let last = start; ; ) {
    const next = steps.next();
    const now = performance.now();
    longestStep = Math.max(longestStep, now - last);
    last = now;
    if (next.done) return { result: next.value, total: now - start, longestStep };
  }
}

/** Reads a raw RGB file row by row into an RGBA picture, so the load holds no second copy. */
function readRawPicture(path: string): RgbaPicture {
  const data = new Uint8ClampedArray(WIDTH * HEIGHT * 4);
  const row = Buffer.alloc(WIDTH * 3);
  const fd = openSync(path, "r");
  try {
    for (let y = 0; y < HEIGHT; y++) {
      readSync(fd, row, 0, row.length, y * row.length);
      for (let x = 0, j = y * WIDTH * 4; x < WIDTH * 3; x += 3, j += 4) {
        data[j] = row[x];
        data[j + 1] = row[x + 1];
        data[j + 2] = row[x + 2];
        data[j + 3] = 255;
      }
    }
  } finally {
    closeSync(fd);
  }
  return { width: WIDTH, height: HEIGHT, data };
}

// Child mode: load the raw picture, convert it once and report the process's peak memory.
if (process.argv[2] === "--child") {
  const picture = readRawPicture(process.argv[3]);
  const loaded = process.resourceUsage().maxRSS;
  timedConversion(picture);
  console.log(JSON.stringify({ loaded, peak: process.resourceUsage().maxRSS }));
  process.exit(0);
}


const ratio = (name: string, a: number, b: number) => console.log(`${name}: ${(a / b).toFixed(2)}`);

/** Mean CIEDE2000 between chart cells and the reference cell colours. */
function meanError(cellRgb: (i: number) => [number, number, number], reference: Lab[]): number {
  let sum = 0;
  for (let i = 0; i < reference.length; i++) {
    const [r, g, b] = cellRgb(i);
    sum += deltaE2000(rgbToLab({ r, g, b }), reference[i]);
  }
  return sum / reference.length;
}

const folder = mkdtempSync(join(tmpdir(), "marrowlace-photo-bench-"));
try {
  const picture = photographLike(WIDTH, HEIGHT);
  const raw = new Uint8Array(WIDTH * HEIGHT * 3);
  for (let i = 0, j = 0; j < raw.length; i += 4, j += 3) raw.set(picture.data.subarray(i, i + 3), j);
  const rawPath = join(folder, "picture.rgb");
  writeFileSync(rawPath, raw);

  // The yardstick of colour error: each cell's exact mean colour in linear light.
  const exact = runSteps(sampleArea(picture, { x: 0, y: 0, width: 1, height: 1 }, SIDE, SIDE)).rgb;
  const reference = Array.from({ length: SIDE * SIDE }, (_, i) => rgbToLab({ r: exact[i * 3], g: exact[i * 3 + 1], b: exact[i * 3 + 2] }));

  // Ours, in process (the picture already in memory, as in the photo engine).
  const times: number[] = [];
  const longest: number[] = [];
  const errors: number[] = [];
  let colorsUsed = 0;
  for (let run = -1; run < RUNS; run++) {
    const { result, total, longestStep } = timedConversion(picture);
    if (run < 0) continue; // warm-up
    times.push(total);
    longest.push(longestStep);
    errors.push(meanError((i) => {
      const { r, g, b } = result.colors[result.cells[i] - 1].rgb;
      return [r, g, b];
    }, reference));
    colorsUsed = result.colors.length;
  }

  // ImageMagick on the same raw picture: wall time around the process, peak memory from GNU time.
  const outPath = join(folder, "magick.rgb");
  const magickArgs = ["-size", `${WIDTH}x${HEIGHT}`, "-depth", "8", `rgb:${rawPath}`, "-resize", `${SIDE}x${SIDE}!`, "-dither", "FloydSteinberg", "-colors", String(COLORS), "-depth", "8", `rgb:${outPath}`];
  const magickTimes: number[] = [];
  const magickMemory: number[] = [];
  const magickErrors: number[] = [];
  let magickColors = 0;
  for (let run = -1; run < RUNS; run++) {
    const start = performance.now();
    const done = spawnSync("/usr/bin/time", ["-f", "%M", "convert", ...magickArgs], { encoding: "utf8" });
    const elapsed = performance.now() - start;
    if (done.status !== 0) throw new Error(`convert failed: ${done.stderr}`);
    if (run < 0) continue;
    magickTimes.push(elapsed);
    magickMemory.push(Number(done.stderr.trim().split("\n").at(-1)) / MiB);
    const out = readFileSync(outPath);
    magickErrors.push(meanError((i) => [out[i * 3], out[i * 3 + 1], out[i * 3 + 2]], reference));
    magickColors = new Set(Array.from({ length: SIDE * SIDE }, (_, i) => (out[i * 3] << 16) | (out[i * 3 + 1] << 8) | out[i * 3 + 2])).size;
  }

  // Our peak memory: a fresh process that loads the same raw picture and converts it once.
  const memory: number[] = [];
  const aboveLoaded: number[] = [];
  for (let run = 0; run < MEMORY_RUNS; run++) {
    const child = spawnSync(process.execPath, [...process.execArgv, fileURLToPath(import.meta.url), "--child", rawPath], { encoding: "utf8" });
    if (child.status !== 0) throw new Error(`memory run failed: ${child.stderr}`);
    const { loaded, peak } = JSON.parse(child.stdout) as { loaded: number; peak: number };
    memory.push(peak / MiB);
    aboveLoaded.push((peak - loaded) / MiB);
  }

  const job = `12 MP to ${SIDE}x${SIDE}, ${COLORS} colours, dithered`;
  console.log(`# ${job}; photo used ${colorsUsed} colours, imagemagick ${magickColors}`);
  const ours = summary(`photo conversion ${job}`, "ms", times, 0);
  const theirs = summary(`imagemagick resize and quantise ${job}`, "ms", magickTimes, 0);
  ratio("photo conversion vs imagemagick", ours, theirs);
  const mem = summary("photo conversion peak memory (process)", "MiB", memory, 0);
  const magickMem = summary("imagemagick peak memory (process)", "MiB", magickMemory, 0);
  ratio("photo conversion peak memory vs imagemagick", mem, magickMem);
  summary("photo conversion memory above the loaded picture", "MiB", aboveLoaded, 0);
  const err = summary("photo mean CIEDE2000 per cell", "ΔE", errors, 2);
  const magickErr = summary("imagemagick mean CIEDE2000 per cell", "ΔE", magickErrors, 2);
  ratio("photo mean CIEDE2000 vs imagemagick", err, magickErr);
  summary("photo conversion longest step", "ms", longest, 1);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
