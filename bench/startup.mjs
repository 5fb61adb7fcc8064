// Starts the program RUNS times and measures, with this process's clock,
// the time from spawning it to the first frame of the start screen (the
// interface's trace line, written from the frame after the start screen
// was committed). No splash is drawn. Each start uses a fresh bus (one
// instance) but the same home, so runs after the first see a warm web-view
// cache; the first (cold) start is reported on its own line.
//
// The trace line also gives the page's own clock at that frame and the
// marks on the way (page bytes in, the interface's script running, boot
// done), so the warm starts' time splits into: the native start and the
// web process up to the page's time origin, the page's bytes, loading and
// evaluating the script the start screen needs, the boot, and the start-up
// sequence with the first layout and frame.
import { startSession } from "../ui/e2e/support/program.mjs";
import { summary } from "../ui/bench-support/summary.ts";

const RUNS = Number(process.argv[2] ?? 9);
const TRACE = /\[shell\] start screen drawn (\d+) ms into the page \(page (\d+), script (\d+), booted (\d+)\)/;
const times = [];
const phases = { native: [], page: [], script: [], boot: [], frame: [] };
const session = await startSession();
for (let i = 0; i < RUNS; i++) {
  const started = performance.now();
  const program = session.launch();
  const line = await program.waitFor(TRACE);
  const total = performance.now() - started;
  times.push(total);
  const [drawn, page, script, booted] = TRACE.exec(line).slice(1).map(Number);
  if (i > 0) {
    phases.native.push(total - drawn);
    phases.page.push(page);
    phases.script.push(script - page);
    phases.boot.push(booted - script);
    phases.frame.push(drawn - booted);
  }
  await program.stop();
}
session.close();

summary("startup to the start screen's first frame (cold)", "ms", times.slice(0, 1), 0);
const median = summary("startup to the start screen's first frame", "ms", times.slice(1), 0);
console.log(`startup to the start screen's first frame vs 500 ms target: ${(median / 500).toFixed(2)}`);
summary("  native start and web process, to the page's time origin", "ms", phases.native, 0);
summary("  page bytes in", "ms", phases.page, 0);
summary("  loading and evaluating the start screen's script", "ms", phases.script, 0);
summary("  boot (services, settings, stores, texts)", "ms", phases.boot, 0);
summary("  start-up sequence, first layout and frame", "ms", phases.frame, 0);
