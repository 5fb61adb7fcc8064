// The menus in the real program, from the keyboard: a chart opened at launch
// gets a stroke, File > Save as writes a copy through the system's save
// dialog, File > Close tab closes it, and File > Open recent brings the copy
// back with the same cells. What is on the screen is read from window
// screenshots (saved in build/screenshots).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { spawnSync } from "node:child_process";
import { PATIENCE, startSession, x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  keys,
  makeCharts,
  painted,
  pause,
  screenshot,
  until as untilFound,
  windowTitled,
} from "./boot-support.mjs";
import { BANDS, bandAt, cellsShow, drawStroke, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 40;
const ROWS = 30;

let charts;

before(() => {
  charts = makeCharts(`Roses:${COLS}x${ROWS}`);
});

/** A visible window whose title matches, of any program (the save dialog is the system's). */
async function dialogTitled(pattern, ms = 15000) {
  const end = Date.now() + ms * PATIENCE;
  for (;;) {
    const ids = spawnSync("xdotool", ["search", "--onlyvisible", "--name", pattern], { encoding: "utf8" })
      .stdout.trim()
      .split("\n")
      .filter(Boolean);
    if (ids.length > 0) return ids[0];
    if (Date.now() > end) throw new Error(`no window titled ${pattern} within ${ms} ms`);
    await pause(100);
  }
}

async function until(check, what, ms = 15000) {
  const end = Date.now() + ms * PATIENCE;
  while (!check()) {
    if (Date.now() > end) throw new Error(`${what} did not happen within ${ms} ms`);
    await pause(100);
  }
}

test("draw, Save as from the File menu, Close tab, Open recent: the copy comes back with the same cells", async () => {
  const session = await startSession();
  let program;
  try {
    program = session.launch([charts.Roses]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    let { id } = await windowTitled(/^Roses — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    const box = await settledChartBox(id, "boot-menus-opened", COLS, ROWS);
    x("xdotool", ["windowfocus", "--sync", id]);

    // Band 4 along row 2, columns 2 to 21; the pointer rests before it is released.
    keys("4");
    const row = 2;
    const stroke = Array.from({ length: 20 }, (_, i) => 2 + i);
    drawStroke(
      id,
      box,
      stroke.map((col) => [col, row]),
    );
    const drawn = [
      ...stroke.map((col) => [col, row, BANDS[3]]),
      [1, row, bandAt(1, row)],
      [2, row + 1, bandAt(2, row + 1)],
    ];
    assert.deepEqual(await cellsShow(id, "boot-menus-drawn", box, drawn), []);

    // File > Save as… ("a" is its only mnemonic in the File menu, so it runs at once).
    keys("alt+f");
    await painted(id);
    screenshot(id, "boot-menus-file-menu");
    keys("a");
    const dialog = await dialogTitled("^Save a copy as$");
    const copy = join(dirname(charts.Roses), "Roses copy.marrowlace");
    x("xdotool", ["windowfocus", "--sync", dialog]);
    keys("ctrl+a");
    x("xdotool", ["type", "--delay", "30", copy]);
    keys("Return");
    ({ id } = await windowTitled(/^Roses copy — Marrowlace$/));
    await until(() => existsSync(copy), "the copy's file");

    // File > Close tab ("c"), then File > Open recent ("r" opens the submenu on its first chart, the copy).
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("alt+f", "c");
    ({ id } = await windowTitled(/^(?!Roses copy)/));
    const reopenedFrom = program.lines.length;
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("alt+f", "r");
    await painted(id);
    screenshot(id, "boot-menus-open-recent");
    keys("Return");
    ({ id } = await windowTitled(/^Roses copy — Marrowlace$/));
    await program.waitFor(/\[shell\] chart painted/, reopenedFrom);
    const again = await settledChartBox(id, "boot-menus-reopened", COLS, ROWS);
    assert.deepEqual(await cellsShow(id, "boot-menus-reopened", again, drawn), []);
  } finally {
    await program?.stop();
    session.close();
  }
});

test("at 1280 × 800 the whole File menu is in the window, down to Settings… and Exit", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Roses]);
    const id = await chartWindow(program, "Roses", [1280, 800]);
    keys("alt+f");
    const shown = await untilFound(() => {
      const nodes = accessibleNodes(session);
      const menu = nodes.find((n) => n.role === "menu" && /File/.test(n.name ?? "") && n.box?.[1] >= 0);
      const entry = (name) => nodes.find((n) => /menu item/.test(n.role) && n.name?.startsWith(name));
      const [settings, exit] = [entry("Settings…"), entry("Exit")];
      return menu && settings && exit ? { menu, settings, exit } : null;
    });
    assert.ok(shown, "the File menu is open with Settings… and Exit");
    await painted(id);
    screenshot(id, "boot-menus-file-menu-1280x800");
    const bottom = (node) => node.box[1] + node.box[3];
    const { menu, settings, exit } = shown;
    assert.ok(bottom(menu) <= 800, `the menu ends inside the window: ${JSON.stringify(menu.box)}`);
    for (const entry of [settings, exit])
      assert.ok(
        entry.box[1] >= menu.box[1] && bottom(entry) <= bottom(menu),
        `${entry.name} is shown without scrolling: ${JSON.stringify(entry.box)} in ${JSON.stringify(menu.box)}`,
      );
  } finally {
    await program?.stop();
    session.close();
  }
});
