// Painting in the real program: a chart opened at launch shows in the chart
// editor; xdotool's mouse draws a stroke, the fill tool fills a band, and
// Ctrl+Z and Ctrl+Shift+Z take them back and bring them again; once the
// window is left alone, the page process's full collection leaves the chart
// and its history as they were. What is on the screen is read from window
// screenshots (saved in build/screenshots).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { startSession, x } from "./support/program.mjs";
import { makeCharts, windowTitled } from "./boot-support.mjs";
import { BANDS, bandAt, cellsShow, drawStroke, middle, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 40;
const ROWS = 30;

let charts;

before(() => {
  charts = makeCharts(`Stroke:${COLS}x${ROWS}`);
});

const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

test("the mouse draws a stroke and fills a band; Undo and Redo take them back and bring them again", async () => {
  const session = await startSession();
  let program;
  try {
    program = session.launch([charts.Stroke]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Stroke — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    const box = await settledChartBox(id, "boot-stroke-opened", COLS, ROWS);
    assert.ok(box.cell > 8, `the chart is drawn with cells large enough to aim at: ${JSON.stringify(box)}`);
    x("xdotool", ["windowfocus", "--sync", id]);

    // Band 4 as the current colour, then a stroke along row 2 from column 2 to 31.
    keys("4");
    const row = 2;
    const stroke = Array.from({ length: 30 }, (_, i) => 2 + i);
    drawStroke(
      id,
      box,
      stroke.map((col) => [col, row]),
    );
    const drawn = stroke.map((col) => [col, row, BANDS[3]]);
    assert.deepEqual(await cellsShow(id, "boot-stroke-drawn", box, drawn), []);
    const untouched = [
      [2, 3, bandAt(2, 3)],
      [1, 2, bandAt(1, 2)],
    ];
    assert.deepEqual(await cellsShow(id, "boot-stroke-drawn", box, untouched), []);

    // The fill tool fills the first band (cells with row + col below 8) from its corner.
    keys("f");
    x("xdotool", ["mousemove", "--window", id, ...middle(box, 0, 5).map(String), "click", "1"]);
    const band = [
      [0, 0, BANDS[3]],
      [5, 0, BANDS[3]],
      [0, 7, BANDS[3]],
      [3, 4, BANDS[3]],
      [8, 0, bandAt(8, 0)],
    ];
    assert.deepEqual(await cellsShow(id, "boot-stroke-filled", box, band), []);

    keys("ctrl+z");
    assert.deepEqual(
      await cellsShow(id, "boot-stroke-fill-undone", box, [
        [0, 7, BANDS[0]],
        [3, 4, BANDS[0]],
        [5, 2, BANDS[3]],
      ]),
      [],
    );
    keys("ctrl+z");
    assert.deepEqual(
      await cellsShow(id, "boot-stroke-undone", box, [
        [5, 2, BANDS[0]],
        [12, 2, bandAt(12, 2)],
        [0, 7, BANDS[0]],
      ]),
      [],
    );
    const fromRedo = program.lines.length;
    keys("ctrl+shift+z", "ctrl+shift+z");
    const redone = [...drawn, [0, 7, BANDS[3]]];
    assert.deepEqual(await cellsShow(id, "boot-stroke-redone", box, redone), []);

    // Left alone, the window has the page process collect its script heap in full; the chart and its history are as they were.
    await program.waitFor(/idle collection done/, fromRedo, 60_000);
    assert.deepEqual(await cellsShow(id, "boot-stroke-collected", box, redone), []);
    keys("ctrl+z");
    assert.deepEqual(await cellsShow(id, "boot-stroke-collected-undone", box, [[0, 7, BANDS[0]], ...drawn]), []);
  } finally {
    await program?.stop();
    session.close();
  }
});
