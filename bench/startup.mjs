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
// sequence with the first layout and frame. The native start splits further
// by the host's own trace lines, timed as they arrive: loading the program
// (its libraries and their initialisers) until its code runs, then GTK, the
// single-instance check and the window with its web view until the page is
// requested, then the web engine's processes until the page's time origin.
import { join } from "node:path";
import { ROOT, startSession } from "../ui/e2e/support/program.mjs";
import { startService, withServiceOverrides } from "../ui/e2e/support/maker-service.mjs";
import { configRoute, configSigner } from "../ui/e2e/support/signed-config.mjs";
import { summary } from "../ui/bench-support/summary.ts";

const RUNS = Number(process.argv[2] ?? 9);
const RUNNING = /start-up: running/;
const REQUESTED = /page requested: /;
const TRACE = /\[shell\] start screen drawn (\d+) ms into the page \(page (\d+), script (\d+), booted (\d+)\)/;
const times = [];
const phases = { native: [], loading: [], host: [], engine: [], page: [], script: [], boot: [], frame: [] };
const session = await startSession();
for (let i = 0; i < RUNS; i++) {
  const started = performance.now();
  const program = session.launch();
  const running = program.waitFor(RUNNING).then(() => performance.now() - started);
  const requested = program.waitFor(REQUESTED).then(() => performance.now() - started);
  const line = await program.waitFor(TRACE);
  const total = performance.now() - started;
  times.push(total);
  const [drawn, page, script, booted] = TRACE.exec(line).slice(1).map(Number);
  if (i > 0) {
    phases.native.push(total - drawn);
    phases.loading.push(await running);
    phases.host.push((await requested) - (await running));
    phases.engine.push(total - drawn - (await requested));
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
summary("    loading the program and its libraries", "ms", phases.loading, 0);
summary("    GTK, single instance, window and web view, to the page request", "ms", phases.host, 0);
summary("    web and network processes, to the page's time origin", "ms", phases.engine, 0);
summary("  page bytes in", "ms", phases.page, 0);
summary("  loading and evaluating the start screen's script", "ms", phases.script, 0);
summary("  boot (services, settings, stores, texts)", "ms", phases.boot, 0);
summary("  start-up sequence, first layout and frame", "ms", phases.frame, 0);

// The remote settings never hold up the start: the tests-only program
// started against a stand-in service whose settings route never answers,
// beside one that answers a signed document at once.
const E2E_PROGRAM = join(ROOT, "build", "marrowlace_e2e_updates");
async function startsAgainst(route) {
  const service = await startService();
  const signer = configSigner();
  await service.control("PUT", "/__routes", JSON.stringify(route(signer)));
  const against = await withServiceOverrides(service, startSession, signer.publicKeys);
  const took = [];
  for (let i = 0; i < RUNS; i++) {
    const started = performance.now();
    const program = against.launch([], { program: E2E_PROGRAM });
    await program.waitFor(TRACE);
    took.push(performance.now() - started);
    await program.stop();
  }
  against.close();
  service.child.stdin.end();
  // The first start warms the web-view cache; the figures are the warm starts'.
  return took.slice(1);
}
const answering = summary(
  "startup with the settings service answering",
  "ms",
  await startsAgainst((signer) => configRoute(signer.sign(1))),
  0,
);
const silent = summary(
  "startup with the settings service never answering",
  "ms",
  await startsAgainst(() => ({ "/api/v1/config": { hang: true } })),
  0,
);
console.log(`startup with the settings service never answering vs answering: ${(silent / answering).toFixed(2)}`);
