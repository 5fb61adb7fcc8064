// Times writing a 2000 × 2000 chart of 400 colours into a chart archive and
// reading it back, on the calling thread (the same functions the serialize
// worker runs), and compares both with Debian's zip and unzip deflating and
// inflating the same pattern.json. Run through bench/archive. Node's
// CompressionStream stands in for the web view's: both are zlib's deflate.
// Ours has no process start to count; unzip's is timed alone too (unzip -p
// of an archive of one empty file), so the read is also set against unzip
// less its start. zip and unzip are started by a helper process
// (yardstick.ts), round by round between ours. The read's page faults are
// counted too: it fills the cells and the inflated text into memory it has
// not touched before, and each first touch of a page costs the kernel's
// fault on top of our work. Our inflate is timed against the platform's
// DecompressionStream on the same entry too, round by round, to show which
// is faster here. The check that every side gives the same text runs zip
// and unzip from this process once, before the warm-up round.
import { execFileSync, fork } from "node:child_process";
import { mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { writePatternJson } from "../../format/write";
import { createPattern } from "../../pattern/create";
import type { PaletteEntry, PaletteKey } from "../../pattern/types";
import { inflateExact } from "../inflate";
import { openArchive } from "../open";
import { readChartArchive } from "../read";
import { writeChartArchive } from "../write";
import { rawSection, readZipEntry } from "../zip-entry";
import { summary } from "../../../bench-support/summary";
import type { YardstickFiles, YardstickTimes } from "./yardstick";

const SIDE = 2000;
const COLORS = 400;
const RUNS = Number(process.env.BENCH_RUNS ?? 5);

/** Blocks of colour like a converted photo, with one cell in eight dithered. */
function benchChart() {
  const palette: PaletteEntry[] = Array.from({ length: COLORS }, (_, i) => ({
    key: (i + 1) as PaletteKey,
    name: `Colour ${i + 1}`,
    abbrev: "",
    rgb: { r: (i * 37) % 256, g: (i * 91) % 256, b: (i * 13) % 256 },
    symbolId: "",
    order: i,
  }));
  const pattern = createPattern({ craft: "c2c", cols: SIDE, rows: SIDE, id: "bench", now: new Date(0), palette });
  let seed = 12345;
  for (let y = 0; y < SIDE; y++) {
    for (let x = 0; x < SIDE; x++) {
      seed = (seed * 1103515245 + 12345) >>> 0;
      const block = Math.floor(x / 40) + Math.floor(y / 40) * 50;
      const dither = seed >>> 28 === 0 ? (seed >>> 20) % 3 : 0;
      pattern.cells[y * SIDE + x] = 1 + ((block * 7 + dither) % COLORS);
    }
  }
  return pattern;
}

/** The platform's inflate, as a reader in the web view would use it: the stream's chunks into one buffer of the entry's size. */
async function streamInflate(payload: Uint8Array<ArrayBuffer>, size: number): Promise<Uint8Array> {
  const stream = new DecompressionStream("deflate-raw");
  const writer = stream.writable.getWriter();
  // A fault shows where the output is read.
  writer.write(payload).catch(() => undefined);
  writer.close().catch(() => undefined);
  const out = new Uint8Array(size);
  let at = 0;
  for (const reader = stream.readable.getReader(); ; ) {
    const { done, value } = await reader.read();
    if (done) return out;
    out.set(value, at);
    at += value.length;
  }
}

const timed = async (run: () => unknown) => {
  const t = performance.now();
  await run();
  return performance.now() - t;
};

const pattern = benchChart();
const folder = mkdtempSync(join(tmpdir(), "marrowlace-bench-archive-"));
// Also when a check below fails.
process.on("exit", () => rmSync(folder, { recursive: true, force: true }));
const jsonPath = join(folder, "pattern.json");
const zipPath = join(folder, "yardstick.zip");
const emptyPath = join(folder, "empty.json");
const emptyZipPath = join(folder, "empty.zip");
const json = writePatternJson(pattern);
writeFileSync(jsonPath, json);
writeFileSync(emptyPath, "");
execFileSync("zip", ["-q", "-X", "-j", emptyZipPath, emptyPath]);

// Before anything is timed: both sides, and the platform's inflate, give
// the same text, and ours reads every cell back.
const payload = await (async () => {
  execFileSync("zip", ["-q", "-X", "-6", "-j", zipPath, jsonPath]);
  const theirs = execFileSync("unzip", ["-p", zipPath], { maxBuffer: 1 << 30 });
  const archive = await writeChartArchive(pattern);
  const entry = openArchive(archive).entries.find((e) => e.name === "pattern.json")!;
  const ours = readZipEntry(archive, entry, entry.size);
  const { offset, size } = rawSection(archive, entry, "pattern.json");
  const deflated = archive.slice(offset, offset + size);
  const platform = await streamInflate(deflated, entry.size);
  if (![theirs, ours, platform].every((text) => Buffer.from(json).equals(text)))
    throw new Error("the sides do not inflate the same pattern.json");
  const cells = readChartArchive(archive).pattern.cells;
  if (cells.some((key, i) => key !== pattern.cells[i])) throw new Error("the chart did not read back");
  return deflated;
})();
const jsonSize = Buffer.byteLength(json);
const yardstick = fork(join(dirname(fileURLToPath(import.meta.url)), "yardstick.ts"));
const files: YardstickFiles = { jsonPath, zipPath, emptyZipPath };
const yardstickRound = () =>
  new Promise<YardstickTimes>((resolve) => {
    yardstick.once("message", (times) => resolve(times as YardstickTimes));
    yardstick.send(files);
  });

const writes: number[] = [];
const reads: number[] = [];
/** Pages the read touches for the first time: the cells and the inflated text are fresh memory on every open. */
const readFaults: number[] = [];
const zips: number[] = [];
const unzips: number[] = [];
const unzipStarts: number[] = [];
const inflates: number[] = [];
const streamInflates: number[] = [];
let bytes: Uint8Array = new Uint8Array(0);
// Run -1 warms the JIT up and is not counted.
for (let run = -1; run < RUNS; run++) {
  const keep = (list: number[], value: number) => run >= 0 && list.push(value);
  keep(writes, await timed(async () => (bytes = await writeChartArchive(pattern))));
  const faultsBefore = process.resourceUsage().minorPageFault;
  keep(
    reads,
    await timed(() => {
      const read = readChartArchive(bytes);
      if (read.pattern.cells[SIDE * SIDE - 1] !== pattern.cells[SIDE * SIDE - 1])
        throw new Error("the chart did not read back");
    }),
  );
  keep(readFaults, process.resourceUsage().minorPageFault - faultsBefore);
  const times = await yardstickRound();
  keep(zips, times.zip);
  keep(unzips, times.unzip);
  keep(unzipStarts, times.unzipStart);
}
yardstick.disconnect();
// The two inflates in rounds of their own, so that the stream's garbage does not fall in the rounds above.
for (let run = -1; run < RUNS; run++) {
  const keep = (list: number[], value: number) => run >= 0 && list.push(value);
  keep(inflates, await timed(() => inflateExact(payload, jsonSize)));
  keep(streamInflates, await timed(() => streamInflate(payload, jsonSize)));
}

const MiB = 1024 * 1024;
console.log(
  `# pattern.json ${(statSync(jsonPath).size / MiB).toFixed(1)} MiB, archive ${(bytes.length / MiB).toFixed(2)} MiB, zip -6 ${(statSync(zipPath).size / MiB).toFixed(2)} MiB; ours on the calling thread, zip and unzip timed with their process start`,
);
const write = summary("archive write 2000x2000 400 colours", "ms", writes, 0);
const read = summary("archive read 2000x2000 400 colours", "ms", reads, 0);
summary("archive read page faults (first touches of 4 KiB pages)", "faults", readFaults, 0);
const zip = summary("zip -6 of the same pattern.json", "ms", zips, 0);
const unzip = summary("unzip -p of the same archive", "ms", unzips, 0);
const unzipStart = summary("unzip -p of an archive of one empty file (its process start)", "ms", unzipStarts, 0);
const inflate = summary("inflate of pattern.json, ours", "ms", inflates, 1);
const streamed = summary('inflate of pattern.json, DecompressionStream("deflate-raw")', "ms", streamInflates, 1);
console.log(`archive write vs zip -6: ${(write / zip).toFixed(2)}`);
console.log(`archive read vs unzip -p: ${(read / unzip).toFixed(2)}`);
console.log(`archive read vs unzip -p less its process start: ${(read / Math.max(1, unzip - unzipStart)).toFixed(2)}`);
console.log(`inflate ours vs DecompressionStream: ${(inflate / streamed).toFixed(2)}`);
