// Text recognition of key labels: the 40 x 30 colour chart of our own print
// rendered flat at 150 and 300 dpi, its six key labels cropped from each
// render (12 crops) as a key step crops them. Figures: the time of one label
// through the product's models (the build's runner, models loaded, each
// read's own time), beside tesseract-ocr (Debian's, `--psm 7`, one line,
// one thread, run as a separate program a crop, as a program is used, so
// its figure holds its start and model load); the peak memory
// of the runner over the 12 crops and over one 3,000 x 1 strip, whose
// recogniser input stops at 3,200 columns. What each reads is printed first.
// Then the whole process over the 12 crops, models loaded once on both sides:
// one run of the runner over all of them beside one tesseract run over a
// list of the same 12 pictures, the two taken in turn.
// Run through bench/ocr; OCR_BENCH_RUNS (default 5).
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { summary, vsYardstick } from "../../bench-support/summary";
import { OCR_RUNNER, cropArguments, printedLabelCrops, readNative } from "../testing/printed-labels";

const RUNS = Number(process.env.OCR_BENCH_RUNS ?? 5);
// One thread: its OpenMP threads only wait on each other on a line this small.
const TESSERACT_ENV = { ...process.env, OMP_THREAD_LIMIT: "1" };

function run(command: string, args: readonly string[], env?: NodeJS.ProcessEnv) {
  const done = spawnSync(command, args, { encoding: "utf8", maxBuffer: 1 << 24, env: env ?? process.env });
  if (done.status !== 0) throw new Error(`${command} ${args.join(" ")} failed: ${done.stderr}`);
  return done;
}

/** The peak resident memory of the runner over `args`, in MB (GNU time). */
function peakMb(args: readonly string[]): number {
  const done = run("/usr/bin/time", ["-f", "%M", OCR_RUNNER.program, ...OCR_RUNNER.args, ...args]);
  return Number(done.stderr.trim().split("\n").pop()) / 1024;
}

const folder = mkdtempSync(join(tmpdir(), "marrowlace-ocr-bench-"));
try {
  const low = await printedLabelCrops(150);
  const high = await printedLabelCrops(300);
  const crops = [...low.crops, ...high.crops];
  const args = cropArguments(crops, folder);
  const pngs = crops.map((crop, i) => {
    const png = join(folder, `label-${i}.png`);
    run("convert", ["-size", `${crop.width}x${crop.height}`, "-depth", "8", `rgba:${args[i].split(":")[1]}`, png]);
    return png;
  });

  // The first batch loads the models; its reads are left out.
  const reads = readNative(Array.from({ length: RUNS + 1 }, () => args).flat());
  const ours = reads.slice(args.length).map((r) => r.ms);
  const theirs: number[] = [];
  const tesseractTexts: string[] = [];
  for (let r = 0; r < RUNS; r++) {
    for (const png of pngs) {
      const start = performance.now();
      const done = run("tesseract", [png, "-", "--psm", "7"], TESSERACT_ENV);
      theirs.push(performance.now() - start);
      if (r === 0) tesseractTexts.push(done.stdout.trim());
    }
  }
  console.log(`# printed: ${JSON.stringify([...low.printed, ...high.printed])}`);
  console.log(
    `# ours: ${JSON.stringify(reads.slice(0, args.length).map((r) => `${r.text} (${r.confidence.toFixed(3)})`))}`,
  );
  console.log(`# tesseract --psm 7: ${JSON.stringify(tesseractTexts)}`);

  const label = `(12 key-label crops of the 40 x 30 print at 150 and 300 dpi)`;
  const perLabel = summary(`text recognition per label, native, models loaded ${label}`, "ms", ours, 1);
  const yardstick = summary(
    `tesseract-ocr --psm 7 per label, one program run each, one thread ${label}`,
    "ms",
    theirs,
    1,
  );
  vsYardstick(`text recognition per label ${label}`, perLabel, yardstick);

  const list = join(folder, "labels.txt");
  writeFileSync(list, pngs.join("\n") + "\n");
  const whole = { ours: [] as number[], theirs: [] as number[] };
  for (let r = 0; r < RUNS; r++) {
    let start = performance.now();
    readNative(args);
    whole.ours.push(performance.now() - start);
    start = performance.now();
    run("tesseract", [list, "-", "--psm", "7"], TESSERACT_ENV);
    whole.theirs.push(performance.now() - start);
  }
  vsYardstick(
    `text recognition of 12 labels, whole process ${label}`,
    summary(`text recognition of 12 labels, whole process ${label}`, "ms", whole.ours, 0),
    summary(`tesseract-ocr --psm 7 of the 12 labels in one program run, one thread ${label}`, "ms", whole.theirs, 0),
  );

  const strip = join(folder, "strip.rgba");
  writeFileSync(
    strip,
    new Uint8Array(3000 * 4).fill(255).map((v, i) => (i % 4 === 3 || (i >> 2) % 7 ? v : 0)),
  );
  const peaks = { labels: [] as number[], strip: [] as number[] };
  for (let r = 0; r < RUNS; r++) {
    peaks.labels.push(peakMb(args));
    peaks.strip.push(peakMb([`3000x1:${strip}`]));
  }
  summary(`text recognition peak memory, 12 labels ${label}`, "MB", peaks.labels, 0);
  summary(
    "text recognition peak memory, one 3,000 x 1 strip (recogniser input capped at 3,200 columns)",
    "MB",
    peaks.strip,
    0,
  );
} finally {
  rmSync(folder, { recursive: true, force: true });
}
