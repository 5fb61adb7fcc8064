// Runs the end-to-end files as many at a time as the machine allows and
// writes the readable and TAP reports.
//   node tools/run-e2e.mjs RESULTS [FILE ...]   (default: every ui/e2e/*.e2e.mjs)
// Each file's programs already run on a display, bus and home of their own,
// so files only compete for processors and memory: three for every four
// processors run at once (two at least), fewer where the free memory cannot
// hold that many (MARROWLACE_E2E_JOBS sets the number). The files start longest first, by
// the time each took in the last run on this machine (kept in the cache
// folder; a machine without one, such as a fresh CI machine, takes the times
// kept in tools/e2e-times.json), so that no long file starts last and runs
// alone; a file without a time yet starts first.
import { run } from "node:test";
import { spec, tap } from "node:test/reporters";
import { createWriteStream, mkdirSync, readFileSync, readdirSync, renameSync, writeFileSync } from "node:fs";
import { availableParallelism, homedir } from "node:os";
import { dirname, join, relative, resolve } from "node:path";
import { finished } from "node:stream/promises";

const ROOT = resolve(import.meta.dirname, "..");
/**
 * Files at a time per processor. A real-program file keeps about two thirds
 * of a processor busy; past three files for every four processors the files
 * took longer each and the whole phase no less time, and a busier machine
 * only makes a slow window slower.
 */
const SHARE_OF_PROCESSORS = 0.75;
/** What one file may need at its peak: a web engine or a browser, its display and the test process. */
const MEMORY_PER_FILE = 1.5 * 2 ** 30;

const [results, ...given] = process.argv.slice(2);
if (!results) {
  console.error("usage: node tools/run-e2e.mjs RESULTS [FILE ...]");
  process.exit(2);
}
const e2e = join(ROOT, "ui", "e2e");
const files = given.length
  ? given.map((file) => resolve(file))
  : readdirSync(e2e)
      .filter((name) => name.endsWith(".e2e.mjs"))
      .map((name) => join(e2e, name));

const cache =
  process.env.MARROWLACE_CACHE ?? join(process.env.XDG_CACHE_HOME ?? join(homedir(), ".cache"), "marrowlace");
const timesFile = join(cache, "e2e-times.json");
const key = (file) => relative(ROOT, file);

function readJson(file, fallback) {
  try {
    return JSON.parse(readFileSync(file, "utf8"));
  } catch {
    return fallback;
  }
}

/** Free memory as the kernel counts it (what can be had without swapping). */
function availableMemory() {
  const line = /^MemAvailable:\s+(\d+) kB/m.exec(readFileSync("/proc/meminfo", "utf8"));
  return line ? Number(line[1]) * 1024 : Infinity;
}

function concurrency(env = process.env, processors = availableParallelism(), memory = availableMemory()) {
  const asked = Number.parseInt(env.MARROWLACE_E2E_JOBS ?? "", 10);
  if (asked > 0) return asked;
  return Math.max(
    1,
    Math.min(Math.max(2, Math.round(processors * SHARE_OF_PROCESSORS)), Math.floor(memory / MEMORY_PER_FILE)),
  );
}

const lastTimes = readJson(timesFile, null) ?? readJson(join(ROOT, "tools", "e2e-times.json"), {});
const ordered = [...files].sort(
  (a, b) => (lastTimes[key(b)] ?? Infinity) - (lastTimes[key(a)] ?? Infinity) || a.localeCompare(b),
);
const jobs = concurrency();
console.log(`${files.length} files, ${jobs} at a time`);

mkdirSync(results, { recursive: true });
const stream = run({ files: ordered, concurrency: jobs, timeout: 600_000 });

// A file's time is the sum of its top-level tests' times; a file that failed
// keeps no time, so that it is not taken for a short one.
const spent = new Map();
const failedFiles = new Set();
const count = (data) => {
  if (data.nesting !== 0 || !data.file) return;
  spent.set(data.file, (spent.get(data.file) ?? 0) + (data.details?.duration_ms ?? 0));
};
stream.on("test:pass", count);
stream.on("test:fail", (data) => {
  if (data.file) failedFiles.add(data.file);
  count(data);
});

const outputs = [
  stream.compose(new spec()).pipe(createWriteStream(join(results, "e2e.log"))),
  stream.compose(tap).pipe(createWriteStream(join(results, "e2e.tap"))),
];
await Promise.all(outputs.map((output) => finished(output)));

// Read again: another run may have written its times meanwhile.
const times = { ...(readJson(timesFile, null) ?? lastTimes) };
for (const [file, ms] of spent) {
  if (!failedFiles.has(file)) times[key(file)] = Math.round(ms);
}
mkdirSync(dirname(timesFile), { recursive: true });
writeFileSync(`${timesFile}.${process.pid}`, JSON.stringify(times, null, 1));
renameSync(`${timesFile}.${process.pid}`, timesFile);
process.exitCode = failedFiles.size > 0 ? 1 : 0;
