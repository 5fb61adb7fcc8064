// Time-lapse recording in the real program: strokes drawn on a chart and
// saved with Ctrl+S reach the file's `timelapse/journal.json`, which replays
// to the saved cells, and recording goes on after the chart is opened again;
// with `timelapseRecording` off in the settings file a saved chart gets no
// journal. Files are read with unzip and the document core's reader.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PATIENCE, startSession, x } from "./support/program.mjs";
import { configFolder, makeCharts, place, windowTitled } from "./boot-support.mjs";
import { drawStroke, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 40;
const ROWS = 30;
const UI = join(import.meta.dirname, "..");
const scratch = mkdtempSync(join(tmpdir(), "vq-timelapse-"));

let charts;

before(() => {
  charts = makeCharts(`Journal:${COLS}x${ROWS}`, `Unrecorded:${COLS}x${ROWS}`);
});

const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** What the chart file holds: its journal's step kinds (null without one), whether it replays to the cells, a digest of the cells. */
function readChart(file) {
  // One copy for both readers, so a save landing in between cannot mix two versions.
  const copy = join(scratch, "chart.marrowlace");
  copyFileSync(file, copy);
  const unzipped = spawnSync("unzip", ["-p", copy, "timelapse/journal.json"]);
  const args = ["tsx", "e2e/timelapse-read.ts", copy];
  if (unzipped.status === 0 && unzipped.stdout.length > 0) {
    const journal = join(scratch, "journal.json");
    writeFileSync(journal, unzipped.stdout);
    args.push(journal);
  }
  const read = spawnSync("npx", args, { cwd: UI, encoding: "utf8" });
  if (read.status !== 0) throw new Error(`reading ${file} failed: ${read.stderr}`);
  return JSON.parse(read.stdout);
}

/**
 * Waits until the file's cells differ from `before` (the save has landed),
 * then answers what it holds. `save` is asked again every 10 s: on a loaded
 * machine a save can come before the stroke's cells are in the chart, and
 * saves the chart as it was.
 */
async function savedOver(file, before, save, ms = 30000) {
  const end = Date.now() + ms * PATIENCE;
  let again = Date.now() + 10000;
  for (;;) {
    const now = readChart(file);
    if (now.cells !== before.cells) return now;
    if (Date.now() > end) throw new Error(`${file} was not saved: ${JSON.stringify(now)}`);
    if (Date.now() > again) {
      save();
      again = Date.now() + 10000;
    }
    await pause(200);
  }
}

/**
 * Opens the chart in a program of a session of its own (a stopped program's
 * lease would leave the file read-only to the next), draws a stroke along
 * `row` in colour `band` and saves; answers the file as saved.
 */
async function drawAndSave(file, title, row, band, settings = null) {
  const before = readChart(file);
  const session = await startSession();
  if (settings) place(configFolder(session), "settings.json", JSON.stringify(settings));
  let program;
  try {
    program = session.launch([file]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(new RegExp(`^${title} — Marrowlace$`));
    await program.waitFor(/\[shell\] chart painted/);
    const box = await settledChartBox(id, `boot-timelapse-${title}-row${row}`, COLS, ROWS);
    x("xdotool", ["windowfocus", "--sync", id]);
    keys(String(band));
    // A straight stroke: whatever motion the display merges, the cells between its ends are painted.
    drawStroke(id, box, [
      [3, row],
      [20, row],
    ]);
    const save = () => keys("ctrl+s");
    save();
    return await savedOver(file, before, save);
  } finally {
    await program?.stop();
    session.close();
  }
}

test("strokes saved with Ctrl+S reach the file's journal, which replays to the saved cells, also after reopening", async () => {
  const first = await drawAndSave(charts.Journal, "Journal", 2, 4);
  // The chart had colour: what it held arrives as a reveal before the stroke.
  assert.deepEqual(first.kinds?.slice(0, 1), ["reveal"]);
  assert.ok(first.kinds.includes("cells"), JSON.stringify(first));
  assert.equal(first.replays, true);

  const second = await drawAndSave(charts.Journal, "Journal", 6, 3);
  assert.deepEqual(second.kinds.slice(0, first.kinds.length), first.kinds);
  assert.ok(second.kinds.length > first.kinds.length, JSON.stringify(second));
  assert.equal(second.replays, true);
});

test("with timelapseRecording off in the settings file a saved chart gets no journal", async () => {
  const saved = await drawAndSave(charts.Unrecorded, "Unrecorded", 2, 4, { timelapseRecording: false });
  assert.equal(saved.kinds, null);
});
