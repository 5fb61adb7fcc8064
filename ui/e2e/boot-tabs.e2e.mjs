// The tab strip and status bar in the real program: charts named at launch
// show as tabs; a click on a tab activates its chart (the window title
// follows); a double-click renames the chart and its file on disk; each
// chart tab has its status bar. (The strip's keys are checked in chromium,
// tabs-status.e2e.mjs.)
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { startSession, x } from "./support/program.mjs";
import { askToClose, makeCharts, painted, pause, screenshot, until, windowTitled } from "./boot-support.mjs";

let charts;

before(() => {
  charts = makeCharts("Autumn:60x40", "Harbour:80x50");
});

const ACCENT = "#B23A26";

/**
 * Where the active tab is in a screenshot: the strip marks it with an
 * accent line along its bottom edge. Answers its left and right ends and
 * the height of its label's middle.
 */
function activeTab(file) {
  // Everything but the accent turned black: the trimmed box is the accent line.
  const box = x("convert", [
    file,
    "-crop",
    "640x160+0+0",
    "+repage",
    "-fill",
    "black",
    "+opaque",
    ACCENT,
    "-format",
    "%@",
    "info:",
  ]);
  const [, width, , left, top] = /^(\d+)x(\d+)\+(\d+)\+(\d+)$/.exec(box)?.map(Number) ?? [];
  assert.ok(width > 20, `an active tab is marked (${box})`);
  return { left, right: left + width, y: top - 16 };
}

const click = (id, [px, py], count = 1) => {
  x("xdotool", ["mousemove", "--window", id, String(px), String(py)]);
  x("xdotool", ["click", "--repeat", String(count), "--delay", "80", "1"]);
};
const keys = (...names) => x("xdotool", ["key", "--delay", "60", ...names]);
const type = (text) => x("xdotool", ["type", "--delay", "40", text]);

test("tabs switch by click, and a double-click renames the chart and its file", async () => {
  const session = await startSession();
  let program;
  try {
    program = session.launch([charts.Autumn, charts.Harbour]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Harbour — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    x("xdotool", ["windowfocus", "--sync", id]);
    await pause(500);
    // Harbour is active and the second tab: Autumn's tab is the one before it.
    const harbour = activeTab(screenshot(id, "boot-tabs-two-charts"));
    const autumnTab = [Math.round(harbour.left / 2), harbour.y];

    click(id, autumnTab);
    await windowTitled(/^Autumn — Marrowlace$/, 5000);

    // And back: a click on Harbour's tab, then a double-click on Autumn's.
    click(id, [Math.round((harbour.left + harbour.right) / 2), harbour.y]);
    await windowTitled(/^Harbour — Marrowlace$/, 5000);

    click(id, autumnTab, 2);
    await windowTitled(/^Autumn — Marrowlace$/, 5000);
    await painted(id);
    screenshot(id, "boot-tabs-renaming");
    type("Autumn leaves");
    keys("Return");
    await windowTitled(/^Autumn leaves — Marrowlace$/, 5000);
    const renamed = join(dirname(charts.Autumn), "Autumn leaves.marrowlace");
    for (let i = 0; i < 50 && !existsSync(renamed); i++) await pause(100);
    assert.ok(existsSync(renamed), "the file was renamed on disk");
    assert.ok(!existsSync(charts.Autumn));
    await painted(id);
    screenshot(id, "boot-tabs-renamed");

    // The new name is a change of the chart: saved, the window closes without a question.
    keys("ctrl+s");
    await until(() => {
      try {
        return JSON.parse(x("unzip", ["-p", renamed, "pattern.json"])).meta?.title === "Autumn leaves";
      } catch {
        return false;
      }
    });
    await painted(id);
    screenshot(id, "boot-tabs-saved");
    askToClose(id);
    const closed = await Promise.race([program.exited, pause(15000).then(() => "still running")]);
    assert.deepEqual(closed, { code: 0, signal: null });
  } finally {
    await program?.stop();
    session.close();
  }
});
