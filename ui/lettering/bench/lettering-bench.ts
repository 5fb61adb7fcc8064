// Times lettering against FreeType drawing the same words through Pillow
// (Debian's python3-pil, run with /usr/bin/python3), after printing how
// many cells each side inks. The runs of both turn about (one of ours, one
// of Pillow's), so that both meet the same load. Run through bench/lettering.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { summary } from "../../bench-support/summary";
import { builtinFont } from "../../fonts";
import { openOutlineFont } from "../../fonts/parser";
import { builtinFilePath, builtinFileBytes } from "../../fonts/testing/builtin-files";
import { measureOutlineFont } from "../measure/readability";
import { answerObjectRequest } from "../objects/protocol";
import { defaultTextSpec, rasterizeObject } from "../objects/rasterize";
import type { CellStamp, TextSpec } from "../raster/types";

const RUNS = Number(process.env.LETTERING_BENCH_RUNS ?? 7);
/** How long the text cases warm up (none in a smoke run). */
const WARM_MS = process.env.BENCH_SMOKE ? 0 : 1000;
const FONT_ID = "google:archivoblack";
const entry = builtinFont(FONT_ID)!;
const font = openOutlineFont(builtinFileBytes(FONT_ID, "regular")!, {
  id: FONT_ID,
  capHeight: entry.capHeightUnits,
  grid: entry.grid,
});
/** FreeType's pixel size (the em) that gives capitals of this many pixels. */
const emPixels = (rows: number) => Math.round((rows * entry.unitsPerEm) / entry.capHeightUnits);

const PANGRAM = "Sphinx of black quartz, judge my vow. The quick brown fox jumps over the lazy dog 0123456789! ";
const words = (length: number) => PANGRAM.repeat(Math.ceil(length / PANGRAM.length)).slice(0, length);
/** 400 characters in ten lines of 40, as a verse or a sampler's lettering would run. */
const verse = Array.from({ length: 10 }, (_, i) => words(400).slice(40 * i, 40 * i + 39)).join("\n");

const CHART = { cols: 20_000, rows: 4_000, anchor: { col: 0, row: 0 }, selection: null };
const ink = (stamp: CellStamp) => stamp.cells.reduce((n, v) => n + (v ? 1 : 0), 0);

interface Case {
  readonly name: string;
  readonly spec: TextSpec;
  readonly outline: boolean;
  /** Drawn as the objects worker draws it (the reply with its cells). */
  readonly worker?: boolean;
  readonly pillow: { readonly px: number; readonly texts: string[]; readonly angle?: number };
}

const CASES: Case[] = [
  {
    name: "outline text 20 characters at 12 rows",
    spec: defaultTextSpec({ text: words(20), key: 1, sizeRows: 12 }),
    outline: true,
    pillow: { px: emPixels(12), texts: [words(20)] },
  },
  ...[39, 40].map((rows) => ({
    name: `outline text 400 characters at ${rows} rows`,
    spec: defaultTextSpec({ text: words(400), key: 1, sizeRows: rows }),
    outline: true,
    pillow: { px: emPixels(rows), texts: [words(400)] },
  })),
  {
    name: "alphabet text 400 characters at 60 rows turned 30° in the worker",
    spec: defaultTextSpec({ text: verse, key: 1, sizeRows: 60, angle: 30 }),
    outline: false,
    worker: true,
    pillow: { px: emPixels(60), texts: [verse], angle: 30 },
  },
];

const script = join(dirname(fileURLToPath(import.meta.url)), "pillow-text.py");
const fontPath = builtinFilePath(FONT_ID, "regular")!;

/** Pillow drawing jobs once in a process kept for the whole run: its time of the drawing alone, and the last picture's ink. */
const python = spawn("/usr/bin/python3", [script, "--serve"], { stdio: ["pipe", "pipe", "inherit"] });
const answers = createInterface({ input: python.stdout })[Symbol.asyncIterator]();
async function pillowRun(jobs: object[]): Promise<{ ms: number; ink: number }> {
  python.stdin.write(`${JSON.stringify(jobs)}\n`);
  const { value, done } = await answers.next();
  if (done) throw new Error("Pillow's process ended");
  return JSON.parse(value as string);
}

/**
 * Times ours and Pillow's in turn, after untimed runs of each: ours until
 * `warmMs` of them have passed (at least one, at most 50), as an editing
 * session that draws the text on every keystroke warms the code.
 */
async function turnAbout<T>(ours: () => T, jobs: object[], runs: number, warmMs: number) {
  let result = ours();
  let yardstick = await pillowRun(jobs);
  for (let warm = 1, start = performance.now(); warm < 50 && performance.now() - start < warmMs; warm++) {
    result = ours();
    yardstick = await pillowRun(jobs);
  }
  const mine: number[] = [];
  const theirs: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    result = ours();
    mine.push(performance.now() - start);
    yardstick = await pillowRun(jobs);
    theirs.push(yardstick.ms);
  }
  return { result, mine, theirs, ink: yardstick.ink };
}

console.log(
  `# ${entry.family} (${fontPath.split("/").pop()}); Pillow draws at the em size whose capitals are as many pixels high`,
);
for (const c of CASES) {
  const ctx = c.outline ? { ...CHART, outline: font } : CHART;
  const run = (): CellStamp =>
    c.worker
      ? (() => {
          const { reply } = answerObjectRequest({ id: 1, spec: c.spec, ctx });
          return { cols: reply.cols, rows: reply.rows, cells: reply.cells };
        })()
      : rasterizeObject(c.spec, ctx).stamp;
  const {
    result: stamp,
    mine,
    theirs,
    ink: pillowInk,
  } = await turnAbout(run, [{ font: fontPath, ...c.pillow }], RUNS, WARM_MS);
  console.log(`# ${c.name}: ${stamp.cols} × ${stamp.rows} cells, ${ink(stamp)} inked; Pillow inks ${pillowInk} pixels`);
  const ours = summary(c.name, "ms", mine);
  const yardstick = summary(`Pillow ${c.name}`, "ms", theirs);
  console.log(`${c.name} vs Pillow: ${(ours / yardstick).toFixed(2)}`);
}

// measuring draws every capital and digit at 5 to 24 rows: Pillow draws the same
const MEASURED = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const measureJobs = Array.from({ length: 20 }, (_, i) => ({
  font: fontPath,
  px: emPixels(5 + i),
  texts: [...MEASURED],
}));
const measured = await turnAbout(() => measureOutlineFont(font), measureJobs, Math.min(RUNS, 3), 0);
python.stdin.end();
console.log(
  `# measuring ${entry.family}: readable from ${measured.result.minRows} rows; Pillow draws the 36 characters at 20 sizes`,
);
const mine = summary(`measure one font`, "ms", measured.mine, 0);
const theirs = summary(`Pillow draw 36 characters at 20 sizes`, "ms", measured.theirs);
console.log(`measure one font vs Pillow: ${(mine / theirs).toFixed(2)}`);
