// Crash recovery in the real program. Run 1 opens a chart and takes back
// work that a crashed earlier run kept for it (so the chart holds unsaved
// work), writes its own recovery snapshot and is killed with SIGKILL. Run 2
// offers that work in the recovery dialog, and restoring it gives the same
// cells. Between the runs the killed run's session and lease are dated 40 s
// back, as if the restart came that much later: a session is offered only
// once its heartbeat is 35 s old, and a lease is taken over once 30 s old.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { startSession, x } from "./support/program.mjs";
import { localData, makeCharts, pause, pixel, screenshot, windowTitled } from "./boot-support.mjs";

const UI = resolve(import.meta.dirname, "..");
const SEEDED = "session-earlier.json";

let session;
let chart;
let recovery;
let keptCells;
const runs = [];

function fixtures(...args) {
  const made = spawnSync("npx", ["tsx", "e2e/boot-recovery-fixtures.ts", ...args], { cwd: UI, encoding: "utf8" });
  if (made.status !== 0) throw new Error(`recovery fixtures failed: ${made.stderr}`);
  return JSON.parse(made.stdout);
}

const readJson = (file) => JSON.parse(readFileSync(file, "utf8"));
const sessionFiles = () => readdirSync(recovery).filter((n) => n.startsWith("session-") && n.endsWith(".json"));

/** Polls `check` until it answers something (the program writes its files a moment after acting). */
async function until(what, check, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const answer = check();
    if (answer) return answer;
    if (Date.now() > end) throw new Error(`${what}: not seen within ${ms} ms; recovery folder: ${readdirSync(recovery).join(", ")}`);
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
  const end = Date.now() + ms;
  for (;;) {
    const file = screenshot(id, name);
    if (lightness(pixel(file, 378, 400)) - lightness(pixel(file, 8, 8)) > 0.25 === shown) return file;
    if (Date.now() > end) throw new Error(`the dialog was ${shown ? "not drawn" : "still there"} after ${ms} ms (see ${file})`);
    await pause(100);
  }
}

/** Waits for the recovery dialog of the session file `offered`, then takes "Restore all", which has the focus. */
async function restoreAll(id, offered, shot) {
  await until(`${offered} announced`, () => readJson(join(recovery, offered)).announcedAt !== undefined);
  const drawn = await dialogShot(id, shot);
  x("xdotool", ["mousemove", "--window", id, "640", "400"]);
  x("xdotool", ["windowfocus", "--sync", id]);
  x("xdotool", ["key", "Return"]);
  return drawn;
}

before(async () => {
  session = await startSession();
  chart = makeCharts("Rose:30x20").Rose;
  recovery = join(localData(session), "recovery");
  mkdirSync(recovery, { recursive: true });
  keptCells = fixtures("seed", chart, recovery, "earlier", "earlier-rose");
});

after(async () => {
  for (const program of runs) await program.stop();
  session?.close();
});

test("work of a killed run is offered at the next start and restoring it gives the same cells", async () => {
  // Run 1: the chart opens from the command line and takes back the kept work as unsaved changes.
  const first = await start([chart], /^Rose — Marrowlace$/);
  await restoreAll(first.id, SEEDED, "boot-recovery-first-run");
  const written = await until("run 1's own snapshot", () => !existsSync(join(recovery, SEEDED)) && ownSnapshotSession([SEEDED]));
  assert.deepEqual(fixtures("cells", join(recovery, written.doc.snapshot)), keptCells);

  first.program.child.kill("SIGKILL");
  assert.deepEqual(await first.program.exited, { code: null, signal: "SIGKILL" });
  ageHeartbeat(join(recovery, written.name), 40_000);
  const locks = join(localData(session), "locks");
  for (const lock of readdirSync(locks)) ageHeartbeat(join(locks, lock), 40_000);

  // Run 2: nothing named on the command line; the dialog offers run 1's work.
  const second = await start([], /Marrowlace/);
  await restoreAll(second.id, written.name, "boot-recovery-dialog");
  await windowTitled(/^Rose — Marrowlace$/);
  const restored = await until("run 2's own snapshot", () => !existsSync(join(recovery, written.name)) && ownSnapshotSession([written.name]));
  assert.equal(restored.doc.path, chart);
  await dialogShot(second.id, "boot-recovery-restored", false);
  assert.deepEqual(fixtures("cells", join(recovery, restored.doc.snapshot)), keptCells);
  // The file on disk is untouched: the restored work waits to be saved.
  assert.notDeepEqual(fixtures("cells", chart), keptCells);
});
