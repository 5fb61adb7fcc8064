// Starts the program RUNS times and measures, with this process's clock,
// the time from spawning it to the page-loaded trace line. The page's module
// script commits the first render before its load completes, so that line
// follows the first render. Each start uses a fresh bus (one instance) but
// the same home, so runs after the first see a warm web-view cache; the
// first (cold) start is reported on its own line.
import { startSession } from "../ui/e2e/support/program.mjs";

const RUNS = Number(process.argv[2] ?? 9);
const times = [];
const session = await startSession();
for (let i = 0; i < RUNS; i++) {
  const started = performance.now();
  const program = session.launch();
  await program.waitFor(/page loaded: /);
  times.push(performance.now() - started);
  await program.stop();
}
session.close();

const warm = times.slice(1).sort((a, b) => a - b);
const median = warm[Math.floor(warm.length / 2)];
const f = (ms) => ms.toFixed(0);
console.log(`startup to first render (cold): ${f(times[0])} ms (${f(times[0])}–${f(times[0])}, 1 runs)`);
console.log(`startup to first render: ${f(median)} ms (${f(warm[0])}–${f(warm.at(-1))}, ${warm.length} runs)`);
console.log(`startup to first render vs 1 s target: ${(median / 1000).toFixed(2)}`);
