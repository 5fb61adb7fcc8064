// Closing the window with two charts holding unsaved work: one question
// ("Save 2 charts?") covers both. Cancel keeps the program and both charts
// as they were; Save all writes both files and ends the program; Don't save
// ends it and leaves no recovery files behind. The charts are changed by
// painting on them in the editor; the question is answered with keys, as
// the dialog opens with the focus on "Save all".
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { startSession, x } from "./support/program.mjs";
import {
  askToClose,
  localData,
  logLines,
  makeCharts,
  pixel,
  screenshot,
  shotWhen,
  until,
  windowTitled,
} from "./boot-support.mjs";

/** Drags across the chart with the editor's drawing tool. */
function paintAcross(id) {
  x("xdotool", [
    "mousemove",
    "--window",
    id,
    "500",
    "300",
    "mousedown",
    "1",
    "mousemove",
    "--window",
    id,
    "700",
    "500",
    "mouseup",
    "1",
  ]);
}

/** The two chart files as they are on disk: their bytes and modification times. */
const onDisk = (charts) =>
  Object.values(charts).map((file) => ({ bytes: readFileSync(file), changed: statSync(file).mtimeMs }));

const choices = (session) => logLines(session).filter((l) => l.includes(" chart.unsaved.choice "));

/** Opens Autumn and Harbour and paints on both, Autumn last. */
async function twoUnsavedCharts(t) {
  const charts = makeCharts("Autumn:60x40", "Harbour:80x50");
  const before = onDisk(charts);
  const session = await startSession();
  const program = session.launch([charts.Autumn, charts.Harbour]);
  t.after(async () => {
    await program.stop();
    session.close();
  });
  await program.waitFor(/\[shell\] chart painted/);
  const { id } = await windowTitled(/^Harbour — Marrowlace$/);
  paintAcross(id);
  x("xdotool", ["mousemove", "--window", id, "45", "50", "click", "1"]); // the first tab
  await windowTitled(/^Autumn — Marrowlace$/);
  await program.waitFor(/\[shell\] chart painted/, program.lines.findIndex((l) => l.includes("chart painted")) + 1);
  paintAcross(id);
  return { charts, before, session, program, id };
}

/**
 * Asks the window to close and waits for the question: the backdrop dims
 * the window's corner. Answers the screenshot and the undimmed colour.
 */
async function askAndWait({ program, id }, shot) {
  const undimmed = pixel(screenshot(id, shot), 8, 8);
  const held = program.lines.filter((l) => l.includes("close request held by the page")).length;
  askToClose(id);
  await until(() => program.lines.filter((l) => l.includes("close request held by the page")).length > held);
  const { file, colour } = await shotWhen(id, shot, [8, 8], (c) => c !== undimmed);
  assert.notEqual(colour, undimmed, `no question drawn (see ${file})`);
  x("xdotool", ["windowfocus", "--sync", id]);
  return undimmed;
}

test("closing with two unsaved charts asks once; Cancel keeps both, Save all writes both and ends the program", async (t) => {
  const run = await twoUnsavedCharts(t);
  const { session, program, id, charts, before } = run;

  const undimmed = await askAndWait(run, "boot-quit-asked");
  x("xdotool", ["key", "Escape"]); // Cancel
  const choice = await until(() => choices(session)[0]);
  assert.match(choice ?? "", /choice="cancel" count=2/);
  const { file } = await shotWhen(id, "boot-quit-cancelled", [8, 8], (c) => c === undimmed);
  assert.equal(pixel(file, 8, 8), undimmed, `the question stayed (see ${file})`);
  assert.equal(choices(session).length, 1);
  assert.equal(program.child.exitCode, null);
  assert.equal((await windowTitled(/^Autumn — Marrowlace$/)).id, id);
  assert.deepEqual(onDisk(charts), before);

  await askAndWait(run, "boot-quit-save-all");
  x("xdotool", ["key", "Return"]); // Save all
  assert.deepEqual(await program.exited, { code: 0, signal: null });
  assert.match(choices(session)[1] ?? "", /choice="save" count=2/);
  onDisk(charts).forEach((now, at) => {
    assert.notDeepEqual(now.bytes, before[at].bytes, `${Object.keys(charts)[at]} not written`);
    assert.ok(now.changed > before[at].changed);
  });
});

test("Don't save ends the program, leaving the files as they were and no recovery files", async (t) => {
  const run = await twoUnsavedCharts(t);
  const { session, program, charts, before } = run;
  const recovery = join(localData(session), "recovery");
  // Only the charts' snapshots: the session record and the thumbnails beside the snapshots come and go on their own schedule.
  const snapshots = () => readdirSync(recovery).filter((name) => name.endsWith(".marrowlace"));
  assert.ok(await until(() => snapshots().length === 2), `no snapshots of the two charts: ${readdirSync(recovery)}`);

  await askAndWait(run, "boot-quit-dont-save");
  x("xdotool", ["key", "shift+Tab", "shift+Tab", "Return"]); // from Save all past Cancel to Don't save
  assert.deepEqual(await program.exited, { code: 0, signal: null });
  assert.match(choices(session)[0] ?? "", /choice="discard" count=2/);
  assert.deepEqual(readdirSync(recovery), []);
  assert.deepEqual(onDisk(charts), before);
});
