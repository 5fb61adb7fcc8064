// The fuzzing pool: every reader of outside bytes gets `--inputs` damaged
// seeds, read in `--jobs` threads. An input that runs past `--time-limit`
// milliseconds (again when read first in a fresh thread) is a hang and one
// that takes the thread past `--memory-mb`
// is a crash; either way its thread is ended and a new one goes on with the
// next input. Prints per reader: inputs, crashes, hangs, peak memory and the
// slowest input with its reading time; exits
// non-zero on any crash or hang. A crashing input is written to the
// `--out` folder under its reader and number, so it can be read again.
import { mkdirSync, writeFileSync } from "node:fs";
import { register } from "node:module";
import { availableParallelism } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { Worker } from "node:worker_threads";
import { inputFor } from "./inputs";
import { MUTATION_KINDS } from "./mutate";
import type { Chunk, WorkerReport } from "./worker";

const { values } = parseArgs({
  options: {
    inputs: { type: "string", default: process.env.BENCH_SMOKE ? "20" : "1000000" },
    jobs: { type: "string", default: String(availableParallelism()) },
    "time-limit": { type: "string", default: "10000" },
    "memory-mb": { type: "string", default: "1024" },
    only: { type: "string" },
    skip: { type: "string" },
    results: { type: "string" },
    out: { type: "string", default: "../build/fuzz" },
  },
});
register("./hooks.mjs", import.meta.url);
const { READERS } = await import("./readers");
const INPUTS = Number(values.inputs);
const JOBS = Math.max(1, Number(values.jobs));
const TIME_LIMIT = Number(values["time-limit"]);
const MEMORY_MB = Number(values["memory-mb"]);
const CHUNK = Math.max(1, Math.min(2000, Math.ceil(INPUTS / JOBS / 4)));

// `--only` and `--skip`: comma-separated parts of reader names.
const names = (list: string | undefined) => (list ? list.split(",").map((part) => part.trim()) : []);
const only = names(values.only);
const skip = names(values.skip);
const chosen = READERS.map((reader, index) => ({ reader, index })).filter(
  ({ reader }) =>
    (only.length === 0 || only.some((part) => reader.name.includes(part))) &&
    !skip.some((part) => reader.name.includes(part)),
);
interface Tally {
  done: number;
  accepted: number;
  crashes: number;
  hangs: number;
  peakBytes: number;
  ms: number;
  slowest: { input: number; ms: number };
}
const tallies = new Map<number, Tally>(
  chosen.map(({ index }) => [
    index,
    { done: 0, accepted: 0, crashes: 0, hangs: 0, peakBytes: 0, ms: 0, slowest: { input: 0, ms: 0 } },
  ]),
);
const queue: Chunk[] = [];
for (let from = 0; from < INPUTS; from += CHUNK) {
  for (const { index } of chosen) queue.push({ reader: index, from, to: Math.min(INPUTS, from + CHUNK) });
}

const seeds = await Promise.all(READERS.map((reader) => reader.seeds()));
const keep = (reader: number, input: number, why: string) => {
  const folder = join(values.out!, READERS[reader]!.name.replace(/[^a-z0-9]+/gi, "-"));
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, `${input}.bin`), inputFor(seeds[reader]!, reader, input));
  writeFileSync(join(folder, `${input}.txt`), why);
};

const started = Date.now();
// Inputs that hung once, in a thread that had read others before them.
const hungOnce = new Set<string>();

function startThread(): Promise<void> {
  return new Promise((finish) => {
    const slot = new SharedArrayBuffer(16);
    const state = new Float64Array(slot);
    let current: Chunk | undefined;
    const worker = new Worker(new URL("./thread.mjs", import.meta.url), {
      workerData: { slot },
      execArgv: process.execArgv,
      resourceLimits: { maxOldGenerationSizeMb: MEMORY_MB },
    });
    const next = () => {
      current = queue.shift();
      if (current) worker.postMessage(current);
      else void worker.terminate();
    };
    // Ends this thread after a hang or a death, and a new one takes the rest of the chunk.
    // A thread can be held up by work an earlier input left running (pdf.js
    // parses pages in the background), so an input counts as a hang only
    // when it hangs again first thing in a fresh thread.
    const replace = (kind: "hangs" | "crashes", why: string) => {
      clearInterval(watch);
      worker.removeAllListeners();
      const chunk = current!;
      const input = state[0]!;
      const key = `${chunk.reader}:${input}`;
      if (kind === "hangs" && !hungOnce.has(key)) {
        hungOnce.add(key);
        tallies.get(chunk.reader)!.done += input - chunk.from;
        queue.unshift({ ...chunk, from: input });
      } else {
        tallies.get(chunk.reader)![kind]++;
        tallies.get(chunk.reader)!.done += input + 1 - chunk.from;
        keep(chunk.reader, input, why);
        if (input + 1 < chunk.to) queue.unshift({ ...chunk, from: input + 1 });
      }
      void worker.terminate();
      void startThread().then(finish);
    };
    const watch = setInterval(() => {
      if (current && state[1]! > 0 && Date.now() - state[1]! > TIME_LIMIT) {
        replace("hangs", `no answer within ${TIME_LIMIT} ms`);
      }
    }, 50);
    worker.on("online", next);
    worker.on("message", (report: WorkerReport) => {
      if (report.kind === "crash") {
        tallies.get(report.reader)!.crashes++;
        keep(report.reader, report.input, report.message);
        return;
      }
      const tally = tallies.get(report.chunk.reader)!;
      tally.done += report.chunk.to - report.chunk.from;
      tally.accepted += report.accepted;
      tally.peakBytes = Math.max(tally.peakBytes, report.peakBytes);
      tally.ms += report.ms;
      if (report.slowest.ms > tally.slowest.ms) tally.slowest = report.slowest;
      next();
    });
    worker.on("error", (error) => replace("crashes", `the thread died: ${String(error)}`));
    worker.on("exit", () => {
      clearInterval(watch);
      finish();
    });
  });
}

// A line on the error stream now and then, so a long run shows it moves.
const progress = setInterval(() => {
  let done = 0;
  for (const t of tallies.values()) done += t.done;
  process.stderr.write(
    `fuzz: ${done} of ${INPUTS * chosen.length} inputs after ${((Date.now() - started) / 1000).toFixed(0)} s\n`,
  );
}, 30_000);
await Promise.all(Array.from({ length: JOBS }, startThread));
clearInterval(progress);

const seconds = (Date.now() - started) / 1000;
let total = 0;
let failed = false;
console.log(
  `fuzz: ${chosen.length} readers, ${INPUTS} inputs each, ${JOBS} threads, ${TIME_LIMIT} ms and ${MEMORY_MB} MB per input`,
);
console.log(`mutations: ${MUTATION_KINDS.join("; ")} (1 to 8 per input)`);
for (const { reader, index } of chosen) {
  const t = tallies.get(index)!;
  total += t.done;
  failed ||= t.crashes > 0 || t.hangs > 0 || t.done < INPUTS;
  const mb = (t.peakBytes / 1048576).toFixed(0);
  const read = ((100 * t.accepted) / Math.max(1, t.done)).toFixed(1);
  console.log(
    `${reader.name}: ${t.done} inputs, ${t.crashes} crashes, ${t.hangs} hangs, peak memory ${mb} MB, slowest input ${t.slowest.input}: ${t.slowest.ms.toFixed(0)} ms (${read}% read, ${((1000 * t.done) / Math.max(1, t.ms)).toFixed(0)} inputs/s per thread, seeds: ${seeds[index]!.length})`,
  );
}
if (values.results) {
  const readers = chosen.map(({ reader, index }) => {
    const t = tallies.get(index)!;
    return {
      name: reader.name,
      asked: INPUTS,
      inputs: t.done,
      crashes: t.crashes,
      hangs: t.hangs,
      peakBytes: t.peakBytes,
      slowestMs: t.slowest.ms,
    };
  });
  writeFileSync(values.results, `${JSON.stringify({ readers }, null, 2)}\n`);
}
console.log(`fuzz rate: ${(total / seconds).toFixed(0)} inputs/s (${total} inputs in ${seconds.toFixed(0)} s)`);
process.exit(failed ? 1 : 0);
