// Written instructions and Track progress in the real program: a
// corner-to-corner chart shows its diagonals as written rows from the View
// menu, a new start corner chosen in the panel's settings rewrites them (and
// Ctrl+Z puts them back), Track progress marks three of them done, a tap on
// the locked chart changes no cell and tells why, and the chart closed and
// opened again comes back with its three diagonals done (kept in
// progress.json); a column added then resets the tracking with the reason,
// and undoing it brings the three diagonals back. The
// panels are read from the accessibility tree, the chart from window
// screenshots (saved in build/screenshots).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  clickNode as click,
  fromViewMenu,
  keys,
  makeCharts,
  pixel,
  screenshot,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { BANDS, bandAt, inCell, settledChartBox, middle } from "./boot-chart-cells.mjs";

const COLS = 12;
const ROWS = 10;
const DIAGONALS = COLS + ROWS - 1;
const LOCKED = "Track progress is on — leave it to edit";

let charts;

before(() => {
  charts = makeCharts(`Tiles:${COLS}x${ROWS}:c2c`);
});

const find = (session, check) => accessibleNodes(session).find(check);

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
  until(
    () =>
      find(
        session,
        (n) =>
          n.name === text ||
          (n.text ?? "").includes(text) ||
          (n.role === "progress bar" && n.value === Number(text.split(" · ")[1]?.replace("%", ""))),
      ),
    10000,
  );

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
    assert.match(
      written[0].name ?? written[0].text ?? "",
      /1/,
      `the first row is diagonal 1: ${JSON.stringify(written[0])}`,
    );
    click(id, written[2]);
    assert.ok(
      await until(
        () => find(session, (n) => n.role === "push button" && n.name === "Previous row" && n.box?.[2] > 0),
        5000,
      ),
      "the rows have their Previous and Next buttons",
    );
    screenshot(id, "boot-progress-instructions");

    // The settings area: another start corner rewrites the rows and the meta line; undo puts them back.
    const firstRow = () => {
      const nodes = accessibleNodes(session);
      const at = nodes.findIndex((n) => n.role === "list box" && n.name === "Rows");
      const row = at < 0 ? undefined : nodes.slice(at + 1).find((n) => n.role === "list item");
      return row ? `${row.name ?? ""} ${row.text ?? ""}` : null;
    };
    const rowBefore = firstRow();
    const metaShows = (corner) =>
      until(
        () =>
          find(session, (n) =>
            `${n.name ?? ""} ${n.text ?? ""}`.includes(`C2C · ${COLS} × ${ROWS} tiles · start ${corner} · US terms`),
          ),
        10000,
      );
    assert.ok(await metaShows("bottom right"), "the meta line names the start corner");
    const change = await until(
      () => find(session, (n) => /button/.test(n.role) && n.name === "Change" && n.box?.[2] > 0),
      10000,
    );
    assert.ok(change, "the panel offers Change");
    click(id, change);
    const topLeft = await until(
      () => find(session, (n) => /radio/.test(n.role) && n.name === "top left" && n.box?.[2] > 0),
      10000,
    );
    assert.ok(topLeft, "the settings area offers the start corners");
    click(id, topLeft);
    assert.ok(await metaShows("top left"), "the meta line follows the new start corner");
    assert.ok(
      await until(() => (firstRow() !== rowBefore ? firstRow() : null), 10000),
      `the first row is written again from the new corner (was ${rowBefore})`,
    );
    screenshot(id, "boot-progress-start-corner");
    keys("ctrl+z");
    assert.ok(await metaShows("bottom right"), "undo puts the start corner back");
    assert.ok(await until(() => (firstRow() === rowBefore ? rowBefore : null), 10000), "and the rows with it");
    const customize = await until(
      () => find(session, (n) => /button/.test(n.role) && n.name === "Customize…" && n.box?.[2] > 0),
      10000,
    );
    assert.ok(customize, "the settings area offers Customize…");
    click(id, customize);
    assert.ok(
      await until(
        () => find(session, (n) => `${n.name ?? ""} ${n.text ?? ""}`.includes("Formats change the wording only.")),
        10000,
      ),
      "the Customize format sheet opens",
    );
    screenshot(id, "boot-progress-format-sheet");
    click(
      id,
      await until(() => find(session, (n) => /button/.test(n.role) && n.name === "Done" && n.box?.[2] > 0), 10000),
    );
    click(
      id,
      await until(() => find(session, (n) => /button/.test(n.role) && n.name === "Change" && n.box?.[2] > 0), 10000),
    );

    await fromViewMenu(session, id, "Track progress");
    assert.ok(await rowsShown(session, "Track progress", DIAGONALS), "the progress panel lists the diagonals");
    // The chart moved over to make room for the panel: measure it again.
    const box = await settledChartBox(id, "boot-progress-tracking", COLS, ROWS);
    assert.ok(await readout(session, `1 of ${DIAGONALS} · 0%`), "the meter starts at the first diagonal");
    for (let i = 1; i <= 3; i++) {
      const next = await until(
        () => find(session, (n) => n.role === "push button" && n.name === "Next diagonal"),
        10000,
      );
      assert.ok(next, "the panel offers Next diagonal");
      click(id, next);
      assert.ok(
        await readout(session, `${i + 1} of ${DIAGONALS} · ${Math.round((i * 100) / DIAGONALS)}%`),
        `diagonal ${i} is marked done`,
      );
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

    const marks = () =>
      JSON.stringify(
        progressFiles(session.home)
          .flatMap((file) => JSON.parse(readFileSync(file, "utf8")))
          .map((e) => [e.unit, e.total, e.done]),
      );
    const expected = JSON.stringify([["diagonals", DIAGONALS, [0, 1, 2]]]);
    assert.equal(
      (await until(() => (marks() === expected ? expected : null), 5000)) ?? marks(),
      expected,
      "progress.json holds the three diagonals",
    );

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
    assert.ok(
      await rowsShown(session, "Track progress", DIAGONALS),
      "the reopened chart's progress panel lists the diagonals",
    );
    assert.ok(
      await readout(session, `4 of ${DIAGONALS} · ${Math.round(300 / DIAGONALS)}%`),
      "three diagonals are still done",
    );
    screenshot(id, "boot-progress-reopened");

    // Leave tracking and add a column: C2C diagonals cannot be matched across it, so the tracking is reset with the reason; undo brings it back.
    await fromViewMenu(session, id, "Track progress");
    const open = await settledChartBox(id, "boot-progress-untracked", COLS, ROWS);
    x("xdotool", ["mousemove", "--window", id, ...middle(open, 3, 3).map(String), "click", "3"]);
    const addColumn = await until(
      () => find(session, (n) => /menu ?item/.test(n.role) && n.name === "Add Column Left of This"),
      10000,
    );
    assert.ok(addColumn, "the cell menu offers Add Column Left of This");
    click(id, addColumn);
    const insert = await until(
      () => find(session, (n) => /button/.test(n.role) && n.name === "Insert" && n.box?.[2] > 0),
      10000,
    );
    assert.ok(insert, "the insert dialog asks how many");
    click(id, insert);
    const RESET = "Tracking was reset because these chart changes cannot be matched to your worked rows.";
    assert.ok(
      await until(() => find(session, (n) => `${n.name ?? ""} ${n.text ?? ""}`.includes(RESET)), 10000),
      "the reset is explained",
    );
    const cleared = JSON.stringify([]);
    assert.equal(
      (await until(() => (marks() === cleared ? cleared : null), 5000)) ?? marks(),
      cleared,
      "progress.json no longer holds the chart",
    );
    screenshot(id, "boot-progress-reset");
    keys("ctrl+z");
    assert.equal(
      (await until(() => (marks() === expected ? expected : null), 5000)) ?? marks(),
      expected,
      "undo brings the three diagonals back",
    );
  } finally {
    await program?.stop();
    session.close();
  }
});
