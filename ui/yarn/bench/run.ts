// The yarn-amounts benchmark, run through bench/yarn-amounts: chartYardage
// of a 2000 × 2000 cross-stitch chart of 60 colours with 200,000 quarter
// stitches and 20,000 backstitch lines, and of a 2000 × 2000 graphghan
// chart of 60 colours (target: under 40 ms each, the materials panel
// recomputes on edits). The yardstick is NumPy in a process of its own
// (numpy_yardstick.py): bincount of the same cells, quarters and line
// lengths, then the same formulas. Both answers are compared to 1e-9 before
// anything is timed; then the runs alternate, ours and the yardstick's.
// Ours is timed from the chart record, reading its fractional and backstitch
// records, and again from the records already decoded; the yardstick from
// the raw arrays. Then the materials of a chart with a stash and prices
// (materials.ts), and stash matching against scikit-image (match-stash.ts).
// YARN_AMOUNTS_BENCH_RUNS changes the runs (default 15).
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import type { Craft } from "../../base/vocabulary";
import { summary, vsYardstick } from "../../bench-support/summary";
import {
  BackstitchLines,
  createPattern,
  FractionalStitches,
  writeBackstitch,
  writeFractional,
  type PaletteEntry,
  type PaletteKey,
  type Pattern,
  type YarnInfo,
} from "../../document";
import { chartYardage, crossStitchYardage, type YardageRow } from "..";
import { benchMatchStash } from "./match-stash";
import { compareMaterials, materialsBench, timeMaterials, type MaterialsAnswer } from "./materials";

const SIDE = 2000;
const COLORS = 60;
const QUARTER_CELLS = 100_000; // two quarter stitches each
const LINES = 20_000;
const RUNS = Number(process.env.YARN_AMOUNTS_BENCH_RUNS ?? 15);
const TOLERANCE = 1e-9;

let seed = 20_240_611;
/** The next number of a fixed linear congruential stream, 0 ≤ n < 2^24. */
const next = (): number => {
  seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
  return seed >>> 8;
};

/** Patches of colour a few cells across, with some speckle, like a converted picture. */
function benchCells(colours = COLORS): Uint16Array {
  const cells = new Uint16Array(SIDE * SIDE);
  for (let row = 0; row < SIDE; row++) {
    for (let col = 0; col < SIDE; col++) {
      const patch = Math.floor(col / 6) * 7 + Math.floor(row / 4) * 13;
      cells[row * SIDE + col] = ((next() % 10 === 0 ? next() : patch) % colours) + 1;
    }
  }
  return cells;
}

const paletteOf = (yarn: (key: number) => YarnInfo): PaletteEntry[] =>
  Array.from({ length: COLORS }, (_, i) => ({
    key: (i + 1) as PaletteKey,
    name: `Color ${i + 1}`,
    abbrev: `C${i + 1}`,
    rgb: { r: (i * 37) % 256, g: (i * 91) % 256, b: (i * 53) % 256 },
    symbolId: "",
    order: i,
    yarn: yarn(i + 1),
  }));

function chart(craft: Craft, palette: PaletteEntry[], gauge?: Pattern["gauge"]): Pattern {
  const pattern = createPattern({ craft, cols: SIDE, rows: SIDE, palette, ...(gauge ? { gauge } : {}) });
  pattern.cells.set(benchCells());
  return pattern;
}

/** Floss in 1 to 3 strands, in skeins of the floss reference's 8.7 yards. */
const crossStitch = chart(
  "crossStitch",
  paletteOf((key) => ({ strands: 1 + (key % 3), yardsPerSkein: 8.7 })),
);
// Quarter stitches in every 40th cell, two to a cell; backstitch lines from
// starts 4 half-cells apart (so no two are the same line), 1 to 3 half-cells
// each way.
const fractional = new FractionalStitches();
const quarterKeys = new Int32Array(2 * QUARTER_CELLS);
for (let i = 0; i < QUARTER_CELLS; i++) {
  const [a, b] = [(next() % COLORS) + 1, (next() % COLORS) + 1];
  fractional.set(i * 40 + (next() % 40), { quarters: [a, 0, b, 0], halves: [0, 0] });
  quarterKeys.set([a, b], 2 * i);
}
const backstitch = new BackstitchLines();
const lines = new Int32Array(5 * LINES);
for (let i = 0; i < LINES; i++) {
  const x0 = (i % 1000) * 4;
  const y0 = Math.floor(i / 1000) * 200;
  const dx = (next() % 7) - 3 || 1;
  const dy = next() % 4;
  const line = { x0, y0, x1: Math.max(0, x0 + dx), y1: y0 + dy, key: (next() % COLORS) + 1 };
  if (line.x1 === x0 && line.y1 === y0) line.x1 = x0 + 1;
  if (!backstitch.add(line)) throw new Error("bench/yarn-amounts: a backstitch line was made twice");
  lines.set([line.x0, line.y0, line.x1, line.y1, line.key], 5 * i);
}
writeFractional(crossStitch, fractional);
writeBackstitch(crossStitch, backstitch);

/** Round figures of no particular yarn: 200-yard, 100-gram skeins for the even keys, no skein size for the odd. */
const graphghan = chart(
  "graphghan",
  paletteOf((key) => (key % 2 === 0 ? { yardsPerSkein: 200, gramsPerSkein: 100 } : {})),
  { stitchesPer4in: 16, rowsPer4in: 18, cellStitches: 1, cellRows: 1, yardsPerCell: 0.03, wastePercent: 15 },
);

const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-yarn-amounts-"));
const bytes = (array: ArrayBufferView) => new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
const perKey = (pattern: Pattern, field: keyof YarnInfo) =>
  Object.fromEntries(pattern.palette.flatMap((e) => (e.yarn?.[field] === undefined ? [] : [[e.key, e.yarn[field]]])));
writeFileSync(join(folder, "cross.cells"), bytes(crossStitch.cells));
writeFileSync(join(folder, "cross.quarters"), bytes(quarterKeys));
writeFileSync(join(folder, "cross.lines"), bytes(lines));
writeFileSync(join(folder, "graphghan.cells"), bytes(graphghan.cells));
const materials = materialsBench(folder, benchCells);
const charts = [
  {
    name: "cross",
    kind: "crossStitch",
    strands: perKey(crossStitch, "strands"),
    yardsPerSkein: perKey(crossStitch, "yardsPerSkein"),
    fabricCount: crossStitch.fabric!.count,
    wastePercent: 10,
  },
  {
    name: "graphghan",
    kind: "graphghan",
    yardsPerSkein: perKey(graphghan, "yardsPerSkein"),
    gramsPerSkein: perKey(graphghan, "gramsPerSkein"),
    yardsPerCell: graphghan.gauge!.yardsPerCell,
    wastePercent: graphghan.gauge!.wastePercent,
  },
  materials.spec,
];
writeFileSync(join(folder, "spec.json"), JSON.stringify({ charts }));

interface NumpyResult {
  readonly keys: number[];
  readonly cells: number[];
  readonly yards: number[];
  readonly meters: number[];
  readonly skeins: (number | null)[];
  readonly grams: (number | null)[] | null;
  readonly totalYards: number;
}

/** The yardstick in a process of its own, answering one request at a time. */
const numpy = spawn("/usr/bin/python3", [fileURLToPath(new URL("./numpy_yardstick.py", import.meta.url)), folder], {
  stdio: ["pipe", "pipe", "inherit"],
});
const answers = createInterface({ input: numpy.stdout })[Symbol.asyncIterator]();
async function ask<T>(request: string): Promise<T> {
  numpy.stdin.write(`${request}\n`);
  const reply = await answers.next();
  if (reply.done) throw new Error("bench/yarn-amounts: the NumPy yardstick stopped before answering");
  return JSON.parse(reply.value) as T;
}

/** Every colour's figures agree with NumPy's to 1e-9 (skeins exactly), or the benchmark stops. */
function compare(name: string, rows: readonly YardageRow[], totalYards: number, theirs: NumpyResult): void {
  const differ = (what: string) => {
    throw new Error(`bench/yarn-amounts: ${name}: ${what} differs from NumPy's`);
  };
  if (rows.length !== theirs.keys.length) differ("the number of colours");
  let largest = Math.abs(totalYards - theirs.totalYards);
  rows.forEach((row, i) => {
    if (row.key !== theirs.keys[i] || row.cells !== theirs.cells[i]) differ(`colour ${row.key}'s cell count`);
    if ((row.skeins ?? null) !== theirs.skeins[i]) differ(`colour ${row.key}'s skeins`);
    const figures: [number | undefined, number | null][] = [
      [row.yards, theirs.yards[i]],
      [row.meters, theirs.meters[i]],
      [row.grams, theirs.grams ? theirs.grams[i] : null],
    ];
    for (const [ours, numpys] of figures) {
      if ((ours === undefined) !== (numpys === null)) differ(`colour ${row.key}'s known figures`);
      if (ours !== undefined) largest = Math.max(largest, Math.abs(ours - numpys!));
    }
  });
  if (largest > TOLERANCE) differ(`a figure (by ${largest})`);
  console.log(
    `# ${name}: ${rows.length} colours, ${totalYards.toFixed(1)} yards, alike to ${largest.toExponential(1)}`,
  );
}

const crossName = `cross stitch ${SIDE}x${SIDE}, ${COLORS} colours, 200,000 quarters, 20,000 backstitch lines`;
const benches = [
  { id: "cross", name: `chartYardage ${crossName}`, amounts: () => chartYardage(crossStitch) },
  // What the materials panel pays when it keeps the decoded records between edits, as the editor's views do.
  {
    id: "cross",
    name: `crossStitchYardage of the decoded records, ${crossName}`,
    amounts: () => crossStitchYardage(crossStitch, { fractional, backstitch }),
  },
  {
    id: "graphghan",
    name: `chartYardage graphghan ${SIDE}x${SIDE}, ${COLORS} colours`,
    amounts: () => chartYardage(graphghan),
  },
];
try {
  for (const { id, name, amounts } of benches) {
    const estimate = amounts();
    if (!estimate) throw new Error(`bench/yarn-amounts: ${name}: no estimate`);
    if ("invalidStrandKeys" in estimate && estimate.invalidStrandKeys.length > 0) {
      throw new Error(`bench/yarn-amounts: ${name}: strand counts refused`);
    }
    compare(name, estimate.perColor, estimate.totalYards, await ask<NumpyResult>(`result ${id}`));
    const ours: number[] = [];
    const theirs: number[] = [];
    // Runs before 0 warm both up and are not counted.
    for (let run = -3; run < RUNS; run++) {
      const start = performance.now();
      amounts();
      const elapsed = performance.now() - start;
      const { ms } = await ask<{ ms: number }>(`time ${id}`);
      if (run < 0) continue;
      ours.push(elapsed);
      theirs.push(ms);
    }
    const median = summary(`${name} (target 40 ms)`, "ms", ours, 2);
    const yardstick = summary(`${name} NumPy yardstick`, "ms", theirs, 2);
    vsYardstick(name, median, yardstick);
  }
  compareMaterials(materials.name, materials.run(), await ask<MaterialsAnswer>("result materials"));
  await timeMaterials(
    materials.name,
    materials.run,
    async () => (await ask<{ ms: number }>("time materials")).ms,
    RUNS,
  );
} finally {
  numpy.stdin.end();
  rmSync(folder, { recursive: true, force: true });
}
await benchMatchStash(RUNS);
