// Starts the program RUNS times and measures, with this process's clock,
// the time from spawning it to the first frame of the start screen (the
// interface's trace line, written from the frame after the start screen
// was committed). No splash is drawn. Each start uses a fresh bus (one
// instance) but the same home, so runs after the first see a warm web-view
// cache; the first (cold) start is reported on its own line.
import { startSession } from "../ui/e2e/support/program.mjs";
import { summary } from "../ui/bench-support/summary.ts";

const RUNS = Number(process.argv[2] ?? 9);
const times = [];
const session = await startSession();
for (let i = 0; i < RUNS; i++) {
  const started = performance.now();
  const program = session.launch();
  await program.waitFor(/\[shell\] start screen drawn/);
  times.push(performance.now() - started);
  await program.stop();
}
session.close();

summary("startup to the start screen's first frame (cold)", "ms", times.slice(0, 1), 0);
const median = summary("startup to the start screen's first frame", "ms", times.slice(1), 0);
console.log(`startup to the start screen's first frame vs 1.5 s target: ${(median / 1500).toFixed(2)}`);
