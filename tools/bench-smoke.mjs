// Starts every benchmark under bench/ once, at its smallest, to see that each
// still starts and ends; no figure is judged.
//   node tools/bench-smoke.mjs RESULTS [NAME ...]   (default: every bench)
// A benchmark is an executable file under bench/ (bench/garments/* too). Each
// runs with BENCH_SMOKE=1, which a benchmark honours by taking its smallest
// input, and with every runs knob the benchmarks read (any NAME_RUNS found in
// bench/ and the interface's bench folders) set to 1. One fails when it exits
// other than 0 or has not ended after five minutes (its process group is then
// ended). Several run at once (BENCH_SMOKE_JOBS, default one a processor,
// fewer where the free memory cannot hold that many, two at least): most of
// them wait on windows and processes more than they compute. They start
// longest first by the times of the last run on this machine. Writes
// RESULTS/bench-smoke.json, and each one's output to RESULTS/bench-smoke/NAME.log.
import { spawn } from "node:child_process";
import { createWriteStream, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { availableParallelism, homedir } from "node:os";
import { dirname, join, relative, resolve } from "node:path";
import { finished } from "node:stream/promises";

const ROOT = resolve(import.meta.dirname, "..");
const BENCH = join(ROOT, "bench");
const LIMIT_MS = 5 * 60 * 1000;

const [results, ...given] = process.argv.slice(2);
if (!results) {
  console.error("usage: node tools/bench-smoke.mjs RESULTS [NAME ...]");
  process.exit(2);
}

const executable = (file) => statSync(file).isFile() && (statSync(file).mode & 0o100) !== 0;
function benches(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return benches(path);
    return executable(path) ? [relative(BENCH, path)] : [];
  });
}

/** Every file of the benchmarks' own: bench/ and each bench folder of the interface. */
function benchSources(folder, inBench) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    if (entry.name === "node_modules" || entry.name.startsWith(".")) return [];
    const path = join(folder, entry.name);
    const within = inBench || entry.name === "bench" || entry.name === "bench-support";
    if (entry.isDirectory()) return benchSources(path, within);
    return within && /\.(m?[jt]s|sh|py|cpp)$|^[^.]+$/.test(entry.name) ? [path] : [];
  });
}

const knobs = new Set();
for (const file of [...benchSources(BENCH, true), ...benchSources(join(ROOT, "ui"), false)]) {
  for (const [name] of readFileSync(file, "utf8").matchAll(/\b[A-Z][A-Z0-9_]*_RUNS\b/g)) knobs.add(name);
}
// Each benchmark gets a display and a session bus of its own (tools/with-display.sh):
// keys typed into one program's window must not reach another's.
const { DISPLAY, WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS, ...outside } = process.env;
const env = { ...outside, BENCH_SMOKE: "1" };
for (const knob of knobs) env[knob] = "1";

const names = given.length ? given : benches(BENCH).sort();
const cache =
  process.env.MARROWLACE_CACHE ?? join(process.env.XDG_CACHE_HOME ?? join(homedir(), ".cache"), "marrowlace");
const timesFile = join(cache, "bench-smoke-times.json");
let times = {};
try {
  times = JSON.parse(readFileSync(timesFile, "utf8"));
} catch {
  // No earlier run on this machine: the benches start in name order.
}
const queue = [...names].sort((a, b) => (times[b] ?? Infinity) - (times[a] ?? Infinity));
/** What one benchmark may need at its peak: a web engine or a browser, its display and the bench process. */
const MEMORY_PER_JOB = 1.5 * 2 ** 30;
const freeMemory =
  Number(/^MemAvailable:\s+(\d+) kB/m.exec(readFileSync("/proc/meminfo", "utf8"))?.[1] ?? Infinity) * 1024;
const jobs =
  Number(process.env.BENCH_SMOKE_JOBS) ||
  Math.max(2, Math.min(availableParallelism(), Math.floor(freeMemory / MEMORY_PER_JOB)));

const logs = join(results, "bench-smoke");
mkdirSync(logs, { recursive: true });

async function runOne(name) {
  const log = createWriteStream(join(logs, `${name.replaceAll("/", "-")}.log`));
  const start = performance.now();
  const child = spawn(join(ROOT, "tools", "with-display.sh"), [join(BENCH, name)], {
    cwd: ROOT,
    env,
    detached: true,
    stdio: ["ignore", "pipe", "pipe"],
  });
  child.stdout.pipe(log, { end: false });
  child.stderr.pipe(log, { end: false });
  let hung = false;
  const guard = setTimeout(() => {
    hung = true;
    process.kill(-child.pid, "SIGKILL");
  }, LIMIT_MS);
  const [code, signal] = await new Promise((done) => {
    child.on("error", (error) => {
      log.write(`${error.message}\n`);
      done([null, null]);
    });
    child.on("close", (exitCode, exitSignal) => done([exitCode, exitSignal]));
  });
  clearTimeout(guard);
  log.end();
  await finished(log);
  const seconds = (performance.now() - start) / 1000;
  const status = hung ? "hung" : code === 0 ? "passed" : "failed";
  const how = hung ? "not ended after five minutes" : code === 0 ? "ended" : `exit ${code ?? signal}`;
  console.log(`${status === "passed" ? "ok" : "FAILED"} bench/${name}: ${how} (${seconds.toFixed(1)} s)`);
  return { name, status, seconds };
}

const done = [];
await Promise.all(
  Array.from({ length: Math.min(jobs, queue.length) }, async () => {
    while (queue.length) done.push(await runOne(queue.shift()));
  }),
);
done.sort((a, b) => a.name.localeCompare(b.name));
for (const bench of done.filter((b) => b.status !== "passed")) {
  const text = readFileSync(join(logs, `${bench.name.replaceAll("/", "-")}.log`), "utf8").trimEnd();
  console.log(`bench/${bench.name} printed${text ? ", at its end:" : " nothing"}`);
  for (const line of text ? text.split("\n").slice(-20) : []) console.log(`  ${line.slice(0, 200)}`);
}
writeFileSync(join(results, "bench-smoke.json"), `${JSON.stringify({ benches: done }, null, 2)}\n`);
mkdirSync(dirname(timesFile), { recursive: true });
writeFileSync(
  timesFile,
  `${JSON.stringify({ ...times, ...Object.fromEntries(done.map((b) => [b.name, Math.round(b.seconds)])) }, null, 2)}\n`,
);
process.exit(done.every((b) => b.status === "passed") ? 0 : 1);
