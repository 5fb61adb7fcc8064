// Reads a design of about two million stitches in each format into the
// design record: time, stitches per second, bytes per second and the
// memory the design holds; then draws one as the photo engine does. The DST read is compared with a plain
// pure-Python decoder of the same file. Run through bench/embroidery (node
// with --expose-gc, so memory is measured after a full collection).
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { summary } from "../../../bench-support/summary";
import { countCommands } from "../measure";
import { readEmbroideryDesign } from "../read";
import { drawEmbroideryDesign } from "../draw";
import { bigDst, bigExp, bigHus, bigJef, bigPes, bigVp3, STITCHES } from "./files";

const RUNS = Number(process.env.BENCH_RUNS ?? 5);
const MiB = 1024 * 1024;
const gc = (globalThis as { gc?: () => void }).gc;
if (!gc) throw new Error("Run with node --expose-gc (bench/embroidery does).");

function heldBytes(): number {
  gc!();
  gc!();
  const usage = process.memoryUsage();
  return usage.heapUsed + usage.arrayBuffers;
}

const FILES: [string, string, () => Uint8Array][] = [
  ["DST", "bench.dst", bigDst],
  ["EXP", "bench.exp", bigExp],
  ["JEF", "bench.jef", bigJef],
  ["PES", "bench.pec", bigPes],
  ["VP3", "bench.vp3", bigVp3],
  ["HUS", "bench.hus", bigHus],
];

/**
 * One read, in a frame of its own: when it returns nothing of the design is
 * left in a register, so the next read's "before" measures without it.
 */
function readOnce(format: string, bytes: Uint8Array, name: string): { ms: number; held: number } {
  const before = heldBytes();
  const t = performance.now();
  const design = readEmbroideryDesign(bytes, name);
  const ms = performance.now() - t;
  const stitches = countCommands(design.stitches).stitch;
  if (stitches !== STITCHES) throw new Error(`${format}: read ${stitches} stitches, expected ${STITCHES}`);
  const held = (heldBytes() - before) / MiB;
  if (design.stitches.length === 0) throw new Error("unreachable: keeps the design alive through the measure");
  return { ms, held };
}

const medians = new Map<string, number>();
for (const [format, name, make] of FILES) {
  const bytes = make();
  const times: number[] = [];
  const held: number[] = [];
  // Run -1 warms the JIT up and is not counted.
  for (let run = -1; run < RUNS; run++) {
    const once = readOnce(format, bytes, name);
    if (run < 0) continue;
    times.push(once.ms);
    held.push(once.held);
  }
  const label = `embroidery ${format} read ${(STITCHES / 1e6).toFixed(3)}M stitches (${(bytes.length / MiB).toFixed(1)} MiB)`;
  const median = summary(label, "ms", times);
  summary(
    `embroidery ${format} stitches per second`,
    "M/s",
    times.map((ms) => STITCHES / ms / 1000),
    2,
  );
  summary(
    `embroidery ${format} bytes per second`,
    "MiB/s",
    times.map((ms) => bytes.length / MiB / (ms / 1000)),
    1,
  );
  summary(`embroidery ${format} memory held by the design`, "MiB", held);
  medians.set(format, median);
  if (format === "DST") medians.set("DST-bytes", bytes.length);
}

// Drawing the DST design as the photo engine does: the working picture, long edge 1,200.
{
  const design = readEmbroideryDesign(bigDst(), "bench.dst");
  const times: number[] = [];
  for (let run = -1; run < RUNS; run++) {
    const t = performance.now();
    drawEmbroideryDesign(design, { longEdge: 1200 });
    if (run >= 0) times.push(performance.now() - t);
  }
  summary(`embroidery draw ${(STITCHES / 1e6).toFixed(3)}M stitches at long edge 1200`, "ms", times);
}

// The yardstick: Debian's python3 decoding the same DST file.
const dir = mkdtempSync(join(tmpdir(), "embroidery-bench-"));
try {
  const path = join(dir, "bench.dst");
  writeFileSync(path, bigDst());
  const script = join(import.meta.dirname, "dst_yardstick.py");
  const out = execFileSync("/usr/bin/python3", [script, path, String(Math.min(RUNS, 3))], { encoding: "utf8" });
  const python = summary("pure-Python DST decoder, same file", "ms", out.trim().split("\n").map(Number));
  console.log(`embroidery DST read vs pure-Python DST decoder: ${(python / medians.get("DST")!).toFixed(1)}`);
} finally {
  rmSync(dir, { recursive: true, force: true });
}
