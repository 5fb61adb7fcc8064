// View aids in the real program, on a corner-to-corner chart: "Show C2C
// diagonals" from the command palette draws a guide through every diagonal,
// the diagonal under the pointer is tinted along its whole length, the check
// box on the chart settings' Display tab turns them off again, and the rulers
// come up along the canvas, counting in inches once advanced mode offers
// their units; Actual size zooms to the cells' size in the work. The chart is read from window screenshots (saved in
// build/screenshots), the palette and panels from the accessibility tree.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  makeCharts,
  pixel,
  screenshot,
  until,
  withChartWindow,
  clickNode as click,
  shown,
} from "./boot-support.mjs";
import { bandAt, cellColours, inCell, middle, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 40;
const ROWS = 30;

let charts;

before(() => {
  charts = makeCharts(`Diagonals:${COLS}x${ROWS}:c2c`);
});

const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

/** Waits for the shown node that `match` picks, and answers it. */

/** Runs a command by typing its name into the command palette (Ctrl+K). */
async function fromPalette(session, id, typed, label) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("ctrl+k");
  await shown(session, "the command palette", (n) => /dialog/.test(n.role) && n.name === "Command palette");
  x("xdotool", ["type", "--delay", "60", typed]);
  await shown(session, label, (n) => /option|list item/.test(n.role) && n.name?.startsWith(label));
  keys("Return");
  await until(
    () => !accessibleNodes(session).some((n) => /dialog/.test(n.role) && n.name === "Command palette"),
    10000,
  );
}

/** A strip of the window as one text of its pixels' colours. */
const strip = (file, left, top, width, height) =>
  x("convert", [file, "-crop", `${width}x${height}+${left}+${top}`, "+repage", "-depth", "8", "txt:-"]).replace(
    /^#.*\n/,
    "",
  );

test("a C2C chart shows its diagonals from the command palette, tints the hovered diagonal, and shows rulers", async () => {
  await withChartWindow(charts.Diagonals, "Diagonals", async (session, id) => {
    const box = await settledChartBox(id, "boot-view-aids-plain", COLS, ROWS);
    // Without guides a cell is one colour: its band.
    assert.deepEqual(cellColours(screenshot(id, "boot-view-aids-plain"), box, 20, 15), [bandAt(20, 15)]);

    // Show C2C diagonals: a line crosses the middle of every cell.
    await fromPalette(session, id, "C2C diagonals", "Show C2C diagonals");
    const lined = await until(() => {
      const file = screenshot(id, "boot-view-aids-diagonals");
      return [
        [20, 15],
        [5, 25],
        [33, 4],
      ].every(([col, row]) => cellColours(file, box, col, row).length > 1)
        ? file
        : null;
    }, 10000);
    assert.ok(lined, "every cell shows its band and the guide through it");

    // The pointer over cell (10, 10) tints its diagonal (column + row = 20) along its length, and only that one.
    x("xdotool", ["mousemove", "--window", id, ...middle(box, 10, 10).map(String)]);
    const tinted = await until(() => {
      const file = screenshot(id, "boot-view-aids-hover");
      return pixel(file, ...inCell(box, 14, 6)) !== bandAt(14, 6) ? file : null;
    }, 10000);
    assert.ok(tinted, "a cell far along the hovered diagonal is tinted");
    for (const [col, row] of [
      [2, 18],
      [18, 2],
    ])
      assert.notEqual(
        pixel(tinted, ...inCell(box, col, row)),
        bandAt(col, row),
        `cell ${col},${row} on the diagonal is tinted`,
      );
    for (const [col, row] of [
      [14, 7],
      [15, 6],
    ])
      assert.equal(pixel(tinted, ...inCell(box, col, row)), bandAt(col, row), `cell ${col},${row} beside it is not`);

    // The chart settings' Display tab holds the guides' switch (shown for C2C charts); it turns them off again.
    click(
      id,
      await shown(session, "the chart row", (n) => /button/.test(n.role) && n.name?.startsWith("Chart settings: ")),
    );
    click(
      id,
      await shown(session, "the chart settings' Display tab", (n) => n.role === "page tab" && n.name === "Display"),
    );
    click(
      id,
      await shown(
        session,
        "the C2C diagonals switch",
        (n) => /check box|toggle button/.test(n.role) && n.name === "C2C diagonals",
      ),
    );
    const settled = await settledChartBox(id, "boot-view-aids-settings", COLS, ROWS);
    const plainAgain = await until(() => {
      const file = screenshot(id, "boot-view-aids-guides-off");
      return cellColours(file, settled, 20, 15).length === 1 ? file : null;
    }, 10000);
    assert.ok(plainAgain, "without guides the cell is one colour again");

    // Rulers: the band above the chart changes as the top ruler is drawn there.
    const above = (file) =>
      strip(
        file,
        Math.round(settled.left),
        Math.max(0, Math.round(settled.top) - 30),
        Math.round(settled.right - settled.left),
        28,
      );
    const bare = above(plainAgain);
    await fromPalette(session, id, "Rulers", "Rulers");
    const ruled = await until(() => {
      const file = screenshot(id, "boot-view-aids-rulers");
      return above(file) !== bare ? file : null;
    }, 10000);
    assert.ok(ruled, "the rulers show above the chart");

    // Advanced mode offers the rulers' units on the Display tab; in inches the top ruler is numbered anew.
    click(id, await shown(session, "the Advanced mode", (n) => n.role === "radio button" && n.name === "Advanced"));
    const isInches = (n) => n.role === "radio button" && n.name === "Inches" && n.box?.[2] > 0;
    if (!(await until(() => accessibleNodes(session).find(isInches), 3000))) {
      click(
        id,
        await shown(session, "the chart row", (n) => /button/.test(n.role) && n.name?.startsWith("Chart settings: ")),
      );
      click(
        id,
        await shown(session, "the chart settings' Display tab", (n) => n.role === "page tab" && n.name === "Display"),
      );
    }
    // The units sit at the foot of the Display tab: scroll the side panel down to them.
    const tab = await shown(
      session,
      "the chart settings' Display tab",
      (n) => n.role === "page tab" && n.name === "Display",
    );
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      String(Math.round(tab.box[0] + tab.box[2] / 2)),
      String(Math.round(tab.box[1] + 80)),
      "click",
      "--repeat",
      "8",
      "--delay",
      "60",
      "5",
    ]);
    click(id, await shown(session, "the rulers' Inches", isInches));
    // The whole top ruler, from well above the chart down to its top edge, by the signature of its pixels.
    const rulerBox = `${Math.round(settled.right - settled.left)}x48+${Math.round(settled.left)}+${Math.max(0, Math.round(settled.top) - 50)}`;
    const ruler = (file) => x("convert", [file, "-crop", rulerBox, "+repage", "-format", "%#", "info:"]);
    const inches = await until(() => {
      const file = screenshot(id, "boot-view-aids-ruler-inches");
      return ruler(file) !== ruler(ruled) ? file : null;
    }, 10000);
    assert.ok(inches, "the rulers count in inches");

    // Actual size from the command palette: the chart takes the zoom of its cells' size in the work.
    const zoomLevel = () => accessibleNodes(session).find((n) => n.role === "slider" && n.name === "Zoom level")?.value;
    const fitted = zoomLevel();
    await fromPalette(session, id, "Actual size", "Actual size");
    const actual = await until(() => {
      const level = zoomLevel();
      return level !== undefined && level !== fitted ? level : null;
    }, 10000);
    assert.ok(actual, `the zoom leaves ${fitted} for actual size`);
    screenshot(id, "boot-view-aids-actual-size");
  });
});
