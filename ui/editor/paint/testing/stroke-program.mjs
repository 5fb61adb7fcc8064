// The stroke page in the real program's web engine (WebKitGTK) under Xvfb:
// the page is packed in place of the interface into a bench-only program
// built in its own build folder (build/bench-stroke), and the real mouse
// and keys (xdotool) draw, fill, undo, redo and stroke on a 2000 × 2000
// chart; the page reports on its console, which the program prints when
// tracing. Run under tools/with-display.sh.
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { buildBenchProgram } from "../../../bench-support/bench-program.mjs";
import { build } from "vite";

const ROOT = resolve(import.meta.dirname, "../../../..");
const UI = join(ROOT, "ui");
const BUILD = join(ROOT, "build/bench-stroke");
const PAGES = join(ROOT, "build/bench-stroke-pages");
const PROGRAM = join(BUILD, "marrowlace_bench_render");
const MARK = "CONSOLE LOG stroke-bench ";
const NIGHT = 5;

async function buildPages() {
  rmSync(PAGES, { recursive: true, force: true });
  await build({
    configFile: false,
    logLevel: "silent",
    root: UI,
    build: {
      outDir: PAGES,
      emptyOutDir: true,
      minify: true,
      target: "es2022",
      cssCodeSplit: false,
      assetsInlineLimit: 1 << 20,
      lib: { entry: join(import.meta.dirname, "stroke-page.tsx"), formats: ["es"], fileName: () => "bench.js" },
    },
    define: { "process.env.NODE_ENV": '"production"' },
  });
  const styles = readdirSync(PAGES).filter((name) => name.endsWith(".css"));
  writeFileSync(
    join(PAGES, "index.html"),
    `<!doctype html>\n<html lang="en" data-bench="program" data-size="2000">\n<head>\n<meta charset="utf-8">\n<title>Marrowlace stroke benchmark</title>\n${styles.map((s) => `<link rel="stylesheet" href="/${s}">`).join("\n")}\n<script type="module" src="/bench.js"></script>\n</head>\n<body></body>\n</html>\n`,
  );
}

function buildProgram() {
  buildBenchProgram({ tree: ROOT, build: BUILD, pages: PAGES });
}

const xdo = (...args) => execFileSync("xdotool", args, { encoding: "utf8" }).trim();

/** Starts the program; `next(what)` waits for the page's next report of that kind. */
function startProgram() {
  const home = mkdtempSync(join(tmpdir(), "vq-stroke-bench-home-"));
  const env = {
    ...process.env,
    MARROWLACE_TRACE: "1",
    HOME: home,
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_DATA_HOME: join(home, "data"),
    XDG_CACHE_HOME: join(home, "cache"),
    DBUS_SESSION_BUS_ADDRESS: "disabled:",
  };
  const child = spawn(PROGRAM, [], { env, stdio: ["ignore", "pipe", "pipe"] });
  const reports = [];
  const waiters = [];
  let buffer = "";
  let log = "";
  const onData = (chunk) => {
    buffer += chunk;
    log = (log + chunk).slice(-4000);
    let nl;
    while ((nl = buffer.indexOf("\n")) >= 0) {
      const text = buffer.slice(0, nl);
      buffer = buffer.slice(nl + 1);
      const at = text.indexOf(MARK);
      if (at < 0) continue;
      const rest = text.slice(at + MARK.length);
      const space = rest.indexOf(" ");
      reports.push({ what: rest.slice(0, space), value: JSON.parse(rest.slice(space + 1)) });
      for (const w of [...waiters]) w();
    }
  };
  child.stdout.setEncoding("utf8").on("data", onData);
  child.stderr.setEncoding("utf8").on("data", onData);
  return {
    async next(what, ms = 30000) {
      const end = Date.now() + ms;
      for (;;) {
        const i = reports.findIndex((r) => r.what === what || r.what === "failed");
        if (i >= 0) {
          const [r] = reports.splice(i, 1);
          if (r.what === "failed") throw new Error(`the page failed: ${r.value}`);
          return r.value;
        }
        if (Date.now() > end) throw new Error(`no "${what}" report within ${ms} ms:\n${log}`);
        await new Promise((done) => {
          waiters.push(done);
          setTimeout(done, 200);
        });
        waiters.length = 0;
      }
    },
    drop(what) {
      for (let i = reports.length - 1; i >= 0; i--) if (reports[i].what === what) reports.splice(i, 1);
    },
    /** Ends the program; its home goes once it has exited (its web process may still be writing there as it ends). */
    stop() {
      const remove = () => rmSync(home, { recursive: true, force: true, maxRetries: 10 });
      if (child.exitCode !== null || child.signalCode !== null) remove();
      else child.once("exit", remove);
      child.kill("SIGTERM");
    },
  };
}

/**
 * Runs the program with the page and drives it; answers the checks that
 * held and each stroke's move timings.
 */
export async function runStrokeProgram({ strokes = 5, moves = 60 } = {}) {
  await buildPages();
  buildProgram();
  const program = startProgram();
  try {
    const ready = await program.next("ready", 60000);
    if (process.env.STROKE_BENCH_VERBOSE)
      console.error(`  frame interval with nothing happening: ${ready.idleFrame.toFixed(1)} ms`);
    const win = xdo("search", "--sync", "--onlyvisible", "--name", "Marrowlace").split("\n")[0];
    xdo("windowfocus", "--sync", win);
    xdo("mousemove", "--window", win, "300", "300");
    const at = await program.next("at");
    const dx = 300 - at.x;
    const dy = 300 - at.y;
    const { x, y, px, col0, row0 } = ready.geometry;
    const point = (col, row) => [
      String(Math.round(x + (col - col0) * px + px / 2 + dx)),
      String(Math.round(y + (row - row0) * px + px / 2 + dy)),
    ];
    /** Presses a key (with modifiers, as "ctrl+z") and answers the report of its own key's release. */
    const key = async (name) => {
      program.drop("keys");
      xdo("key", name);
      const main = name.split("+").pop().toLowerCase();
      for (;;) {
        const report = await program.next("keys");
        if (report.key.toLowerCase() === main) return report;
      }
    };
    const checks = [];
    const check = (what, ok, detail) => {
      if (!ok) throw new Error(`${what}: ${JSON.stringify(detail)}`);
      checks.push(what);
    };

    await key("5");
    const box = ready.box;
    const inside = point(box.col + 10, box.row + 10);
    check("the fill tool from its key", (await key("f")).tool === "fill");
    xdo("mousemove", "--window", win, ...inside);
    program.drop("at");
    xdo("click", "1");
    const filled = await program.next("stroke");
    check(
      "a click fills the box",
      filled.night === ready.night + 19 * 19 && filled.labels[filled.position - 1] === "Filled 361 stitches with Night",
      filled,
    );
    check("Ctrl+Z undoes the fill", (await key("ctrl+z")).night === ready.night);
    check("Ctrl+Shift+Z redoes it", (await key("ctrl+shift+z")).night === ready.night + 361);
    await key("ctrl+z");
    check("the draw tool from its key", (await key("d")).tool === "draw");

    if (process.env.STROKE_BENCH_VERBOSE) {
      xdo("key", "h");
      const chain = [];
      for (let i = 0; i <= moves; i++)
        chain.push("mousemove", "--window", win, ...point(col0 - moves / 2 + i, row0 + 20), "sleep", "0.017");
      xdo(...chain);
      const hover = await program.next("hover");
      console.error(`  frame interval while hovering across cells: median ${median(hover).toFixed(1)} ms`);
    }

    const timings = [];
    for (let run = 0; run < strokes; run++) {
      const row = row0 - 12 + 5 * run;
      const from = point(col0 - moves / 2, row);
      xdo("mousemove", "--window", win, ...from);
      program.drop("at");
      const chain = ["mousedown", "1"];
      for (let i = 1; i <= moves; i++)
        chain.push("mousemove", "--window", win, ...point(col0 - moves / 2 + i, row), "sleep", "0.017");
      chain.push("mouseup", "1");
      xdo(...chain);
      const stroke = await program.next("stroke");
      check(
        `stroke ${run + 1} is one history entry`,
        /^Drew \d+ stitches in Night$/.test(stroke.labels[stroke.position - 1]),
        stroke.labels.slice(-2),
      );
      check(
        `stroke ${run + 1} shows each move's cell by the end of its frame`,
        stroke.shown.painted === stroke.shown.checked && stroke.shown.checked > 0,
        stroke.shown,
      );
      timings.push(stroke.latencies);
      if (process.env.STROKE_BENCH_VERBOSE) {
        const m = (f) => median(stroke.parts.map(f)).toFixed(1);
        console.error(
          `  run ${run + 1} median parts: waited ${m((p) => p.waited)} ms, handled ${m((p) => p.handled)} ms, rest of frame ${m((p) => p.frame)} ms; frame interval median ${median(stroke.intervals).toFixed(1)} ms over ${stroke.intervals.length} frames`,
        );
      }
    }
    const back = await key("ctrl+z");
    check("Ctrl+Z takes the last stroke back", back.position === ready.position + strokes - 1, back);
    return { checks, timings, blockPx: px, dxdy: [dx, dy], night: NIGHT };
  } finally {
    program.stop();
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const line = (name, values, unit) =>
  `${name}: ${median(values).toFixed(2)} ${unit} (${Math.min(...values).toFixed(2)}–${Math.max(...values).toFixed(2)}, ${values.length} runs)`;

if (process.argv[1] === import.meta.filename) {
  const result = await runStrokeProgram({ strokes: Number(process.env.STROKE_BENCH_RUNS ?? 5) });
  for (const c of result.checks) console.error(`ok: ${c}`);
  result.timings.forEach((t, i) =>
    console.error(
      `WebKitGTK run ${i + 1}: ${t.length} moves drew cells, median ${median(t).toFixed(2)} ms, worst ${Math.max(...t).toFixed(2)} ms`,
    ),
  );
  console.error(
    `the real program's web engine (WebKitGTK, a bench-only build) under Xvfb, 2000 × 2000 cells, ${result.blockPx} px cells, xdotool strokes of 60 moves`,
  );
  console.log(line("WebKitGTK input to painted frame", result.timings.map(median), "ms"));
  console.log(
    line(
      "WebKitGTK worst move",
      result.timings.map((t) => Math.max(...t)),
      "ms",
    ),
  );
}
