// Closing the window with two charts holding unsaved work: one question
// covers both, and Cancel keeps the program and both charts as they were.
// The charts are changed by painting on them in the editor.
import { test } from "node:test";
import assert from "node:assert/strict";
import { startSession, x } from "./support/program.mjs";
import { askToClose, logLines, makeCharts, screenshot, until, windowTitled } from "./boot-support.mjs";

/** Drags across the chart with the editor's drawing tool. */
function paintAcross(id) {
  x("xdotool", ["mousemove", "--window", id, "500", "300", "mousedown", "1", "mousemove", "--window", id, "700", "500", "mouseup", "1"]);
}

test("closing with two unsaved charts asks once; Cancel keeps the program and both charts", async (t) => {
  const charts = makeCharts("Autumn:60x40", "Harbour:80x50");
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

  askToClose(id);
  await program.waitFor(/close request held by the page/);
  x("xdotool", ["key", "--window", id, "Escape"]); // Cancel
  const choice = await until(() => logLines(session).find((l) => / chart\.unsaved\.choice /.test(l)));
  assert.match(choice ?? "", /choice="cancel" count=2/);
  assert.equal(logLines(session).filter((l) => l.includes(" chart.unsaved.choice ")).length, 1);
  assert.equal(program.child.exitCode, null);
  assert.equal((await windowTitled(/^Autumn — Marrowlace$/)).id, id);
  screenshot(id, "boot-quit-cancelled");
});
