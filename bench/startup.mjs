// Starts the program RUNS times and measures, with this process's clock,
// the time from spawning it to the first frame of the start screen (the
// interface's trace line, written from the frame after the start screen
// was committed). No splash is drawn. Each start uses a fresh bus (one
// instance) but the same home, so runs after the first see a warm web-view
// cache. Every third round also starts each build in a home of its own,
// with no web-view cache, settings or earlier work: these cold starts, with
// the warm home's first, are reported on their own line.
//
// Between the starts, the web view alone (bench/startup's floor program: a
// window of the same size with a web view showing one heading) is started
// the same way, as the floor under any start-up of the program here.
//
// Given another build's program as a second argument (for instance the
// main tree's, copied aside), the starts alternate between this build and
// that one, each with its own home, so both meet the same load; that
// build's lines follow this one's, with the ratio of the two medians.
//
// The trace line also gives the page's own clock at that frame and the
// marks on the way (page bytes in, the interface's script running, boot
// done), so the warm starts' time splits into: the native start and the
// web process up to the page's time origin, the page's bytes, loading and
// evaluating the script the start screen needs, the boot, and the start-up
// sequence with the first render, up to the frame's callback. The frame's
// own style, layout and paint follow that callback; the interface's second
// line, written from a task the callback queued, times them on their own
// (they are not part of the figure above). The native start splits further
// by the host's own trace lines, timed as they arrive: loading the program
// (its libraries and their initialisers) until its code runs, then GTK, the
// single-instance check and the window with its web view until the page is
// requested, then the web engine's processes until the page's time origin.
// The host's part splits again at its finer trace lines: the built-in
// configuration, opening the display, the plugins (the single-instance
// check on the session bus among them), the application's run until it
// takes this launch, the web context and view, and the window up to the
// page's request.
import { join, resolve } from "node:path";
import { PROGRAM, ROOT, startSession } from "../ui/e2e/support/program.mjs";
import { startService, withServiceOverrides } from "../ui/e2e/support/maker-service.mjs";
import { configRoute, configSigner } from "../ui/e2e/support/signed-config.mjs";
import { summary } from "../ui/bench-support/summary.ts";

// The first warm start of each side is not counted, so two is the fewest.
const RUNS = Number(process.argv[2] ?? (process.env.BENCH_SMOKE ? 2 : 9));
const OTHER = process.argv[3] ? resolve(process.argv[3]) : null;
const RUNNING = /start-up: running/;
const REQUESTED = /page requested: /;
/** The host's own steps between RUNNING and REQUESTED, in the order it takes them. */
const HOST_STEPS = [
  { line: /start-up: configuration built/, name: "the built-in configuration" },
  { line: /start-up: display open/, name: "opening the display" },
  { line: /start-up: plugins ready/, name: "the plugins, with the single-instance check" },
  { line: /start-up: launch taken/, name: "the application's run until it takes the launch" },
  { line: /start-up: web view made/, name: "the web context and view" },
  { line: REQUESTED, name: "the window, to the page request" },
];
const TRACE = /\[shell\] start screen drawn (\d+) ms into the page \(page (\d+), script (\d+), booted (\d+)\)/;
const PAINTED = /\[shell\] start screen painted (\d+) ms into the page/;

/** One build's starts, each in the session it keeps for all of them. */
async function startsOf(program) {
  return {
    program,
    session: await startSession(),
    times: [],
    cold: [],
    phases: { native: [], loading: [], host: [], engine: [], page: [], script: [], boot: [], frame: [], paint: [] },
    // Whether this build writes the painted line (an older one given to compare may not); known after its first start.
    paints: null,
    steps: HOST_STEPS.map(() => []),
  };
}

async function startOnce(build) {
  const { program, session, times, phases, steps } = build;
  const started = performance.now();
  const launched = session.launch([], { program });
  const running = launched.waitFor(RUNNING).then(() => performance.now() - started);
  const requested = launched.waitFor(REQUESTED).then(() => performance.now() - started);
  // A build without the finer lines (an older one given to compare) leaves them out.
  const stepped = HOST_STEPS.map(({ line }) =>
    launched.waitFor(line).then(
      () => performance.now() - started,
      () => null,
    ),
  );
  const line = await launched.waitFor(TRACE);
  const total = performance.now() - started;
  const [drawn, page, script, booted] = TRACE.exec(line).slice(1).map(Number);
  const painted =
    build.paints === false
      ? null
      : await launched.waitFor(PAINTED, 0, build.paints ? 20000 : 2000).then(
          (l) => Number(PAINTED.exec(l)[1]),
          () => null,
        );
  build.paints ??= painted !== null;
  if (times.length > 0) {
    phases.native.push(total - drawn);
    phases.loading.push(await running);
    phases.host.push((await requested) - (await running));
    if (HOST_STEPS.every(({ line }) => launched.lines.some((l) => line.test(l)))) {
      let before = await running;
      for (const [i, step] of stepped.entries()) {
        const at = await step;
        steps[i].push(at - before);
        before = at;
      }
    }
    phases.engine.push(total - drawn - (await requested));
    phases.page.push(page);
    phases.script.push(script - page);
    phases.boot.push(booted - script);
    phases.frame.push(drawn - booted);
    if (painted !== null) phases.paint.push(painted - drawn);
  }
  if (times.length === 0) build.cold.push(total);
  times.push(total);
  await launched.stop();
}

/** Starts `program` in `session`; answers the time to its first line matching `line`, once it has stopped. */
async function timedStart(session, program, line) {
  const started = performance.now();
  const launched = session.launch([], { program });
  await launched.waitFor(line);
  const took = performance.now() - started;
  await launched.stop();
  return took;
}

/** A start in a home of its own, the first there. */
async function coldOnce(build) {
  const session = await startSession();
  build.cold.push(await timedStart(session, build.program, TRACE));
  session.close();
}

function report({ times, cold, phases, steps }, build) {
  const name = (what) => `${what}${build}`;
  const coldMedian = summary(name("startup to the start screen's first frame (cold)"), "ms", cold, 0);
  console.log(
    `${name("startup to the start screen's first frame (cold)")} vs 800 ms target: ${(coldMedian / 800).toFixed(2)}`,
  );
  const median = summary(name("startup to the start screen's first frame"), "ms", times.slice(1), 0);
  console.log(`${name("startup to the start screen's first frame")} vs 500 ms target: ${(median / 500).toFixed(2)}`);
  summary(name("  native start and web process, to the page's time origin"), "ms", phases.native, 0);
  summary(name("    loading the program and its libraries"), "ms", phases.loading, 0);
  summary(name("    GTK, single instance, window and web view, to the page request"), "ms", phases.host, 0);
  for (const [i, { name: step }] of HOST_STEPS.entries())
    if (steps[i].length > 0) summary(name(`      ${step}`), "ms", steps[i], 0);
  summary(name("    web and network processes, to the page's time origin"), "ms", phases.engine, 0);
  summary(name("  page bytes in"), "ms", phases.page, 0);
  summary(name("  loading and evaluating the start screen's script"), "ms", phases.script, 0);
  summary(name("  boot (services, settings, stores, texts)"), "ms", phases.boot, 0);
  summary(name("  start-up sequence and first render, to the frame's callback"), "ms", phases.frame, 0);
  if (phases.paint.length > 0)
    summary(
      name("the first frame's own style, layout and paint, after its callback (in none of the figures above)"),
      "ms",
      phases.paint,
      0,
    );
  return median;
}

// The web view alone, started between the program's starts: a window of
// the same size showing a page of one heading, timed to its first frame as
// the program is. What it takes, no start-up of the program can go below.
const FLOOR = join(ROOT, "build", "src", "shell", "marrowlace_startup_floor");
const floor = { session: await startSession(), times: [] };
async function floorOnce() {
  floor.times.push(await timedStart(floor.session, FLOOR, /^first frame$/));
}

const builds = [await startsOf(PROGRAM), ...(OTHER ? [await startsOf(OTHER)] : [])];
for (let i = 0; i < RUNS; i++) {
  for (const build of builds) await startOnce(build);
  if (i % 3 === 2) for (const build of builds) await coldOnce(build);
  await floorOnce();
}
for (const { session } of [...builds, floor]) session.close();
const ours = report(builds[0], "");
const alone = summary("the web view alone, to its first frame", "ms", floor.times.slice(1), 0);
console.log(`startup to the start screen's first frame vs the web view alone: ${(ours / alone).toFixed(2)}`);
if (OTHER) {
  const theirs = report(builds[1], ` (${OTHER})`);
  console.log(`startup to the start screen's first frame vs ${OTHER}: ${(ours / theirs).toFixed(2)}`);
}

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
  for (let i = 0; i < RUNS; i++) took.push(await timedStart(against, E2E_PROGRAM, TRACE));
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
