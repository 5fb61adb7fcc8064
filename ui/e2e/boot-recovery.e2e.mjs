// Crash recovery in the real program. Run 1 opens a chart, paints a stroke
// with the mouse, writes its own recovery snapshot of the unsaved work and is
// killed with SIGKILL. Run 2 starts as if 30 s later: run 1's session still
// looks alive then (a session is offered only once its heartbeat is 35 s
// old), so run 2 looks again once it would count as stopped and offers the
// work then; closing the dialog leaves it waiting. Run 3 offers it again at
// its start, and restoring it gives the painted cells. A lease is taken over
// once 30 s old. A crash of the web engine alone loads the page again and
// offers the work the same way. A chart open in a killed program opens
// editable in the program started again at once (the lease names the
// killed process) and saves.
import { processTree } from "./support/processes.mjs";
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { PATIENCE, startSession, x } from "./support/program.mjs";
import { localData, makeCharts, pause, pixel, screenshot, windowTitled } from "./boot-support.mjs";
import { BANDS, cellsShow, chartBox, drawStroke } from "./boot-chart-cells.mjs";

const UI = resolve(import.meta.dirname, "..");
const COLS = 30;
const ROWS = 20;

let session;
let chart;
let recovery;
const runs = [];

/** The cells of a chart archive, read by the document core. */
function cellsOf(file) {
  const read = spawnSync("npx", ["tsx", "e2e/boot-recovery-fixtures.ts", file], { cwd: UI, encoding: "utf8" });
  if (read.status !== 0) throw new Error(`reading ${file} failed: ${read.stderr}`);
  return JSON.parse(read.stdout);
}
const readJson = (file) => JSON.parse(readFileSync(file, "utf8"));
const sessionFiles = () => readdirSync(recovery).filter((n) => n.startsWith("session-") && n.endsWith(".json"));

/** Polls `check` until it answers something (the program writes its files a moment after acting). */
async function until(what, check, ms = 20000) {
  const end = Date.now() + ms * PATIENCE;
  for (;;) {
    const answer = check();
    if (answer) return answer;
    if (Date.now() > end)
      throw new Error(`${what}: not seen within ${ms} ms; recovery folder: ${readdirSync(recovery).join(", ")}`);
    await pause(100);
  }
}

/** A session of a run other than `except` whose docs name a snapshot that exists: [file, record]. */
function ownSnapshotSession(except) {
  for (const name of sessionFiles().filter((n) => !except.includes(n))) {
    const record = readJson(join(recovery, name));
    const doc = record.docs.find((d) => d.snapshot && existsSync(join(recovery, d.snapshot)));
    if (doc) return { name, record, doc };
  }
  return null;
}

/** Dates a JSON file's `heartbeatAt` back by `ms`. */
function ageHeartbeat(file, ms) {
  const record = readJson(file);
  writeFileSync(file, JSON.stringify({ ...record, heartbeatAt: record.heartbeatAt - ms }));
}

/** Starts the program; answers it once its page has loaded and its window is titled as `title`. */
async function start(args, title) {
  const program = session.launch(args);
  runs.push(program);
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  const { id } = await windowTitled(title);
  return { program, id };
}

const lightness = (hex) => [1, 3, 5].reduce((sum, at) => sum + parseInt(hex.slice(at, at + 2), 16), 0) / (3 * 255);

/**
 * Screenshots the window until a dialog is drawn (or, with `shown` false,
 * gone): the dialog's raised panel (at its left padding, on the window's
 * middle row, where a centred dialog always is) stands out light against
 * the backdrop that dims the corner.
 */
async function dialogShot(id, name, shown = true, ms = 10000) {
  const end = Date.now() + ms * PATIENCE;
  for (;;) {
    const file = screenshot(id, name);
    if (lightness(pixel(file, 378, 400)) - lightness(pixel(file, 8, 8)) > 0.25 === shown) return file;
    if (Date.now() > end)
      throw new Error(`the dialog was ${shown ? "not drawn" : "still there"} after ${ms} ms (see ${file})`);
    await pause(100);
  }
}

/** Waits for the recovery dialog, then takes "Restore all", which has the focus. */
async function restoreAll(id, shot) {
  const drawn = await dialogShot(id, shot);
  x("xdotool", ["mousemove", "--window", id, "640", "400"]);
  x("xdotool", ["windowfocus", "--sync", id]);
  x("xdotool", ["key", "Return"]);
  return drawn;
}

before(async () => {
  session = await startSession();
  chart = makeCharts(`Rose:${COLS}x${ROWS}`).Rose;
  recovery = join(localData(session), "recovery");
  mkdirSync(recovery, { recursive: true });
});

after(async () => {
  for (const program of runs) await program.stop();
  session?.close();
});

/** The chart's box once the window shows it drawn. */
const drawnChart = (id, name) =>
  until(`${name}: the chart drawn`, () => {
    const box = chartBox(screenshot(id, name), COLS, ROWS);
    return box.cell > 8 && box.cellHeight > 8 ? box : null;
  });

test("work of a killed run is offered once its session counts as stopped, again at the next start, and restoring it gives the painted cells", async () => {
  // Run 1: the chart opens from the command line and gets a stroke of band 4 along row 2.
  const first = await start([chart], /^Rose — Marrowlace$/);
  await first.program.waitFor(/\[shell\] chart painted/);
  const box = await drawnChart(first.id, "boot-recovery-first-run");
  x("xdotool", ["windowfocus", "--sync", first.id]);
  x("xdotool", ["key", "4"]);
  const row = 2;
  const stroke = Array.from({ length: 20 }, (_, i) => [2 + i, row, BANDS[3]]);
  drawStroke(first.id, box, stroke);
  assert.deepEqual(await cellsShow(first.id, "boot-recovery-first-run", box, stroke), []);
  const saved = cellsOf(chart);
  const painted = saved.map((key, at) =>
    Math.floor(at / COLS) === row && stroke.some(([col]) => col === at % COLS) ? 4 : key,
  );
  const written = await until("run 1's own snapshot", () => ownSnapshotSession([]));
  assert.deepEqual(cellsOf(join(recovery, written.doc.snapshot)), painted);

  first.program.child.kill("SIGKILL");
  assert.deepEqual(await first.program.exited, { code: null, signal: "SIGKILL" });
  ageHeartbeat(join(recovery, written.name), 30_000);
  const locks = join(localData(session), "locks");
  for (const lock of readdirSync(locks)) ageHeartbeat(join(locks, lock), 40_000);

  // Run 2: nothing named on the command line; once run 1's session counts as
  // stopped, the dialog offers its work. Escape closes the dialog.
  const second = await start([], /Marrowlace/);
  await dialogShot(second.id, "boot-recovery-offered-later", true, 30_000);
  x("xdotool", ["windowfocus", "--sync", second.id]);
  x("xdotool", ["key", "Escape"]);
  await dialogShot(second.id, "boot-recovery-closed", false);
  second.program.child.kill("SIGKILL");
  await second.program.exited;
  const waiting = readJson(join(recovery, written.name));
  assert.equal(waiting.announcedAt, undefined);
  assert.deepEqual(
    waiting.docs.map((d) => d.docId),
    [written.doc.docId],
  );

  // Run 3: the work left waiting is offered again at its start.
  const third = await start([], /Marrowlace/);
  await restoreAll(third.id, "boot-recovery-dialog");
  await windowTitled(/^Rose — Marrowlace$/);
  const restored = await until(
    "run 2's own snapshot",
    () => !existsSync(join(recovery, written.name)) && ownSnapshotSession([written.name]),
  );
  assert.equal(restored.doc.path, chart);
  assert.deepEqual(cellsOf(join(recovery, restored.doc.snapshot)), painted);
  await dialogShot(third.id, "boot-recovery-restored", false);
  const again = await drawnChart(third.id, "boot-recovery-restored");
  assert.deepEqual(await cellsShow(third.id, "boot-recovery-restored", again, stroke), []);
  // The file on disk is untouched: the restored work waits to be saved.
  assert.deepEqual(cellsOf(chart), saved);
});

/** The program's web processes (the engine may keep a spare beside the one serving the page). */
function webProcessesOf(program) {
  // The tree is read once, passing over processes that end meanwhile.
  const tree = new Set(processTree(program.child.pid));
  return spawnSync("pgrep", ["-x", "WebKitWebProces"], { encoding: "utf8" })
    .stdout.split("\n")
    .filter(Boolean)
    .map(Number)
    .filter((pid) => tree.has(pid));
}

test("a crash of the web engine loads the program's page again, and the unsaved stroke is offered and restored", async () => {
  for (const program of runs.splice(0)) await program.stop();
  for (const folder of [recovery, join(localData(session), "locks")]) rmSync(folder, { recursive: true, force: true });
  mkdirSync(recovery, { recursive: true });
  const tulip = makeCharts(`Tulip:${COLS}x${ROWS}`).Tulip;

  const run = await start([tulip], /^Tulip — Marrowlace$/);
  await run.program.waitFor(/\[shell\] chart painted/);
  const box = await drawnChart(run.id, "boot-recovery-web-crash-before");
  x("xdotool", ["windowfocus", "--sync", run.id]);
  x("xdotool", ["key", "4"]);
  const stroke = Array.from({ length: 12 }, (_, i) => [4 + i, 5, BANDS[3]]);
  drawStroke(run.id, box, stroke);
  assert.deepEqual(await cellsShow(run.id, "boot-recovery-web-crash-before", box, stroke), []);
  const written = await until("the snapshot of the stroke", () => ownSnapshotSession([]));

  const web = webProcessesOf(run.program);
  assert.ok(web.length > 0, "the program's web process is found");
  const from = run.program.lines.length;
  // as a crash ends them (the engine passes over a SIGSEGV sent from outside)
  for (const pid of web) process.kill(pid, "SIGKILL");
  await run.program.waitFor(/the web process of window main crashed; loading its page again/, from);
  await run.program.waitFor(/page loaded: app:\/\/localhost\/index\.html/, from);
  // The dead page's session and lock stop beating now; dated back, they count as stopped within seconds.
  ageHeartbeat(join(recovery, written.name), 30_000);
  const locks = join(localData(session), "locks");
  for (const lock of readdirSync(locks)) ageHeartbeat(join(locks, lock), 40_000);
  await restoreAll(run.id, "boot-recovery-web-crash-offered");
  await windowTitled(/^Tulip — Marrowlace$/);
  await dialogShot(run.id, "boot-recovery-web-crash-restored", false);
  const again = await drawnChart(run.id, "boot-recovery-web-crash-restored");
  assert.deepEqual(await cellsShow(run.id, "boot-recovery-web-crash-restored", again, stroke), []);
  assert.equal(run.program.child.exitCode, null, "the program itself kept running");
});

test("a chart open in a killed program opens editable when the program starts again at once, and saves", async () => {
  for (const program of runs.splice(0)) await program.stop();
  const locks = join(localData(session), "locks");
  for (const folder of [recovery, locks]) rmSync(folder, { recursive: true, force: true });
  mkdirSync(recovery, { recursive: true });
  const lily = makeCharts(`Lily:${COLS}x${ROWS}`).Lily;
  const leaseOwner = (what) =>
    until(what, () => {
      const [name] = existsSync(locks) ? readdirSync(locks).filter((n) => n.endsWith(".json")) : [];
      return name ? readJson(join(locks, name)).owner : null;
    });

  const first = await start([lily], /^Lily — Marrowlace$/);
  await first.program.waitFor(/\[shell\] chart painted/);
  assert.equal((await leaseOwner("run 1's lease")).pid, first.program.child.pid);
  first.program.child.kill("SIGKILL");
  assert.deepEqual(await first.program.exited, { code: null, signal: "SIGKILL" });

  // Its lease had a heartbeat seconds ago, yet names a process that has ended.
  const second = await start([lily], /^Lily — Marrowlace$/);
  await second.program.waitFor(/\[shell\] chart painted/);
  const box = await drawnChart(second.id, "boot-recovery-after-kill");
  const before = cellsOf(lily);
  x("xdotool", ["windowfocus", "--sync", second.id]);
  x("xdotool", ["key", "4"]);
  const row = 3;
  const stroke = Array.from({ length: 15 }, (_, i) => [3 + i, row, BANDS[3]]);
  drawStroke(second.id, box, stroke);
  assert.deepEqual(await cellsShow(second.id, "boot-recovery-after-kill", box, stroke), []);
  const painted = before.map((key, at) =>
    Math.floor(at / COLS) === row && stroke.some(([col]) => col === at % COLS) ? 4 : key,
  );
  x("xdotool", ["key", "ctrl+s"]);
  await until("the stroke saved into the chart file", () => JSON.stringify(cellsOf(lily)) === JSON.stringify(painted));
  assert.equal((await leaseOwner("run 2's lease")).pid, second.program.child.pid);
});
