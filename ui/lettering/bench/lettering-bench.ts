// Times lettering against FreeType drawing the same words through Pillow
// (Debian's python3-pil, run with /usr/bin/python3), after printing how
// many cells each side inks. Run through bench/lettering.
import { execFileSync } from "node:child_process";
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
const MEASURED = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const jobs = CASES.map((c) => ({ name: c.name, font: fontPath, runs: RUNS, ...c.pillow }));
// measuring draws every capital and digit at 5 to 24 rows: Pillow draws the same
const measureJobs = Array.from({ length: 20 }, (_, i) => ({
  name: `measure ${5 + i}`,
  font: fontPath,
  runs: RUNS,
  px: emPixels(5 + i),
  texts: [...MEASURED],
}));
const pillow: { name: string; times: number[]; ink: number }[] = JSON.parse(
  execFileSync("/usr/bin/python3", [script], {
    input: JSON.stringify([...jobs, ...measureJobs]),
    encoding: "utf8",
    maxBuffer: 64 << 20,
  }),
);
const pillowOf = (name: string) => pillow.find((p) => p.name === name)!;

console.log(
  `# ${entry.family} (${fontPath.split("/").pop()}); Pillow draws at the em size whose capitals are as many pixels high`,
);
for (const c of CASES) {
  const ctx = c.outline ? { ...CHART, outline: font } : CHART;
  const run = () =>
    c.worker
      ? (() => {
          const { reply } = answerObjectRequest({ id: 1, spec: c.spec, ctx });
          return { cols: reply.cols, rows: reply.rows, cells: reply.cells };
        })()
      : rasterizeObject(c.spec, ctx).stamp;
  // one untimed run first: the editor draws the same text on every keystroke, so the code is warm
  let stamp: CellStamp = run();
  const times: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const start = performance.now();
    stamp = run();
    times.push(performance.now() - start);
  }
  const yardstick = pillowOf(c.name);
  console.log(
    `# ${c.name}: ${stamp.cols} × ${stamp.rows} cells, ${ink(stamp)} inked; Pillow inks ${yardstick.ink} pixels`,
  );
  const mine = summary(c.name, "ms", times);
  const theirs = summary(`Pillow ${c.name}`, "ms", yardstick.times);
  console.log(`${c.name} vs Pillow: ${(mine / theirs).toFixed(2)}`);
}

const measureTimes: number[] = [];
let facts;
for (let i = 0; i < Math.min(RUNS, 3); i++) {
  const start = performance.now();
  facts = measureOutlineFont(font);
  measureTimes.push(performance.now() - start);
}
const pillowMeasure = Array.from({ length: RUNS }, (_, run) =>
  measureJobs.reduce((sum, job) => sum + pillowOf(job.name).times[run]!, 0),
);
console.log(
  `# measuring ${entry.family}: readable from ${facts!.minRows} rows; Pillow draws the 36 characters at 20 sizes`,
);
const mine = summary(`measure one font`, "ms", measureTimes, 0);
const theirs = summary(`Pillow draw 36 characters at 20 sizes`, "ms", pillowMeasure);
console.log(`measure one font vs Pillow: ${(mine / theirs).toFixed(2)}`);
