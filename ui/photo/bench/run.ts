// Photo conversion benchmark on real photographs (from Debian packages,
// fetched at run time) and the picture made in code: each to a 200 × 200
// chart of 30 colours, undithered and dithered, against ImageMagick on the
// same raw pixels. Per picture and mode: our conversion call (warm, in
// process), our whole process (a fresh node process that loads the picture
// and converts it) and ImageMagick's whole process; mean CIEDE2000 per cell
// against the picture's exact cell means in linear light; the confetti share
// (cells without a 4-neighbour of their colour); peak memory. Ends with the
// geometric means of the time ratios. Both our figures run the engine as the
// program ships it (bundled by esbuild); ImageMagick is the real binary, not
// a wrapper on the PATH. Before any time is compared, both charts' sizes and
// colour counts are printed side by side and a chart of the wrong size stops
// the run. Run through bench/photo.
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";
import { deltaE2000, rgbToLab, type Lab } from "../../document";
import type { ConversionResult } from "../convert/result";
import type { ConversionSettings } from "../convert/settings";
import { sampleArea } from "../picture/sample";
import { runSteps, type RgbaPicture } from "../types";
import type * as Engine from "./engine";
import { MAGICK, benchPhotos, readPhoto, type BenchPhoto } from "./photos";
import { summary } from "../../bench-support/summary";

const SIDE = 200;
const COLORS = 30;
const RUNS = Number(process.env.PHOTO_BENCH_RUNS ?? 5);
const PROCESS_RUNS = Number(process.env.PHOTO_BENCH_PROCESS_RUNS ?? 3);
/** Only the pictures whose name holds this text. */
const ONLY = process.env.PHOTO_BENCH_ONLY ?? "";
const MiB = 1024;
/**
 * Conversions before the timed ones, so the timed ones run on compiled code:
 * at least this many, and more until they took a second in all (a small
 * picture runs too few loops in three conversions for the optimising
 * compiler to have finished).
 */
const WARM_UPS = 3;
const WARM_UP_MS = 1000;

const MODES = [
  { name: "undithered", dither: false, magick: ["+dither", "-colors", String(COLORS)] },
  { name: "dithered", dither: true, magick: ["-dither", "FloydSteinberg", "-colors", String(COLORS)] },
] as const;

const settingsFor = (dither: boolean): ConversionSettings => ({
  craft: "crossStitch",
  cols: SIDE,
  rows: SIDE,
  maxColors: COLORS,
  mode: "photo",
  dither,
});

/** Drives a conversion step by step, timing every step. */
function timedConversion(
  engine: typeof Engine,
  picture: RgbaPicture,
  settings: ConversionSettings,
): { result: ConversionResult; total: number; longestStep: number } {
  const steps = engine.convertPicture(picture, settings);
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

/** Wall time of a command, and what it printed. */
function timed(command: string, args: readonly string[]): { ms: number; stdout: string; stderr: string } {
  const start = performance.now();
  const done = spawnSync(command, args, { encoding: "utf8" });
  const ms = performance.now() - start;
  if (done.status !== 0) throw new Error(`${command} failed: ${done.stderr || done.error}`);
  return { ms, stdout: done.stdout, stderr: done.stderr };
}

/** Mean CIEDE2000 between chart cells and the reference cell colours. */
function meanError(cellRgb: (i: number) => readonly [number, number, number], reference: readonly Lab[]): number {
  let sum = 0;
  for (let i = 0; i < reference.length; i++) {
    const [r, g, b] = cellRgb(i);
    sum += deltaE2000(rgbToLab({ r, g, b }), reference[i]);
  }
  return sum / reference.length;
}

/** Share of cells none of whose 4-neighbours has the same value. */
function confettiShare(value: (i: number) => number): number {
  let alone = 0;
  for (let row = 0; row < SIDE; row++) {
    for (let col = 0; col < SIDE; col++) {
      const v = value(row * SIDE + col);
      const same =
        (row > 0 && value((row - 1) * SIDE + col) === v) ||
        (row < SIDE - 1 && value((row + 1) * SIDE + col) === v) ||
        (col > 0 && value(row * SIDE + col - 1) === v) ||
        (col < SIDE - 1 && value(row * SIDE + col + 1) === v);
      if (!same) alone++;
    }
  }
  return alone / (SIDE * SIDE);
}

const ratio = (name: string, a: number, b: number): number => {
  console.log(`${name}: ${(a / b).toFixed(2)}`);
  return a / b;
};

const geometricMean = (values: readonly number[]) =>
  Math.exp(values.reduce((s, v) => s + Math.log(v), 0) / values.length);

const folder = mkdtempSync(join(tmpdir(), "marrowlace-photo-bench-"));
try {
  // The engine as the program ships it: one bundled script, for the fresh processes and for the calls in this one.
  const bundle = async (entry: string, outfile: string) =>
    build({
      entryPoints: [fileURLToPath(new URL(entry, import.meta.url))],
      bundle: true,
      platform: "node",
      format: "esm",
      outfile,
      logLevel: "error",
    });
  const child = join(folder, "child.mjs");
  await bundle("./child.ts", child);
  await bundle("./engine.ts", join(folder, "engine.mjs"));
  const engine = (await import(join(folder, "engine.mjs"))) as typeof Engine;
  const photos = benchPhotos(folder, { width: 4000, height: 3000 }).filter((p) => p.name.includes(ONLY));
  summary(
    "node start-up alone (an empty script, the floor of every whole-process figure)",
    "ms",
    Array.from({ length: PROCESS_RUNS }, () => timed(process.execPath, ["-e", "0"]).ms),
    0,
  );
  console.log(
    `# ${SIDE}x${SIDE} cells, ${COLORS} colours; yardstick ${MAGICK}; pictures: ${photos.map((p) => `${p.name} ${p.width}x${p.height} (${p.source})`).join(", ")}`,
  );
  const callRatios: number[] = [];
  const processRatios: number[] = [];
  for (const photo of photos) {
    const figures = benchPicture(engine, photo, child, folder);
    callRatios.push(...figures.call);
    processRatios.push(...figures.process);
  }
  console.log(
    `photo conversion call vs imagemagick whole process, geometric mean: ${geometricMean(callRatios).toFixed(2)}`,
  );
  console.log(
    `photo whole process vs imagemagick whole process, geometric mean: ${geometricMean(processRatios).toFixed(2)}`,
  );
} finally {
  rmSync(folder, { recursive: true, force: true });
}

/** Every figure of one picture in both modes; answers the time ratios. */
function benchPicture(
  engine: typeof Engine,
  photo: BenchPhoto,
  child: string,
  folder: string,
): { call: number[]; process: number[] } {
  const picture = readPhoto(photo);
  const megapixels = ((photo.width * photo.height) / 1e6).toFixed(1);
  const label = `${photo.name} (${megapixels} MP)`;
  const exact = runSteps(
    sampleArea(picture, { x: 0, y: 0, width: picture.width, height: picture.height }, SIDE, SIDE),
  ).rgb;
  const reference = Array.from({ length: SIDE * SIDE }, (_, i) =>
    rgbToLab({ r: exact[i * 3], g: exact[i * 3 + 1], b: exact[i * 3 + 2] }),
  );
  const out = join(folder, "magick.png");
  const call: number[] = [];
  const whole: number[] = [];
  for (const mode of MODES) {
    const settings = settingsFor(mode.dither);
    const job = `${label} ${mode.name}`;
    const times: number[] = [];
    const longest: number[] = [];
    let result: ConversionResult | null = null;
    for (let run = 0, warm = 0; run < WARM_UPS || warm < WARM_UP_MS; run++)
      warm += timedConversion(engine, picture, settings).total;
    for (let run = 0; run < RUNS; run++) {
      const timedRun = timedConversion(engine, picture, settings);
      times.push(timedRun.total);
      longest.push(timedRun.longestStep);
      result = timedRun.result;
    }
    const ours = result!;
    const wholeTimes: number[] = [];
    const memory: number[] = [];
    const magickTimes: number[] = [];
    const magickMemory: number[] = [];
    const childArgs = [child, photo.raw, String(photo.width), String(photo.height), JSON.stringify(settings)];
    const magickArgs = [
      "-size",
      `${photo.width}x${photo.height}`,
      "-depth",
      "8",
      `rgba:${photo.raw}`,
      "-resize",
      `${SIDE}x${SIDE}!`,
      ...mode.magick,
      out,
    ];
    for (let run = 0; run < PROCESS_RUNS; run++) {
      const mine = timed(process.execPath, childArgs);
      wholeTimes.push(mine.ms);
      memory.push((JSON.parse(mine.stdout) as { peak: number }).peak / MiB);
      const theirs = timed("/usr/bin/time", ["-f", "%M", MAGICK, ...magickArgs]);
      magickTimes.push(theirs.ms);
      magickMemory.push(Number(theirs.stderr.trim().split("\n").at(-1)) / MiB);
    }
    const magick = decodePng(out);
    const magickColors = new Set(
      Array.from(
        { length: magick.length / 3 },
        (_, i) => (magick[i * 3] << 16) | (magick[i * 3 + 1] << 8) | magick[i * 3 + 2],
      ),
    ).size;
    console.log(
      `# ${job}: ours ${ours.cols}x${ours.rows}, ${ours.colors.length} colours; imagemagick ${magick.length / 3 === SIDE * SIDE ? `${SIDE}x${SIDE}` : `${magick.length / 3} cells`}, ${magickColors} colours`,
    );
    if (ours.cells.length !== SIDE * SIDE || magick.length !== SIDE * SIDE * 3)
      throw new Error(`${job}: the two charts differ in size`);

    const conversion = summary(`photo conversion ${job}`, "ms", times, 1);
    const ourProcess = summary(`photo whole process ${job}`, "ms", wholeTimes, 0);
    const magickWhole = summary(`imagemagick whole process ${job}`, "ms", magickTimes, 0);
    call.push(ratio(`photo conversion ${job} vs imagemagick whole process`, conversion, magickWhole));
    whole.push(ratio(`photo whole process ${job} vs imagemagick whole process`, ourProcess, magickWhole));
    summary(`photo longest step ${job}`, "ms", longest, 1);
    if (!mode.dither) {
      const mem = summary(`photo peak memory (process) ${job}`, "MiB", memory, 0);
      const magickMem = summary(`imagemagick peak memory (process) ${job}`, "MiB", magickMemory, 0);
      ratio(`photo peak memory ${job} vs imagemagick`, mem, magickMem);
    }
    const cellRgb = (i: number) => {
      const { r, g, b } = ours.colors[ours.cells[i] - 1].rgb;
      return [r, g, b] as const;
    };
    const magickRgb = (i: number) => [magick[i * 3], magick[i * 3 + 1], magick[i * 3 + 2]] as const;
    const err = meanError(cellRgb, reference);
    const magickErr = meanError(magickRgb, reference);
    console.log(`photo mean CIEDE2000 per cell ${job}: ${err.toFixed(2)} ΔE (imagemagick ${magickErr.toFixed(2)})`);
    ratio(`photo mean CIEDE2000 ${job} vs imagemagick`, err, magickErr);
    const confetti = confettiShare((i) => ours.cells[i]);
    const magickConfetti = confettiShare((i) => (magick[i * 3] << 16) | (magick[i * 3 + 1] << 8) | magick[i * 3 + 2]);
    console.log(
      `photo confetti share ${job}: ${(100 * confetti).toFixed(1)} % (imagemagick ${(100 * magickConfetti).toFixed(1)} %)`,
    );
  }
  return { call, process: whole };
}

/** ImageMagick's chart as three bytes per cell. */
function decodePng(path: string): Uint8Array {
  const done = spawnSync(MAGICK, [path, "-depth", "8", "rgb:-"], { maxBuffer: 1 << 24 });
  if (done.status !== 0) throw new Error(`convert could not read ${path}: ${done.stderr}`);
  return new Uint8Array(done.stdout);
}
