// Written instructions and Track progress in the real program: a
// corner-to-corner chart shows its diagonals as written rows from the View
// menu, Track progress marks three of them done, a tap on the locked chart
// changes no cell and tells why, and the chart closed and opened again
// comes back with its three diagonals done (kept in progress.json). The
// panels are read from the accessibility tree, the chart from window
// screenshots (saved in build/screenshots).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleNodes, accessibleSession, makeCharts, pixel, screenshot, until, windowTitled } from "./boot-support.mjs";
import { BANDS, bandAt, inCell, settledChartBox, middle } from "./boot-chart-cells.mjs";

const COLS = 12;
const ROWS = 10;
const DIAGONALS = COLS + ROWS - 1;
const LOCKED = "Track progress is on — leave it to edit";

let charts;

before(() => {
  charts = makeCharts(`Tiles:${COLS}x${ROWS}:c2c`);
});

const keys = (...names) => x("xdotool", ["key", "--delay", "120", ...names]);

const find = (session, check) => accessibleNodes(session).find(check);

/** Clicks the middle of an accessible node's box. */
function click(id, node) {
  const [left, top, width, height] = node.box;
  x("xdotool", ["mousemove", "--window", id, String(Math.round(left + width / 2)), String(Math.round(top + height / 2)), "sleep", "0.2", "click", "1"]);
}

/** Opens the View menu and chooses the item whose name starts with `label`. */
async function fromViewMenu(session, id, label) {
  keys("alt+v");
  const item = await until(() => find(session, (n) => (n.role === "menu item" || n.role === "check menu item") && n.name?.startsWith(label) && n.box?.[2] > 0), 10000);
  assert.ok(item, `the View menu lists ${label}`);
  click(id, item);
}

/** The list box of a panel with its options, once it shows `count` of them. */
async function rowsShown(session, name, count) {
  return until(() => {
    const nodes = accessibleNodes(session);
    const at = nodes.findIndex((n) => n.role === "list box" && n.name === name);
    if (at < 0) return null;
    const options = nodes.slice(at + 1).filter((n) => n.depth === nodes[at].depth + 1 && n.role === "list item");
    return options.length === count ? options : null;
  }, 15000);
}

/** The progress meter once it reads `text` (its bar carries the reading beside its percentage). */
const readout = (session, text) =>
  until(() => find(session, (n) => n.name === text || (n.text ?? "").includes(text) || (n.role === "progress bar" && n.value === Number(text.split(" · ")[1]?.replace("%", "")))), 10000);

/** Every progress.json under the session's home. */
function progressFiles(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return progressFiles(path);
    return name === "progress.json" ? [path] : [];
  });
}

test("a C2C chart's written diagonals, three marked done under the tracking lock and kept when the chart is opened again", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Tiles]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    let { id } = await windowTitled(/^Tiles — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    await settledChartBox(id, "boot-progress-opened", COLS, ROWS);
    x("xdotool", ["windowfocus", "--sync", id]);

    await fromViewMenu(session, id, "Instructions");
    const written = await rowsShown(session, "Rows", DIAGONALS);
    assert.ok(written, "the instruction panel lists one written row per diagonal");
    assert.match(written[0].name ?? written[0].text ?? "", /1/, `the first row is diagonal 1: ${JSON.stringify(written[0])}`);
    click(id, written[2]);
    assert.ok(await until(() => find(session, (n) => n.role === "push button" && n.name === "Previous row" && n.box?.[2] > 0), 5000), "the rows have their Previous and Next buttons");
    screenshot(id, "boot-progress-instructions");

    await fromViewMenu(session, id, "Track progress");
    assert.ok(await rowsShown(session, "Track progress", DIAGONALS), "the progress panel lists the diagonals");
    // The chart moved over to make room for the panel: measure it again.
    const box = await settledChartBox(id, "boot-progress-tracking", COLS, ROWS);
    assert.ok(await readout(session, `1 of ${DIAGONALS} · 0%`), "the meter starts at the first diagonal");
    for (let i = 1; i <= 3; i++) {
      const next = await until(() => find(session, (n) => n.role === "push button" && n.name === "Next diagonal"), 10000);
      assert.ok(next, "the panel offers Next diagonal");
      click(id, next);
      assert.ok(await readout(session, `${i + 1} of ${DIAGONALS} · ${Math.round((i * 100) / DIAGONALS)}%`), `diagonal ${i} is marked done`);
    }
    screenshot(id, "boot-progress-three-done");

    // The chart is locked while tracking: a tap paints nothing and says why.
    const cell = [5, 5];
    const before = bandAt(...cell);
    keys("4");
    x("xdotool", ["mousemove", "--window", id, ...middle(box, ...cell).map(String), "click", "1"]);
    const notice = await until(() => find(session, (n) => n.name === LOCKED || (n.text ?? "").includes(LOCKED)), 10000);
    screenshot(id, "boot-progress-locked");
    assert.ok(notice, "the tracking lock's notice shows");
    // The tap moved the progress to the diagonal through the cell, which the canvas tints as the current one: the cell is not painted in band 4.
    const shown = pixel(screenshot(id, "boot-progress-locked"), ...inCell(box, ...cell));
    assert.notEqual(shown, BANDS[3], `the tapped cell is not painted: ${shown} (was ${before})`);

    const marks = () => JSON.stringify(progressFiles(session.home).flatMap((file) => JSON.parse(readFileSync(file, "utf8"))).map((e) => [e.unit, e.total, e.done]));
    const expected = JSON.stringify([["diagonals", DIAGONALS, [0, 1, 2]]]);
    assert.equal(await until(() => (marks() === expected ? expected : null), 5000) ?? marks(), expected, "progress.json holds the three diagonals");

    // Close the chart and open it again: the three diagonals are still done.
    keys("ctrl+w");
    ({ id } = await windowTitled(/^(?!Tiles)/));
    const reopenedFrom = program.lines.length;
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+shift+t");
    ({ id } = await windowTitled(/^Tiles — Marrowlace$/));
    await program.waitFor(/\[shell\] chart painted/, reopenedFrom);
    x("xdotool", ["windowfocus", "--sync", id]);
    await fromViewMenu(session, id, "Track progress");
    assert.ok(await rowsShown(session, "Track progress", DIAGONALS), "the reopened chart's progress panel lists the diagonals");
    assert.ok(await readout(session, `4 of ${DIAGONALS} · ${Math.round(300 / DIAGONALS)}%`), "three diagonals are still done");
    screenshot(id, "boot-progress-reopened");
  } finally {
    await program?.stop();
    session.close();
  }
});
