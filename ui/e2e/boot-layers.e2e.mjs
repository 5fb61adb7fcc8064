// Layers and the keyboard in the real program: a layer added from the
// layers panel takes a stroke, hides and shows it, drags below the
// background (which covers it) and Undo brings it back on top; then a row
// is painted with the keyboard alone, and Shift+F10 opens the cell's menu.
// A tracing photo chosen in the system's picture dialog lies over the chart
// until it is hidden. Buttons are found in the accessibility tree; the chart is read from
// window screenshots (saved in build/screenshots).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { x } from "./support/program.mjs";
import { answerOpenDialog } from "./boot-photo-flow.mjs";
import {
  makeCharts,
  pixel,
  screenshot,
  until,
  withChartWindow,
  clickNode as click,
  shown,
  isButton,
} from "./boot-support.mjs";
import { BANDS, bandAt, cellsShow, drawStroke, inCell, middle, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 40;
const ROWS = 30;

let charts;
let photo;

before(() => {
  charts = makeCharts(`Layers:${COLS}x${ROWS}`, `Traced:${COLS}x${ROWS}`);
  // A picture of the chart's shape, black on the left half and white on the right.
  photo = join(dirname(charts.Traced), "tracing.png");
  x("convert", ["-size", "200x300", "xc:black", "-size", "200x300", "xc:white", "+append", photo]);
});

const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

/** Waits for the shown node that `match` picks, and answers it. */

const centre = (node) => [Math.round(node.box[0] + node.box[2] / 2), Math.round(node.box[1] + node.box[3] / 2)];

/**
 * Opens the layers panel from its summary and the add menu of its one-line
 * form; answers the chart's box, found while that form shows (before the
 * list's thumbnails show the chart's colours beside the chart).
 */
async function openAddMenu(session, id, name) {
  click(id, await shown(session, "the layers summary", (n) => isButton(n) && n.name?.startsWith("Layers: 1 layer")));
  const add = await shown(session, "Add a layer", (n) => /button|combo box/.test(n.role) && n.name === "Add a layer");
  const box = await settledChartBox(id, name, COLS, ROWS);
  click(id, add);
  return box;
}

test("a new layer takes a stroke, hides, drags below the background and comes back with Undo; the keyboard paints a row and opens the cell menu", async () => {
  await withChartWindow(charts.Layers, "Layers", async (session, id) => {
    // The layers summary opens the panel; its one-line form adds a layer to draw on.
    const box = await openAddMenu(session, id, "boot-layers-opened");
    click(
      id,
      await shown(
        session,
        "Layer to draw on",
        (n) => /menu ?item/.test(n.role) && n.name?.startsWith("Layer to draw on"),
      ),
    );
    await shown(session, "the new layer's row", (n) => n.name?.startsWith("Layer 2, stitches layer, active,"));
    screenshot(id, "boot-layers-added");

    // Band 4 on the new layer, along row 2.
    keys("4");
    const stroke = Array.from({ length: 10 }, (_, i) => [2 + i, 2]);
    drawStroke(id, box, stroke);
    const painted = stroke.map(([col, row]) => [col, row, BANDS[3]]);
    assert.deepEqual(await cellsShow(id, "boot-layers-painted", box, painted), []);

    // Hidden, the layer's stroke is gone; shown, it is back.
    click(id, await shown(session, "Hide Layer 2", (n) => isButton(n) && n.name === "Hide Layer 2"));
    const bands = stroke.map(([col, row]) => [col, row, bandAt(col, row)]);
    assert.deepEqual(await cellsShow(id, "boot-layers-hidden", box, bands), []);
    click(id, await shown(session, "Show Layer 2", (n) => isButton(n) && n.name === "Show Layer 2"));
    assert.deepEqual(await cellsShow(id, "boot-layers-shown", box, painted), []);

    // Dragged below the background, the layer is covered by it.
    const upper = await shown(session, "Layer 2's row", (n) => n.name?.startsWith("Layer 2, stitches layer"));
    const lower = await shown(session, "Background's row", (n) => n.name?.startsWith("Background, stitches layer"));
    const [fromX, fromY] = [upper.box[0] + 40, centre(upper)[1]];
    const toY = lower.box[1] + lower.box[3] + 6;
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      String(fromX),
      String(fromY),
      "mousedown",
      "1",
      "sleep",
      "0.1",
      "mousemove",
      "--window",
      id,
      String(fromX),
      String(fromY + 10),
      "sleep",
      "0.1",
      "mousemove",
      "--window",
      id,
      String(fromX),
      String(toY),
      "sleep",
      "0.2",
      "mouseup",
      "1",
    ]);
    await shown(session, "Layer 2 at the bottom", (n) =>
      n.name?.startsWith("Layer 2, stitches layer, active, shown, unlocked, 2 of 2"),
    );
    assert.deepEqual(await cellsShow(id, "boot-layers-reordered", box, bands), []);
    screenshot(id, "boot-layers-panel-reordered");

    // Undo puts it back on top.
    keys("ctrl+z");
    await shown(session, "Layer 2 on top again", (n) =>
      n.name?.startsWith("Layer 2, stitches layer, active, shown, unlocked, 1 of 2"),
    );
    assert.deepEqual(await cellsShow(id, "boot-layers-undone", box, painted), []);

    // The keyboard alone: the pick tool's click gives the canvas the focus, then Ctrl+Home, five rows down, and Enter and Right along the row.
    keys("i");
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      ...middle(box, 30, 25).map(String),
      "click",
      "1",
      "mousemove",
      "--window",
      id,
      "5",
      "5",
    ]);
    keys("d", "4", "ctrl+Home", "Down", "Down", "Down", "Down", "Down");
    for (let col = 0; col < 8; col++) keys("Return", "Right");
    const row = Array.from({ length: 8 }, (_, col) => [col, 5, BANDS[3]]);
    assert.deepEqual(await cellsShow(id, "boot-layers-keyboard-row", box, [...row, [8, 5, bandAt(8, 5)]]), []);
    screenshot(id, "boot-layers-keyboard-row");

    // Shift+F10 opens the menu of the cursor's cell.
    keys("shift+F10");
    await shown(session, "the cell menu's Erase", (n) => /menu ?item/.test(n.role) && n.name?.startsWith("Erase"));
    await shown(
      session,
      "the cell menu's Add Row Below This",
      (n) => /menu ?item/.test(n.role) && n.name === "Add Row Below This",
    );
    screenshot(id, "boot-layers-cell-menu");
    keys("Escape");
  });
});

/** How light a colour "#RRGGBB" is: the sum of its channels. */
const lightness = (hex) => [1, 3, 5].reduce((sum, at) => sum + parseInt(hex.slice(at, at + 2), 16), 0);

test("a tracing photo chosen in the picture dialog lies over the chart, see-through, until it is hidden", async () => {
  await withChartWindow(charts.Traced, "Traced", async (session, id) => {
    const box = await openAddMenu(session, id, "boot-layers-photo-before");
    click(
      id,
      await shown(session, "Tracing photo…", (n) => /menu ?item/.test(n.role) && n.name?.startsWith("Tracing photo…")),
    );
    await answerOpenDialog(photo);
    await shown(session, "the photo's row", (n) =>
      n.name?.startsWith("tracing, tracing photo layer, shown, locked, 1 of 2"),
    );

    // Through the photo the left half of the chart darkens and the right half lightens.
    const [dark, light] = [
      [5, 15],
      [34, 15],
    ];
    const traced = await until(() => {
      const file = screenshot(id, "boot-layers-photo");
      const darker = lightness(pixel(file, ...inCell(box, ...dark))) < lightness(bandAt(...dark)) - 60;
      const lighter = lightness(pixel(file, ...inCell(box, ...light))) > lightness(bandAt(...light)) + 60;
      return darker && lighter ? file : null;
    }, 15000);
    assert.ok(traced, "the photo shows over the chart, dark on the left and light on the right");

    // Hidden, the chart shows its own colours again.
    click(id, await shown(session, "Hide tracing", (n) => isButton(n) && n.name === "Hide tracing"));
    assert.deepEqual(
      await cellsShow(id, "boot-layers-photo-hidden", box, [
        [...dark, bandAt(...dark)],
        [...light, bandAt(...light)],
      ]),
      [],
    );
  });
});
