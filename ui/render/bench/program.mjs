// The render benchmark in the real program (WebKitGTK) under Xvfb: the
// benchmark page is packed in place of the interface into a bench-only
// program built in its own build folder (build/bench-render), which is run
// with tracing on; the page reports each run on its console.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { buildBenchProgram } from "../../bench-support/bench-program.mjs";
import { buildBenchPage, figureLines, slowestLine } from "./page-build.mjs";

const ROOT = resolve(import.meta.dirname, "../../..");
// RENDER_BENCH_TREE builds the program from another source tree (a clean
// export of a commit) when the working tree's native code is mid-change
const TREE = resolve(process.env.RENDER_BENCH_TREE ?? ROOT);
const BUILD = join(TREE, "build/bench-render");
const PAGES = join(ROOT, "build/bench-render-pages");
const PROGRAM = join(BUILD, "marrowlace_bench_render");
const RUN_MARK = "CONSOLE LOG bench run ";
/** Three runs of 10 seconds plus start-up. */
const TIME_LIMIT_MS = 120_000;

function buildProgram() {
  mkdirSync(PAGES, { recursive: true });
  buildBenchProgram({ tree: TREE, build: BUILD, pages: PAGES });
}

/** Runs the program in a private home until the page says it is done; answers each run's frame times. */
function runProgram() {
  const home = mkdtempSync(join(tmpdir(), "vq-render-bench-home-"));
  const env = {
    ...process.env,
    MARROWLACE_TRACE: "1",
    HOME: home,
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_DATA_HOME: join(home, "data"),
    XDG_CACHE_HOME: join(home, "cache"),
    // no session bus: the program runs on its own
    DBUS_SESSION_BUS_ADDRESS: "disabled:",
  };
  return new Promise((done, fail) => {
    const child = spawn(join(ROOT, "tools/with-display.sh"), [PROGRAM], {
      env,
      stdio: ["ignore", "pipe", "pipe"],
      detached: true,
    });
    const runs = [];
    let buffer = "";
    let log = "";
    const stop = () => {
      try {
        process.kill(-child.pid, "SIGTERM");
      } catch {
        // already gone
      }
    };
    const timer = setTimeout(() => {
      stop();
      fail(new Error(`the bench program did not finish in time:\n${log.slice(-2000)}`));
    }, TIME_LIMIT_MS);
    const onData = (chunk) => {
      buffer += chunk;
      log += chunk;
      let nl;
      while ((nl = buffer.indexOf("\n")) >= 0) {
        const text = buffer.slice(0, nl);
        buffer = buffer.slice(nl + 1);
        const at = text.indexOf(RUN_MARK);
        if (at >= 0) {
          const run = JSON.parse(text.slice(at + RUN_MARK.length));
          runs.push(run.frames);
          console.error(
            `WebKitGTK run ${runs.length}: ${run.frames.length} frames, levels ${JSON.stringify(run.levels)}, ${run.tilesRendered} tiles rendered`,
          );
          if (process.env.RENDER_BENCH_VERBOSE) console.error(`  slowest: ${slowestLine(run.slowest)}`);
        } else if (text.includes("CONSOLE LOG bench done") || text.includes("CONSOLE LOG bench failed")) {
          clearTimeout(timer);
          stop();
          if (runs.length === 0) fail(new Error(text));
          else done(runs);
        }
      }
    };
    child.stdout.setEncoding("utf8").on("data", onData);
    child.stderr.setEncoding("utf8").on("data", onData);
    child.on("exit", () => rmSync(home, { recursive: true, force: true }));
  });
}

await buildBenchPage("program-page.ts", PAGES, "render benchmark");
buildProgram();
const runs = await runProgram();
console.error(
  "the real program (WebKitGTK) under Xvfb, 10 s pan and zoom over 2000 × 2000 cells of 200 colours, 1280 × 800 canvas",
);
for (const l of figureLines("WebKitGTK", runs)) console.log(l);
