// The object library in the real program (advanced mode): an area of the
// Source chart selected and saved from the Library panel as "Motif"; in the
// Target chart, which lacks its black, the motif is used from the panel: its
// colour comes in one step and "Place it" stamps it; the Sawtooth border in
// black frames the chart and Undo takes it away. Started again, the library
// still lists the motif and library.json holds it. Screenshots go to
// build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  clickNode as click,
  configFolder,
  keys,
  makeCharts,
  place,
  screenshot,
  shown,
  until,
  windowTitled,
  isButton,
} from "./boot-support.mjs";
import { BANDS, cellsShow, middle, settledChartBox } from "./boot-chart-cells.mjs";
import { typeText } from "./boot-text-flow.mjs";
import { focusField, fromPalette } from "./boot-library-flow.mjs";

const COLS = 30;
const ROWS = 20;
const INK = "#000000";
let charts;

before(() => {
  charts = makeCharts(`Target:${COLS}x${ROWS}:two`, `Source:${COLS}x${ROWS}:lines`, `Later:${COLS}x${ROWS}:two`);
});

/** The Target chart's own colour at a cell: its bands take turns between the first two colours. */
const targetBandAt = (col, row) => BANDS[Math.floor((row + col) / 8) % 2];

function drag(id, box, from, to) {
  x("xdotool", ["mousemove", "--window", id, ...middle(box, ...from).map(String), "sleep", "0.2", "mousedown", "1"]);
  x("xdotool", ["mousemove", "--window", id, ...middle(box, ...to).map(String), "sleep", "0.2", "mouseup", "1"]);
}

function clickCell(id, box, cell) {
  x("xdotool", ["mousemove", "--window", id, ...middle(box, ...cell).map(String), "sleep", "0.2", "click", "1"]);
}

const libraryFile = (session) => join(configFolder(session), "library.json");
const savedNames = (session) => {
  try {
    return JSON.parse(readFileSync(libraryFile(session), "utf8")).items.map((i) => i.name);
  } catch {
    return null;
  }
};

test("a selection saved as Motif is used in another chart, a Sawtooth border is placed and undone, and the motif stays after a restart", async () => {
  const session = await accessibleSession();
  let program;
  try {
    place(configFolder(session), "settings.json", JSON.stringify({ mode: { value: "advanced", touched: true } }));
    program = session.launch([charts.Target, charts.Source]);
    const id = await chartWindow(program, "Source", [1100, 720]);
    const source = await settledChartBox(id, "boot-library-source", COLS, ROWS);

    // Columns and rows 3 to 7: two bands and the black frame's corner.
    click(id, await shown(session, "the rail's Select", (n) => isButton(n) && n.name === "Select"));
    drag(id, source, [3, 3], [7, 7]);
    await fromPalette(session, id, "Library");
    await focusField(
      session,
      id,
      "the save field",
      (n) => /text|entry/.test(n.role) && n.name?.startsWith("Save selection"),
    );
    typeText("Motif");
    screenshot(id, "boot-library-save");
    // Enter saves, as the panel's Save button does (the tab bar has a Save of its own).
    keys("Return");
    assert.deepEqual(await until(() => savedNames(session)), ["Motif"]);
    await shown(session, "the motif's card", (n) => isButton(n) && n.name === "Delete – Motif");
    screenshot(id, "boot-library-saved");

    // The Target chart lacks the black: using the motif adds it in one step, then "Place it".
    click(id, await shown(session, "the target's tab", (n) => /tab/.test(n.role) && n.name?.startsWith("Target")));
    await windowTitled(/^Target — Marrowlace$/, 10000);
    const target = await settledChartBox(id, "boot-library-target", COLS, ROWS);
    click(id, await shown(session, "the rail's Select", (n) => isButton(n) && n.name === "Select"));
    clickCell(id, target, [2, 2]);
    await fromPalette(session, id, "Library");
    await focusField(
      session,
      id,
      "the search field",
      (n) => /text|entry/.test(n.role) && n.name === "Search the library",
    );
    typeText("motif");
    click(id, await shown(session, "the Motif card", (n) => isButton(n) && n.name?.startsWith("Motif Motifs")));
    await shown(session, "the motif's draft", (n) => isButton(n) && n.name === "Place it");
    screenshot(id, "boot-library-motif-draft");
    click(id, await shown(session, "Place it", (n) => isButton(n) && n.name === "Place it"));
    // The frame's corner lies at column and row 2 of the motif, placed at (2, 2).
    assert.deepEqual(
      await cellsShow(id, "boot-library-motif-placed", target, [
        [4, 4, INK],
        [5, 4, INK],
        [4, 6, INK],
        [8, 8, targetBandAt(8, 8)],
      ]),
      [],
    );
    await fromPalette(session, id, "History");
    await shown(session, "the motif in the history", (n) => (n.name ?? n.text ?? "").includes("Added a motif"));
    await shown(session, "the colours in the history", (n) =>
      (n.name ?? n.text ?? "").includes("Added the colors “Motif” needs"),
    );
    screenshot(id, "boot-library-history");

    // Sawtooth around the chart, in black, then Undo.
    click(id, await shown(session, "the black swatch", (n) => isButton(n) && n.name?.startsWith("Ink,")));
    await fromPalette(session, id, "Library");
    click(id, await shown(session, "the Borders choice", (n) => /radio/.test(n.role) && n.name === "Borders"));
    await focusField(
      session,
      id,
      "the search field",
      (n) => /text|entry/.test(n.role) && n.name === "Search the library",
    );
    keys("ctrl+a");
    typeText("saw");
    click(id, await shown(session, "the Sawtooth card", (n) => isButton(n) && n.name?.startsWith("Sawtooth")));
    await shown(session, "the border panel on Sawtooth", (n) => /combo/.test(n.role) && n.name === "Pattern Sawtooth");
    screenshot(id, "boot-library-border-draft");
    click(id, await shown(session, "Place it", (n) => isButton(n) && n.name === "Place it"));
    assert.deepEqual(
      await cellsShow(id, "boot-library-border", target, [
        [1, 1, INK],
        [28, 18, INK],
        [6, 1, targetBandAt(6, 1)],
      ]),
      [],
    );
    keys("ctrl+z");
    assert.deepEqual(
      await cellsShow(id, "boot-library-border-undone", target, [
        [1, 1, targetBandAt(1, 1)],
        [28, 18, targetBandAt(28, 18)],
        [4, 4, INK],
      ]),
      [],
    );
    await program.stop();
    program = undefined;

    // Started again on a chart the stopped program did not hold: the motif is still in the library.
    program = session.launch([charts.Later]);
    const again = await chartWindow(program, "Later", [1100, 720]);
    await fromPalette(session, again, "Library");
    await shown(session, "the motif after a restart", (n) => isButton(n) && n.name === "Delete – Motif");
    assert.ok(
      accessibleNodes(session).some((n) => `${n.name ?? ""} ${n.text ?? ""}`.includes("Included with Marrowlace")),
    );
    screenshot(again, "boot-library-restarted");
  } finally {
    await program?.stop();
    session.close();
  }
});
